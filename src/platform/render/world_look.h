#pragma once
// The world's light and air: a warm afternoon sun from high and slightly
// front-left, a sky-blue fill from above and a sand bounce from below, and a
// sky-coloured haze that thickens with view depth (toward the top of the
// slanted strip the game camera sees), the clear colour matching it.

#include "platform/core/math.h"

namespace platform::render {

struct WorldLook {
    // Toward the sun, normalised: high, to the left and toward the camera.
    Vec3 toSun = glm::normalize(Vec3{-0.45f, 1.0f, -0.35f});
    Vec3 sunColor{1.0f, 0.93f, 0.80f};
    Vec3 skyAmbient{0.50f, 0.58f, 0.68f};
    Vec3 groundAmbient{0.50f, 0.43f, 0.32f};
    // #a9d3ee: the clear colour and the fog.
    Vec3 fogColor{0.663f, 0.827f, 0.933f};
    // View depths where the haze starts and is thickest, and how thick.
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
    float fogMax = 0.0f;
};

}  // namespace platform::render
