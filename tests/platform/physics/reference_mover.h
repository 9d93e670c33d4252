/*
 * Moves a capsule over the ground plane in short steps and, after each one, pushes it out of the
 * obstacle it overlaps most. Obstacle shapes are gathered once, from bounds around the whole
 * straight path, so the world is not queried again while stepping. The result is written to the
 * object's transform and also returned as the offset made.
 */
#pragma once
// The character mover as it was before the crowd: one move made at once,
// against the solid colliders the physics world finds around it (other
// movers only through their colliders). The crowd step is checked against it.

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/ground_push.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_shape.h"

namespace physics_test {

struct ReferenceCapsule {
    float radius = 0.5f;
    float height = 2.0f;
    // Half the height, so the capsule's lowest point is at the object's origin.
    platform::Vec3 center{0.0f, 1.0f, 0.0f};
};

// The displacement's y is ignored and the object keeps its height.
inline platform::Vec3 ReferenceMove(platform::GameObject& object, const ReferenceCapsule& body,
                                    platform::LayerMask mask, platform::Vec3 displacement) {
    using namespace platform;
    constexpr float kStepShareOfRadius = 0.5f;
    constexpr float kMinStepLength = 0.01f;
    constexpr int kMaxSteps = 64;
    constexpr int kMaxPushes = 4;
    constexpr float kSkin = 1e-4f;
    const auto shifted = [](WorldShape shape, Vec3 offset) {
        shape.a += offset;
        shape.b += offset;
        return shape;
    };

    const Vec3 flat{displacement.x, 0.0f, displacement.z};
    Transform& placement = object.transform();
    const Vec3 start = placement.Position();
    const WorldShape capsule = PlaceCapsule(placement, body.center, body.radius, body.height);
    const Aabb from = ShapeBounds(capsule);
    const Aabb to{from.min + flat, from.max + flat};
    std::vector<Collider*> nearby;
    // The final false leaves triggers out: they must not block a move.
    object.scene().Service<PhysicsWorld>().OverlapBounds(Aabb::Union(from, to).Expanded(kSkin),
                                                         mask, nearby, false);
    std::vector<WorldShape> obstacles;
    for (Collider* collider : nearby) {
        // Its own colliders overlap the capsule from the start and would push it away from itself.
        if (&collider->gameObject() != &object) obstacles.push_back(collider->Shape());
    }

    const float length = glm::length(flat);
    const float stepLength = std::max(kStepShareOfRadius * capsule.radius, kMinStepLength);
    // With radius 0.5 a step is at most 0.25, so a move of 1 takes 4. A zero move still takes one
    // step, which resolves an overlap already there.
    const int steps = std::clamp(static_cast<int>(std::ceil(length / stepLength)), 1, kMaxSteps);
    Vec3 step = flat / static_cast<float>(steps);
    Vec3 offset{0.0f};
    bool touched = false;
    for (int s = 0; s < steps; ++s) {
        offset += step;
        // One push can end or cause another overlap, so the deepest is looked for afresh each
        // time.
        for (int push = 0; push < kMaxPushes; ++push) {
            const WorldShape here = shifted(capsule, offset);
            Vec3 deepest{0.0f};
            float deepestLength = 0.0f;
            for (const WorldShape& obstacle : obstacles) {
                const std::optional<Vec3> out = GroundPushOut(here, obstacle);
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
            const float into = glm::dot(step, normal);
            // Removes the part of the step that heads into the surface, so later steps slide:
            // (0.2, 0, 0.1) against normal (-1, 0, 0) becomes (0, 0, 0.1).
            if (into < 0.0f) step -= normal * into;
        }
    }
    // Summed steps carry rounding; an unhindered move must be exactly the one asked for.
    if (!touched) offset = flat;
    offset.y = 0.0f;
    placement.SetPosition(Vec3{start.x + offset.x, start.y, start.z + offset.z});
    return offset;
}

}  // namespace physics_test
