#pragma once
// CharacterMover: moves its object as an upright capsule on the ground
// plane, stopped by solid colliders and by the other movers, sliding along
// them. It never moves vertically: the height of a displacement is dropped.
// Triggers, colliders on layers outside its mask and the colliders of its
// own object do not block it. The capsule is given like a CapsuleCollider's
// (local frame, along the object's y axis); the mover is not a collider
// itself, so add one to the object when triggers and rays should see it.
//
// While active, a mover is a member of its scene's Crowd (crowd.h), which
// makes the moves: Move records one, and the crowd step at the end of frame
// phase 6 (after the routines) makes every recorded move, in the order asked;
// a move asked for after that step, or between frames, is made at once.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/layers.h"
#include "platform/core/math.h"
#include "platform/physics/world_shape.h"

namespace platform {

class CharacterMover final : public Component {
public:
    explicit CharacterMover(float capsuleRadius = 0.5f, float capsuleHeight = 2.0f,
                            Vec3 capsuleCenter = Vec3{0.0f});

    float radius = 0.5f;  // negative sizes are taken as 0
    float height = 2.0f;  // end to end, caps included
    Vec3 center{0.0f};
    // Layers whose solid colliders, and whose movers, block it.
    LayerMask layerMask = kAllLayers;

    // Records a move by the ground-plane part of displacement and returns
    // that part. The crowd step makes it in a few short steps, so that it
    // does not pass through thin walls; a capsule that meets a wall is
    // pushed back out and the rest of the move follows the wall. Several
    // moves in one frame are made one after the other. An inactive mover
    // does not move (logged, zero returned), nor does a non-finite ask.
    Vec3 Move(Vec3 displacement);

    // The displacement made by the latest move over that frame's game time
    // (zero at time scale 0).
    Vec3 velocity() const { return _velocity; }

    // The capsule where the object is now. Kept while the placement and the
    // sizes stay as they were (a member standing still is not placed again).
    const WorldShape& Shape() const;

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    friend class Crowd;

    Vec3 _velocity{0.0f};
    std::int32_t _crowdSlot = -1;
    // The kept capsule, and the placement and sizes it was worked out for.
    mutable WorldShape _shape{};
    mutable std::uint64_t _shapeVersion = 0;
    mutable float _shapeRadius = 0.0f;
    mutable float _shapeHeight = 0.0f;
    mutable Vec3 _shapeCenter{0.0f};
    mutable bool _shapeKnown = false;
};

}  // namespace platform
