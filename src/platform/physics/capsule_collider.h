#pragma once
// A capsule collider along the object's local y axis: center, radius and
// height (end to end, caps included) in the object's local frame. The radius
// scales by the larger of the x and z scales, the height by y. A height below
// two radii makes a sphere.

#include "platform/physics/collider.h"

namespace platform {

class CapsuleCollider final : public Collider {
public:
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, Vec3 center = Vec3{0.0f});

    Vec3 center() const { return _center; }
    void SetCenter(Vec3 center) {
        _center = center;
        ForgetShape();
    }
    float radius() const { return _radius; }
    float height() const { return _height; }
    // Negative sizes are logged and taken as 0.
    void SetRadius(float radius);
    void SetHeight(float height);

protected:
    WorldShape PlaceShape() const override;
    float LocalReach(Vec3 from) const override;

private:
    Vec3 _center{0.0f};
    float _radius = 0.5f;
    float _height = 2.0f;
};

}  // namespace platform
