/*
 * Checks a capsule's local sizes, through the setters even on construction, and turns them into
 * the placed shape and reach the base class asks for.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>

#include "platform/log/log.h"

namespace platform {

CapsuleCollider::CapsuleCollider(float radius, float height, Vec3 center) : _center(center) {
    SetRadius(radius);
    SetHeight(height);
}

void CapsuleCollider::SetRadius(float radius) {
    // NaN fails >= as well, so it too becomes 0.
    if (!(radius >= 0.0f)) {
        Log::Warning("CapsuleCollider radius {} is not a size; using 0", radius);
        radius = 0.0f;
    }
    _radius = radius;
    ForgetShape();
}

void CapsuleCollider::SetHeight(float height) {
    if (!(height >= 0.0f)) {
        Log::Warning("CapsuleCollider height {} is not a size; using 0", height);
        height = 0.0f;
    }
    _height = height;
    ForgetShape();
}

WorldShape CapsuleCollider::PlaceShape() const {
    return PlaceCapsule(transform(), _center, _radius, _height);
}

float CapsuleCollider::LocalReach(Vec3 from) const {
    // The radius wins for a squat capsule: radius 0.5 and height 0.6 reach 0.5, not 0.3.
    return glm::length(_center - from) + std::max(_radius, 0.5f * _height);
}

}  // namespace platform
