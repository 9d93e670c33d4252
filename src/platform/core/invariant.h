#pragma once
// Debug invariant checks.
//
// The engine systems that keep bookkeeping of their own (Scene, Scheduler,
// the frame allocator, PhysicsWorld and its SpatialGrids, TweenSystem) each
// have a public const Validate() that walks their structures and stops the
// program with one line on stderr naming the system, the broken rule and,
// where there is one, the object concerned ("<log name>: invariant broken
// in Scene: ..."), then aborts. Validate() is compiled in every build, so a
// test or a debugger may call it anywhere between steps (the frame
// allocator's only has counts to check where the checks are on).
//
// The calls after each step (the scene's frame phases, each service's Step,
// each scheduler step) are made only when PLATFORM_INVARIANT_CHECKS is 1. It
// follows NDEBUG unless set: 1 in Debug and sanitizer builds, 0 in Release
// and RelWithDebInfo. Pass -DPLATFORM_INVARIANT_CHECKS=0 (or 1) in the compile
// flags of every target to choose otherwise.
//
// Cost: the walks are linear (the scheduler sorts its few hundred strands)
// and allocate nothing once their working lists have grown, so the
// steady-frame allocation tests hold with the checks on. Still, full walks
// after every phase made a whole simulation several times slower under the
// sanitizers, so they are paced:
// - the scene earns a few visits per phase and walks everything once it has
//   earned a walk's worth: a test's small scene after every phase, the whole
//   game's every few dozen frames; between walks, the lists a phase works on
//   (stepper lists, pending first frames) are checked after it;
// - the services and the scheduler walk fully on each of their first
//   kEveryStepFor steps and then on every kThenEvery-th (the tween system
//   still checks after every step that its sweep left no ended tween
//   playing).

#include <cstdint>
#include <string_view>

#if !defined(PLATFORM_INVARIANT_CHECKS)
#if defined(NDEBUG)
#define PLATFORM_INVARIANT_CHECKS 0
#else
#define PLATFORM_INVARIANT_CHECKS 1
#endif
#endif

namespace platform {

inline constexpr bool kInvariantChecks = PLATFORM_INVARIANT_CHECKS != 0;

namespace detail {

// Prints the one line and aborts.
[[noreturn]] void InvariantBroken(const char* file, int line, std::string_view system,
                                  std::string_view rule, std::string_view subject = {});

// Whether a step numbered `step` (0 for the first) gets the full walk: each
// of the first kEveryStepFor, then one in kThenEvery. A short test is
// checked on every step; a whole simulation is sampled.
inline constexpr std::uint64_t kEveryStepFor = 256;
inline constexpr std::uint64_t kThenEvery = 32;
inline bool FullCheckDue(std::uint64_t step) {
    return step < kEveryStepFor || step % kThenEvery == 0;
}

}  // namespace detail
}  // namespace platform

// Stops the program when `condition` is false:
//   PLATFORM_INVARIANT(ok, "Scene", "rule");
//   PLATFORM_INVARIANT(ok, "Scene", "rule", object.name());  // subject: read only then
// A macro, so that a check that holds costs its condition and nothing more.
#define PLATFORM_INVARIANT(condition, system, ...)                                        \
    do {                                                                                  \
        if (!(condition)) [[unlikely]]                                                    \
            ::platform::detail::InvariantBroken(__FILE__, __LINE__, system, __VA_ARGS__); \
    } while (false)
