#include "platform/tween/tween_curves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

float JumpHopFactor(float t, int hops) {
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    const float scaled = t * static_cast<float>(std::max(hops, 1));
    const float u = scaled - std::floor(scaled);
    return 4.0f * u * (1.0f - u);
}

float PunchFactor(float t, int vibrations, float elasticity) {
    // Exactly 0 at the ends, so a finished punch rests on its start.
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    const int swings = std::max(vibrations, 1);
    const float scaled = t * static_cast<float>(swings);
    const int swing = std::min(static_cast<int>(scaled), swings - 1);
    const float u = scaled - static_cast<float>(swing);
    // Each swing is a half sine; float pi overshoots real pi, so clamp the
    // rounding below 0 at a swing's end instead of letting it cross.
    const float wave = std::max(0.0f, std::sin(std::numbers::pi_v<float> * u));
    const float amplitude = static_cast<float>(swings - swing) / static_cast<float>(swings);
    if (swing % 2 == 0) return amplitude * wave;
    return -std::clamp(elasticity, 0.0f, 1.0f) * amplitude * wave;
}

}  // namespace platform
