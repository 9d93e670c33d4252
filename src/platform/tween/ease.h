#pragma once
// Easing curves: map a tween's linear progress t in [0, 1] to the eased
// progress its value is blended with. Every curve gives exactly 0 at t = 0
// and exactly 1 at t = 1, so a tween starts and ends on its own values.
//
// Where a caller sets no easing, a tween uses Ease::OutQuad (kDefaultEase).
// Jumps and punches are the exception: their shape is their own curve, so
// they run linear in time unless a caller eases them.

#include <cstdint>

namespace platform {

enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InQuart,
    // Overshoots above 1 before settling (a pop).
    OutBack,
    // Dips below 0 before leaving (a wind-up).
    InBack,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// How far the back curves pull past their ends (about 10 %).
inline constexpr float kBackOvershoot = 1.70158f;

// Eased progress for t; t outside [0, 1] is clamped first. Pure.
float Evaluate(Ease ease, float t);

}  // namespace platform
