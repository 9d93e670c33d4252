#pragma once
// Placement of a GameObject: local position, rotation and scale relative to
// its parent, and world getters and setters that compose the parent chain.
// A Transform lives inside its GameObject and dies with it.
//
// The world position, rotation and scale are kept once worked out: a change
// marks the transform and everything below it stale, and the next getter
// works them out again. So reading a still object costs nothing, and moving
// one costs a walk over the part of its subtree that was read since.
//
// Children are linked through the transforms themselves (first child, next
// sibling), so a walk over a subtree touches only the transforms, and the
// fields the stale walk reads share the first cache line of each.

#include <cstddef>
#include <cstdint>

#include "platform/core/math.h"

namespace platform {

class GameObject;
class Transform;

// The children of a transform, in the order they were added. A view: it
// must not be held across a change of the children.
class TransformChildren {
public:
    class Iterator {
    public:
        using value_type = Transform*;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        explicit Iterator(Transform* at) : _at(at) {}
        Transform* operator*() const { return _at; }
        Iterator& operator++();
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator&, const Iterator&) = default;

    private:
        Transform* _at = nullptr;
    };

    TransformChildren(Transform* first, Transform* last, std::uint32_t count)
        : _first(first), _last(last), _count(count) {}
    Iterator begin() const { return Iterator(_first); }
    Iterator end() const { return Iterator(); }
    bool empty() const { return _count == 0; }
    std::size_t size() const { return _count; }
    Transform* front() const { return _first; }
    Transform* back() const { return _last; }

private:
    Transform* _first;
    Transform* _last;
    std::uint32_t _count;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *_owner; }
    Transform* parent() const { return _parent; }
    TransformChildren children() const { return {_firstChild, _lastChild, _childCount}; }
    // Neighbours among the parent's children (nullptr at either end).
    Transform* nextSibling() const { return _nextSibling; }
    Transform* previousSibling() const { return _previousSibling; }

    // Re-parents under `parent` (nullptr: the scene root). keepWorld keeps the
    // world placement; otherwise the local values stay and the world moves.
    void SetParent(Transform* parent, bool keepWorld = true);
    bool IsChildOf(const Transform& ancestor) const;

    Vec3 LocalPosition() const { return _localPosition; }
    Quat LocalRotation() const { return _localRotation; }
    Vec3 LocalScale() const { return _localScale; }
    // A set that leaves the local value bit for bit as it was marks
    // nothing: the placement and its version stay, so caches keyed on the
    // version stay good too.
    void SetLocalPosition(Vec3 position) { ChangeLocal(_localPosition, position); }
    void SetLocalRotation(Quat rotation) { ChangeLocal(_localRotation, glm::normalize(rotation)); }
    void SetLocalScale(Vec3 scale) { ChangeLocal(_localScale, scale); }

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

    // Inline for the common plain chain: physics places every body with it.
    Vec3 TransformPoint(Vec3 localPoint) const {
        if (_stale) Refresh();
        if (_plainWorld) return _worldPosition + _worldRotation * (_worldScale * localPoint);
        return TransformPointAlongChain(localPoint);
    }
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
    void AppendChild(Transform& child);
    void DetachFromParent();
    void MarkStale();
    // Stores value and marks the subtree stale unless the bits are unchanged
    // (bits, not ==: 0 and -0, or a NaN, are still written through).
    template <typename V>
    void ChangeLocal(V& field, const V& value) {
        if (SameBits(field, value)) return;
        field = value;
        MarkStale();
    }
    void Refresh() const;
    // TransformPoint where a non-uniform scale shears the chain: level by level.
    Vec3 TransformPointAlongChain(Vec3 localPoint) const;
    bool IsWorldIdentity() const {
        if (_stale) Refresh();
        return _worldIdentity;
    }

    // First what the stale walk reads and writes (32 bytes), then the rest
    // of the links, then the placement.
    mutable bool _stale = true;
    // Whether the world placement is a plain scale, rotate and move: true
    // unless a non-uniform scale above a rotated child shears the chain.
    mutable bool _plainWorld = true;
    mutable bool _worldIdentity = true;  // at the origin, unturned, unscaled
    std::uint32_t _childCount = 0;
    std::uint64_t _version = 0;
    Transform* _firstChild = nullptr;
    Transform* _nextSibling = nullptr;
    Transform* _previousSibling = nullptr;
    Transform* _lastChild = nullptr;
    Transform* _parent = nullptr;
    GameObject* _owner;

    Vec3 _localPosition{0.0f};
    Quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 _localScale{1.0f};
    mutable Vec3 _worldPosition{0.0f};
    mutable Quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vec3 _worldScale{1.0f};
};

inline TransformChildren::Iterator& TransformChildren::Iterator::operator++() {
    _at = _at->nextSibling();
    return *this;
}

}  // namespace platform
