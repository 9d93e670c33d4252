#pragma once
// Ray: a half line in world space, as a camera casts it through a screen
// point for tap tests.

#include "platform/core/math.h"

namespace platform {

struct Ray {
    Vec3 origin{0.0f};
    // Unit length when a camera makes it.
    Vec3 direction{kForward};

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
