#include "platform/physics/character_mover.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/ground_push.h"
#include "platform/physics/physics_world.h"
#include "platform/time/time.h"

namespace platform {

namespace {

// Each step moves at most this share of the radius, so a wall at least as
// thick as the radius cannot be skipped.
constexpr float kStepShareOfRadius = 0.5f;
constexpr float kMinStepLength = 0.01f;
constexpr int kMaxSteps = 64;
// Pushes per step: enough for a corner of two walls and a neighbour.
constexpr int kMaxPushes = 4;
// Extra distance a push adds so that the capsule ends clear of the surface.
constexpr float kSkin = 1e-4f;

WorldShape Shifted(WorldShape shape, Vec3 offset) {
    shape.a += offset;
    shape.b += offset;
    return shape;
}

}  // namespace

CharacterMover::CharacterMover(float capsuleRadius, float capsuleHeight, Vec3 capsuleCenter)
    : radius(capsuleRadius), height(capsuleHeight), center(capsuleCenter) {}

WorldShape CharacterMover::Shape() const {
    return PlaceCapsule(transform(), center, std::max(radius, 0.0f), std::max(height, 0.0f));
}

Vec3 CharacterMover::Move(Vec3 displacement) {
    if (!IsActive()) {
        Log::Warning("CharacterMover on \"{}\" is not active; it does not move",
                     gameObject().name());
        return Vec3{0.0f};
    }
    const Vec3 flat{displacement.x, 0.0f, displacement.z};
    if (!std::isfinite(flat.x) || !std::isfinite(flat.z)) {
        Log::Warning("CharacterMover on \"{}\" was asked to move by a non-finite displacement",
                     gameObject().name());
        return Vec3{0.0f};
    }

    Transform& placement = transform();
    const Vec3 start = placement.Position();
    const WorldShape capsule = Shape();

    // Everything the whole move could touch, found once.
    const Aabb from = ShapeBounds(capsule);
    const Aabb to{from.min + flat, from.max + flat};
    PhysicsWorld& world = scene().Service<PhysicsWorld>();
    std::vector<Collider*>& nearby = world.moveScratch().nearby;
    std::vector<WorldShape>& obstacles = world.moveScratch().obstacles;
    world.OverlapBounds(Aabb::Union(from, to).Expanded(kSkin), layerMask, nearby, false);
    std::vector<PhysicsWorld::MoveScratch::Beside>& beside = world.moveScratch().beside;
    obstacles.clear();
    beside.clear();
    // Heights never change during a move, so an upright neighbour whose
    // height overlaps the mover's stays a plain circle on the ground.
    const bool upright = capsule.IsUprightRound();
    for (Collider* collider : nearby) {
        if (&collider->gameObject() == &gameObject()) continue;
        const WorldShape& shape = collider->Shape();
        obstacles.push_back(shape);
        PhysicsWorld::MoveScratch::Beside entry;
        entry.standing = upright && shape.IsUprightRound() && capsule.CoreHeightsOverlap(shape);
        entry.x = shape.a.x;
        entry.z = shape.a.z;
        entry.radius = shape.radius;
        beside.push_back(entry);
    }

    const float length = glm::length(flat);
    const float stepLength = std::max(kStepShareOfRadius * capsule.radius, kMinStepLength);
    const int steps = std::clamp(static_cast<int>(std::ceil(length / stepLength)), 1, kMaxSteps);
    Vec3 step = flat / static_cast<float>(steps);
    Vec3 offset{0.0f};
    bool touched = false;
    for (int s = 0; s < steps; ++s) {
        offset += step;
        for (int push = 0; push < kMaxPushes; ++push) {
            // The deepest contact first; the others may be gone after it.
            const WorldShape here = Shifted(capsule, offset);
            Vec3 deepest{0.0f};
            float deepestLength = 0.0f;
            for (std::size_t o = 0; o < obstacles.size(); ++o) {
                const PhysicsWorld::MoveScratch::Beside& near = beside[o];
                if (near.standing) {
                    // Two circles on the ground, pushed straight apart.
                    const StandingContact contact = StandingPushApart(
                        here.a.x - near.x, here.a.z - near.z, here.radius + near.radius);
                    if (contact.depth <= 0.0f) continue;
                    if (contact.distance > kAxesMeet) {
                        if (contact.depth > deepestLength) {
                            deepestLength = contact.depth;
                            deepest = contact.push;
                        }
                        continue;
                    }
                }
                const std::optional<Vec3> out = GroundPushOut(here, obstacles[o]);
                if (!out) continue;
                const float outLength = glm::length(*out);
                if (outLength > deepestLength) {
                    deepestLength = outLength;
                    deepest = *out;
                }
            }
            if (deepestLength <= 0.0f) break;
            touched = true;
            const Vec3 normal = deepest / deepestLength;
            offset += deepest + normal * kSkin;
            // Slide: what is left of the move no longer heads into the wall.
            const float into = glm::dot(step, normal);
            if (into < 0.0f) step -= normal * into;
        }
    }
    // A free move is exact rather than a sum of rounded steps.
    if (!touched) offset = flat;
    offset.y = 0.0f;

    placement.SetPosition(Vec3{start.x + offset.x, start.y, start.z + offset.z});
    const float deltaTime = Time::deltaTime();
    _velocity = deltaTime > 0.0f ? offset / deltaTime : Vec3{0.0f};
    return offset;
}

}  // namespace platform
