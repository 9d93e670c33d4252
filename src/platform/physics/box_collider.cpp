/*
 * Turns a local centre and edge lengths into the placed shape and reach the base class asks for.
 */
#include "platform/physics/box_collider.h"

#include "platform/log/log.h"

namespace platform {

BoxCollider::BoxCollider(Vec3 size, Vec3 center) : _center(center) { SetSize(size); }

void BoxCollider::SetSize(Vec3 size) {
    const Vec3 given = size;
    bool valid = true;
    for (int i = 0; i < 3; ++i) {
        // Negated so that NaN fails too: (2, -1, NaN) becomes (2, 0, 0).
        if (!(size[i] >= 0.0f)) {
            size[i] = 0.0f;
            valid = false;
        }
    }
    if (!valid) {
        Log::Warning("BoxCollider size ({}, {}, {}) is not a size; its bad edges are 0", given.x,
                     given.y, given.z);
    }
    _size = size;
    ForgetShape();
}

WorldShape BoxCollider::PlaceShape() const { return PlaceBox(transform(), _center, _size); }

float BoxCollider::LocalReach(Vec3 from) const {
    // Half the diagonal reaches the corners: size (2, 2, 1) adds 1.5.
    return glm::length(_center - from) + 0.5f * glm::length(_size);
}

}  // namespace platform
