#pragma once
// Collider: a shape on a GameObject that triggers and rays see. The shape is
// given in the object's local frame and follows its transform (position,
// rotation, lossy scale). A collider is in the physics world while it is
// active: it registers on activation and leaves on deactivation or destroy,
// and coming back counts as new for trigger entry.
//
// A collider takes its layer from its GameObject; its layer mask says which
// layers it interacts with. Two colliders interact only when each one's mask
// holds the other's layer. A trigger tells every active component of its
// object when another collider starts to overlap it (OnTriggerEntered), once
// per entry, in frame phase 8. Solid (non-trigger) colliders block character
// movers. Colliders of one object never interact with each other.

#include <cstdint>
#include <optional>

#include "platform/core/component.h"
#include "platform/core/layers.h"
#include "platform/physics/aabb.h"
#include "platform/physics/world_shape.h"

namespace platform {

class CharacterMover;
class PhysicsWorld;

class Collider : public Component {
public:
    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger) { _isTrigger = isTrigger; }

    // Layers this collider interacts with; all by default.
    LayerMask layerMask() const { return _layerMask; }
    void SetLayerMask(LayerMask mask) { _layerMask = mask; }
    // Its GameObject's layer.
    int layer() const;

    // The shape where the object is now, in world space. Kept until the
    // object's placement or the collider's sizes change.
    const WorldShape& Shape() const;

    // The point on or in the collider closest to worldPoint (the point
    // itself when inside).
    Vec3 ClosestPoint(Vec3 worldPoint) const;
    // World-space box around the collider.
    Aabb Bounds() const;
    // The point of Bounds() closest to worldPoint.
    Vec3 ClosestPointOnBounds(Vec3 worldPoint) const;
    // Whether the two shapes overlap now (layers and triggers aside).
    bool Overlaps(const Collider& other) const;

    // True while registered with the physics world (active).
    bool IsRegistered() const { return _serial != 0; }
    // True while its object's CharacterMover is in the crowd: the crowd's
    // movers meet that member's capsule instead of this collider.
    bool IsCrowdBody() const { return _crowdBody; }

protected:
    Collider() = default;
    virtual WorldShape PlaceShape() const = 0;
    // How far the shape reaches from `from` at most, both in the object's
    // frame before scaling: the physics world finds a crowd member's body
    // around the member's point without placing it.
    virtual float LocalReach(Vec3 from) const = 0;
    // For setters of sizes: the kept shape is out of date.
    void ForgetShape() { _shapeKnown = false; }

    // Registration follows activation; subclasses cannot opt out.
    void OnActivated() final;
    void OnDeactivated() final;

private:
    friend class PhysicsWorld;

    // Tells every active component of this object that `other` entered,
    // stopping as soon as either collider stops being active.
    void DeliverTriggerEntered(Collider& other) { DeliverEntry(*this, other); }
    // The same for any trigger: `trigger` is the component that noticed the
    // entry (a collider or a crowd range).
    static void DeliverEntry(const Component& trigger, Collider& other);

    // Given by the world on registration: serials only grow, so they order
    // colliders by registration and a re-registered collider is a new one.
    friend class Crowd;

    std::uint32_t _serial = 0;
    std::int32_t _slot = -1;
    bool _crowdBody = false;
    // Its object's mover while that is in the crowd (set with _crowdBody).
    const CharacterMover* _crowdMover = nullptr;
    LayerMask _layerMask = kAllLayers;
    bool _isTrigger = false;
    mutable WorldShape _shape{};
    mutable std::uint64_t _shapeVersion = 0;
    mutable bool _shapeKnown = false;
};

}  // namespace platform
