#pragma once
// A sphere collider: center and radius in the object's local frame; the
// radius scales by the object's largest scale axis.

#include "platform/physics/collider.h"

namespace platform {

class SphereCollider final : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f, Vec3 center = Vec3{0.0f});

    Vec3 center() const { return _center; }
    void SetCenter(Vec3 center) {
        _center = center;
        ForgetShape();
    }
    float radius() const { return _radius; }
    // A negative radius is logged and taken as 0.
    void SetRadius(float radius);

protected:
    WorldShape PlaceShape() const override;
    float LocalReach(Vec3 from) const override;

private:
    Vec3 _center{0.0f};
    float _radius = 0.5f;
};

}  // namespace platform
