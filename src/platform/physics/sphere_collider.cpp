/*
 * Holds a sphere in local space and places it in the world on request; a new radius also calls
 * ForgetShape.
 */
#include "platform/physics/sphere_collider.h"

#include "platform/log/log.h"

namespace platform {

SphereCollider::SphereCollider(float radius, Vec3 center) : _center(center) { SetRadius(radius); }

void SphereCollider::SetRadius(float radius) {
    // The negated test also catches NaN, which fails every comparison and so becomes 0.
    if (!(radius >= 0.0f)) {
        Log::Warning("SphereCollider radius {} is not a size; using 0", radius);
        radius = 0.0f;
    }
    _radius = radius;
    ForgetShape();
}

WorldShape SphereCollider::PlaceShape() const { return PlaceSphere(transform(), _center, _radius); }

float SphereCollider::LocalReach(Vec3 from) const { return glm::length(_center - from) + _radius; }

}  // namespace platform
