#pragma once
// A box collider: center and size (full edge lengths) in the object's local
// frame, turned with the object and scaled per axis.

#include "platform/physics/collider.h"

namespace platform {

class BoxCollider final : public Collider {
public:
    explicit BoxCollider(Vec3 size = Vec3{1.0f}, Vec3 center = Vec3{0.0f});

    Vec3 center() const { return _center; }
    void SetCenter(Vec3 center) {
        _center = center;
        ForgetShape();
    }
    Vec3 size() const { return _size; }
    // Negative edges are logged and taken as 0.
    void SetSize(Vec3 size);

protected:
    WorldShape PlaceShape() const override;
    float LocalReach(Vec3 from) const override;

private:
    Vec3 _center{0.0f};
    Vec3 _size{1.0f};
};

}  // namespace platform
