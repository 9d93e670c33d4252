/*
 * Keeps local placement as the source and derives world placement from it on demand. World setters
 * convert their value through the parent into local fields, and changes end in MarkStale, which
 * gives new versions down the subtree. Getters call Refresh when stale, which first brings the
 * parent up to date, so const reads write the cached fields. Points take a short path while the
 * chain is a plain scale, rotate and move, and go level by level otherwise.
 */
#include "platform/core/transform.h"

#include <cassert>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"

namespace platform {

namespace {

// Undoes a scale; a zero axis (flattened) maps to 0 rather than to infinity.
Vec3 DividedByScale(Vec3 value, Vec3 scale) {
    Vec3 result{0.0f};
    // Value (6, 4, 5) with scale (2, 0, 1) gives (3, 0, 5).
    for (int i = 0; i < 3; ++i) result[i] = scale[i] != 0.0f ? value[i] / scale[i] : 0.0f;
    return result;
}

}  // namespace

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent) return;
    assert(parent != this && !(parent && parent->IsChildOf(*this)) && "re-parenting makes a cycle");
    // Read before the links change, since these getters work through the old parent.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();

    DetachFromParent();
    if (parent) parent->AppendChild(*this);

    if (keepWorld) {
        SetPositionAndRotation(worldPosition, worldRotation);
        // A world scale of 6 under a parent scaled by 2 gives a local 3. This writes the field
        // directly, so it relies on the MarkStale below.
        _localScale = DividedByScale(worldScale, _parent ? _parent->LossyScale() : Vec3{1.0f});
    }
    // Needed even where no local value changed: the cached world values were worked out under the
    // old parent.
    MarkStale();
    _owner->OnParentChanged();
}

// Starts at the parent, so a transform does not count as its own child.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = _parent; t; t = t->_parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

void Transform::AppendChild(Transform& child) {
    assert(child._parent == nullptr && "a child is linked under two parents");
    child._parent = this;
    child._previousSibling = _lastChild;
    child._nextSibling = nullptr;
    if (_lastChild) {
        _lastChild->_nextSibling = &child;
    } else {
        _firstChild = &child;
    }
    _lastChild = &child;
    ++_childCount;
}

// Unlinks this transform with its own subtree intact. It marks nothing stale; SetParent does that
// once the new links are in place.
void Transform::DetachFromParent() {
    if (!_parent) return;
    if (_previousSibling) {
        _previousSibling->_nextSibling = _nextSibling;
    } else {
        _parent->_firstChild = _nextSibling;
    }
    if (_nextSibling) {
        _nextSibling->_previousSibling = _previousSibling;
    } else {
        _parent->_lastChild = _previousSibling;
    }
    --_parent->_childCount;
    _parent = nullptr;
    _previousSibling = nullptr;
    _nextSibling = nullptr;
}

void Transform::MarkStale() {
    // Every version is new: one taken from a global count never repeats,
    // even for a transform that was destroyed and made again at the same
    // address.
    static std::uint64_t versions = 0;
    _version = ++versions;
    // A stale transform's whole subtree is already stale (a child is only
    // worked out after its parent), so the walk stops there.
    const auto mark = [](Transform& below, auto& self) -> void {
        if (below._stale) return;
        below._stale = true;
        below._version = ++versions;
        for (Transform* child = below._firstChild; child; child = child->_nextSibling)
            self(*child, self);
    };
    // This transform takes a new version even if it was already stale, while stale children keep
    // theirs. That is enough, because PlacementVersion refreshes before it hands a version out, so
    // the next change marks it again.
    _stale = true;
    for (Transform* child = _firstChild; child; child = child->_nextSibling) mark(*child, mark);
}

void Transform::Refresh() const {
    // The IsWorldIdentity call below refreshes the parent even when the shortcut is then taken. So
    // a fresh child has a fresh parent, which the early stop in MarkStale depends on.
    const Transform* parent = _parent;
    // Under a parent that sits at the world's origin unturned and unscaled
    // (the usual holder), world and local are the same.
    if (parent && parent->IsWorldIdentity()) parent = nullptr;
    if (parent) {
        _worldPosition = parent->TransformPoint(_localPosition);
        _worldRotation = glm::normalize(parent->Rotation() * _localRotation);
        const Vec3 parentScale = parent->LossyScale();
        _worldScale = parentScale * _localScale;
        // A parent scale of (2, 1, 1) over a turned child shears, so the child and everything
        // below it lose the short path; (2, 2, 2) does not.
        const bool uniform = parentScale.x == parentScale.y && parentScale.y == parentScale.z;
        _plainWorld = parent->_plainWorld && (uniform || _localRotation == kIdentityRotation);
    } else {
        _worldPosition = _localPosition;
        _worldRotation = _localRotation;
        _worldScale = _localScale;
        _plainWorld = true;
    }
    // Compared exactly: a near miss only loses the shortcut, while a tolerance would let small
    // offsets vanish from the children.
    _worldIdentity = _worldPosition == Vec3{0.0f} && _worldRotation == kIdentityRotation &&
                     _worldScale == Vec3{1.0f};
    _stale = false;
}

void Transform::SetPosition(Vec3 position) {
    ChangeLocal(_localPosition, _parent && !_parent->IsWorldIdentity()
                                    ? _parent->InverseTransformPoint(position)
                                    : position);
}

void Transform::SetRotation(Quat rotation) {
    rotation = glm::normalize(rotation);
    // The conjugate undoes a unit rotation: under a parent turned 30 degrees, a world turn of 90
    // about the same axis is stored as 60.
    ChangeLocal(_localRotation, _parent && !_parent->IsWorldIdentity()
                                    ? glm::normalize(glm::conjugate(_parent->Rotation()) * rotation)
                                    : rotation);
}

// Each part is solved against the parent alone, so neither call disturbs the other's result.
void Transform::SetPositionAndRotation(Vec3 position, Quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

// Applied to a point, this scales first, then rotates, then moves, the same order as
// TransformPointAlongChain.
Mat4 Transform::LocalMatrix() const {
    Mat4 m = glm::translate(Mat4{1.0f}, _localPosition);
    m *= glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

// Multiplied up the whole chain on each call rather than cached, so shear that the separate world
// scale cannot hold is kept.
Mat4 Transform::LocalToWorld() const {
    return _parent ? _parent->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vec3 Transform::TransformPointAlongChain(Vec3 localPoint) const {
    const Vec3 inParent = _localPosition + _localRotation * (_localScale * localPoint);
    // The parent's TransformPoint takes the short path again as soon as a level is plain.
    return _parent ? _parent->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 worldPoint) const {
    // Must come first: Refresh also decides _plainWorld.
    if (_stale) Refresh();
    if (_plainWorld) {
        // Undoes the move, then the turn, then the scale: at (10, 0, 0), unturned and scaled by 2,
        // world (14, 0, 0) becomes (2, 0, 0).
        return DividedByScale(glm::conjugate(_worldRotation) * (worldPoint - _worldPosition),
                              _worldScale);
    }
    const Vec3 inParent = _parent ? _parent->InverseTransformPoint(worldPoint) : worldPoint;
    return DividedByScale(glm::inverse(_localRotation) * (inParent - _localPosition), _localScale);
}

// Rotation only: scale and position leave a direction alone, so its length is kept.
Vec3 Transform::TransformDirection(Vec3 localDirection) const {
    return Rotation() * localDirection;
}

Vec3 Transform::InverseTransformDirection(Vec3 worldDirection) const {
    return glm::inverse(Rotation()) * worldDirection;
}

void Transform::LookAt(Vec3 worldPoint, Vec3 up) {
    const Vec3 direction = worldPoint - Position();
    // A direction this short gives no usable heading to turn to.
    if (glm::length(direction) <= 1e-6f) return;
    SetRotation(LookRotation(direction, up));
}

}  // namespace platform
