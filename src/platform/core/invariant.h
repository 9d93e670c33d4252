#pragma once
// Debug invariant checks.
//
// The engine systems that keep bookkeeping of their own (Scene, Scheduler,
// the frame allocator, PhysicsWorld and its SpatialGrids, TweenSystem) each
// have a public const Validate() that walks their structures and stops the
// program with one line on stderr naming the system, the broken rule and,
// where there is one, the object concerned ("zuva: invariant broken in
// Scene: ..."), then aborts. Validate() is compiled in every build, so a test
// or a debugger may call it anywhere between steps.
//
// The calls after each step (each frame phase of the scene, each service's
// Step, each scheduler step) are made only when ZUVA_INVARIANT_CHECKS is 1.
// It follows NDEBUG unless set: 1 in Debug and sanitizer builds, 0 in
// Release and RelWithDebInfo. Pass -DZUVA_INVARIANT_CHECKS=0 (or 1) in the
// compile flags of every target to choose otherwise.
//
// The checks are linear in what they walk and allocate nothing once their
// working lists have grown, so steady-frame allocation tests hold with them
// on. Where a full walk would cost too much on every step of a long run, the
// system checks fully on its first steps and then on every n-th (see each
// Validate's comment).

#include <cstdint>
#include <string_view>

#if !defined(ZUVA_INVARIANT_CHECKS)
#if defined(NDEBUG)
#define ZUVA_INVARIANT_CHECKS 0
#else
#define ZUVA_INVARIANT_CHECKS 1
#endif
#endif

namespace platform {

inline constexpr bool kInvariantChecks = ZUVA_INVARIANT_CHECKS != 0;

namespace detail {

// Prints the one line and aborts.
[[noreturn]] void InvariantBroken(const char* file, int line, std::string_view system,
                                  std::string_view rule, std::string_view subject = {});

// Whether a step numbered `step` (0 for the first) gets the full check: each
// of the first kEveryStepFor, then one in kThenEvery. Short tests are checked
// on every step; a whole simulation is sampled.
inline constexpr std::uint64_t kEveryStepFor = 256;
inline constexpr std::uint64_t kThenEvery = 16;
inline bool FullCheckDue(std::uint64_t step) {
    return step < kEveryStepFor || step % kThenEvery == 0;
}

}  // namespace detail
}  // namespace platform

// Stops the program when `condition` is false:
//   ZUVA_INVARIANT(ok, "Scene", "rule");
//   ZUVA_INVARIANT(ok, "Scene", "rule", object.name());  // subject: read only then
// A macro, so that a check that holds costs its condition and nothing more.
#define ZUVA_INVARIANT(condition, system, ...)                                            \
    do {                                                                                  \
        if (!(condition)) [[unlikely]]                                                    \
            ::platform::detail::InvariantBroken(__FILE__, __LINE__, system, __VA_ARGS__); \
    } while (false)
