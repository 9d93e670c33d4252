/*
 * Joins the scene's crowd while active and hands it each displacement as a ground-plane request.
 * The crowd resolves the request against obstacles and other members, then writes position and
 * velocity back. It also reads Shape, which places the capsule again only when the placement or a
 * size differs from the kept copy.
 */
#include "platform/physics/character_mover.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/log/log.h"
#include "platform/physics/crowd.h"

namespace platform {

CharacterMover::CharacterMover(float capsuleRadius, float capsuleHeight, Vec3 capsuleCenter)
    : radius(capsuleRadius), height(capsuleHeight), center(capsuleCenter) {}

const WorldShape& CharacterMover::Shape() const {
    // The sizes are open fields: a change to one is noticed here.
    const std::uint64_t version = transform().PlacementVersion();
    if (!_shapeKnown || _shapeVersion != version || _shapeRadius != radius ||
        _shapeHeight != height || _shapeCenter != center) {
        _shape = PlaceCapsule(transform(), center, std::max(radius, 0.0f), std::max(height, 0.0f));
        _shapeVersion = version;
        _shapeRadius = radius;
        _shapeHeight = height;
        _shapeCenter = center;
        _shapeKnown = true;
    }
    return _shape;
}

void CharacterMover::OnActivated() { scene().Service<Crowd>().Join(*this); }

void CharacterMover::OnDeactivated() {
    // Leaving empties the slot, so moves still recorded for this mover are dropped.
    if (Crowd* crowd = scene().FindService<Crowd>()) crowd->Leave(*this);
}

Vec3 CharacterMover::Move(Vec3 displacement) {
    if (!IsActive() || _crowdSlot < 0) {
        Log::Warning("CharacterMover on \"{}\" is not active; it does not move",
                     gameObject().name());
        return Vec3{0.0f};
    }
    const Vec3 flat{displacement.x, 0.0f, displacement.z};
    // The height is already gone, so (1, NaN, 0) still moves by (1, 0, 0).
    if (!std::isfinite(flat.x) || !std::isfinite(flat.z)) {
        Log::Warning("CharacterMover on \"{}\" was asked to move by a non-finite displacement",
                     gameObject().name());
        return Vec3{0.0f};
    }
    // After this frame's crowd step the move is made inside this call, so the position may have
    // changed on return.
    scene().Service<Crowd>().Record(*this, flat);
    return flat;
}

}  // namespace platform
