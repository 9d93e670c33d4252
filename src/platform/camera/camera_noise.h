#pragma once
// CameraNoise: the rig's shake. At gain 0 it adds nothing; at gain g the
// camera moves by up to g × amplitude along its own right, up and forward
// axes. Each axis is a normalised sum of three sines whose phases come from
// the seed, so a shake is the same in every run with the same seed.

#include <cstdint>

#include "platform/core/math.h"

namespace platform {

struct CameraNoise {
    // What the game drives: 0 is still.
    float amplitudeGain = 0.0f;
    // Speeds the shake up or down; negative reads as 0 (frozen).
    float frequencyGain = 1.0f;

    // The authored profile: world units per unit of gain along the camera's
    // right, up and forward, and cycles per second at frequency gain 1.
    Vec3 amplitude{0.1f, 0.1f, 0.0f};
    float frequency = 8.0f;
    std::uint32_t seed = 1;

    // The offset at a phase (cycles of the base frequency), in the camera's
    // own axes, before amplitudeGain. Each component lies within ±amplitude.
    Vec3 Sample(double phase) const;
};

}  // namespace platform
