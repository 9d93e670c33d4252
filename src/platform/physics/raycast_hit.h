#pragma once
// What a ray cast found. The collider pointer is for use within the calling
// function only: hold it across frames through Ref<Collider>.

#include "platform/core/math.h"

namespace platform {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    float distance = 0.0f;
};

}  // namespace platform
