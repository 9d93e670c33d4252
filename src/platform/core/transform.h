#pragma once
// Placement of a GameObject: local position, rotation and scale relative to
// its parent, and world getters and setters that compose the parent chain.
// A Transform lives inside its GameObject and dies with it.
//
// The world position, rotation and scale are kept once worked out: a change
// marks the transform and everything below it stale, and the next getter
// works them out again. So reading a still object costs nothing, and moving
// one costs a walk over the part of its subtree that was read since.

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *_owner; }
    Transform* parent() const { return _parent; }
    const std::vector<Transform*>& children() const { return _children; }

    // Re-parents under `parent` (nullptr: the scene root). keepWorld keeps the
    // world placement; otherwise the local values stay and the world moves.
    void SetParent(Transform* parent, bool keepWorld = true);
    bool IsChildOf(const Transform& ancestor) const;

    Vec3 LocalPosition() const { return _localPosition; }
    Quat LocalRotation() const { return _localRotation; }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalPosition(Vec3 position) {
        _localPosition = position;
        MarkStale();
    }
    void SetLocalRotation(Quat rotation) {
        _localRotation = glm::normalize(rotation);
        MarkStale();
    }
    void SetLocalScale(Vec3 scale) {
        _localScale = scale;
        MarkStale();
    }

    Vec3 Position() const {
        if (_stale) Refresh();
        return _worldPosition;
    }
    Quat Rotation() const {
        if (_stale) Refresh();
        return _worldRotation;
    }
    // World scale as the product of the chain (exact without rotated shear).
    Vec3 LossyScale() const {
        if (_stale) Refresh();
        return _worldScale;
    }
    // Changes whenever the world placement may have changed (this transform
    // or one above it was set or re-parented): a cache of something worked
    // out from the placement is still good while this stays the same.
    std::uint64_t PlacementVersion() const {
        if (_stale) Refresh();
        return _version;
    }
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    void SetPositionAndRotation(Vec3 position, Quat rotation);

    Mat4 LocalMatrix() const;
    Mat4 LocalToWorld() const;
    Mat4 WorldToLocal() const;

    Vec3 TransformPoint(Vec3 localPoint) const;
    Vec3 InverseTransformPoint(Vec3 worldPoint) const;
    Vec3 TransformDirection(Vec3 localDirection) const;
    Vec3 InverseTransformDirection(Vec3 worldDirection) const;

    Vec3 Forward() const { return Rotation() * kForward; }
    Vec3 Right() const { return Rotation() * kRight; }
    Vec3 Up() const { return Rotation() * kUp; }

    // Turns to face a world point (no change when the point is here).
    void LookAt(Vec3 worldPoint, Vec3 up = kUp);
    void Translate(Vec3 worldDelta) { SetPosition(Position() + worldDelta); }

private:
    friend class GameObject;
    friend class Scene;
    void DetachFromParent();
    void MarkStale();
    void Refresh() const;
    bool IsWorldIdentity() const {
        if (_stale) Refresh();
        return _worldIdentity;
    }

    GameObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vec3 _localPosition{0.0f};
    Quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 _localScale{1.0f};

    mutable Vec3 _worldPosition{0.0f};
    mutable Quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vec3 _worldScale{1.0f};
    mutable bool _stale = true;
    // Whether the world placement is a plain scale, rotate and move: true
    // unless a non-uniform scale above a rotated child shears the chain.
    mutable bool _plainWorld = true;
    mutable bool _worldIdentity = true;  // at the origin, unturned, unscaled
    std::uint64_t _version = 0;
};

}  // namespace platform
