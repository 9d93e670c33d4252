/*
 * Keeps a collider's world shape in step with its transform, and its place in the physics world in
 * step with activation. The geometric queries go through Shape, which calls the subclass's
 * PlaceShape only when the kept shape is stale. Trigger entries reach an object's components
 * through DeliverEntry.
 */
#include "platform/physics/collider.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/crowd.h"
#include "platform/physics/physics_world.h"

namespace platform {

int Collider::layer() const { return gameObject().layer(); }

const WorldShape& Collider::Shape() const {
    const std::uint64_t version = transform().PlacementVersion();
    // Two things make it stale: a changed placement, seen by its version, and ForgetShape after a
    // size change.
    if (!_shapeKnown || _shapeVersion != version) {
        _shape = PlaceShape();
        _shapeVersion = version;
        _shapeKnown = true;
    }
    return _shape;
}

Vec3 Collider::ClosestPoint(Vec3 worldPoint) const {
    return ShapeClosestPoint(Shape(), worldPoint);
}

Aabb Collider::Bounds() const { return ShapeBounds(Shape()); }

Vec3 Collider::ClosestPointOnBounds(Vec3 worldPoint) const {
    return Bounds().ClosestPoint(worldPoint);
}

bool Collider::Overlaps(const Collider& other) const {
    return ShapesOverlap(Shape(), other.Shape());
}

void Collider::OnActivated() {
    const CharacterMover* mover = gameObject().GetComponent<CharacterMover>();
    // Covers a mover that joined before this collider was activated; when one joins later,
    // Crowd::Join marks the object's colliders itself.
    _crowdBody = mover && Crowd::SlotOf(*mover) >= 0;
    _crowdMover = _crowdBody ? mover : nullptr;
    scene().Service<PhysicsWorld>().Register(*this);
}

void Collider::OnDeactivated() {
    // No world to leave when none was ever made (nothing registered).
    if (PhysicsWorld* world = scene().FindService<PhysicsWorld>()) world->Unregister(*this);
}

void Collider::DeliverEntry(const Component& trigger, Collider& other) {
    GameObject& object = trigger.gameObject();
    // Components added by a listener hear of the next entry, not this one.
    const std::size_t count = object.components().size();
    for (std::size_t i = 0; i < count; ++i) {
        // Asked again before each component, since the previous listener may have deactivated
        // either side.
        if (!trigger.IsActive() || !other.IsActive()) return;
        Component& component = *object.components()[i];
        if (component.IsActive()) component.OnTriggerEntered(other);
    }
}

}  // namespace platform
