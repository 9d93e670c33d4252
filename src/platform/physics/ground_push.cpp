#include "platform/physics/ground_push.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

Vec3 Middle(const WorldShape& shape) {
    return shape.IsRound() ? (shape.a + shape.b) * 0.5f : shape.box.center;
}

std::optional<Vec3> PushOutOfRound(const WorldShape& capsule, const WorldShape& other) {
    // Two standing shapes side by side (a crowd on the ground): the push is
    // straight apart on the ground, with no segment maths.
    if (capsule.IsUprightRound() && other.IsUprightRound()) {
        const float reach = capsule.radius + other.radius;
        const float dx = capsule.a.x - other.a.x;
        const float dz = capsule.a.z - other.a.z;
        if (std::abs(dx) > reach || std::abs(dz) > reach) return std::nullopt;
        if (capsule.CoreHeightsOverlap(other)) {
            const StandingContact contact = StandingPushApart(dx, dz, reach);
            if (contact.depth <= 0.0f) return std::nullopt;
            if (contact.distance > kAxesMeet) return contact.push;
        }
    }
    const ClosestPair pair = ClosestBetweenSegments(capsule.a, capsule.b, other.a, other.b);
    const Vec3 gap = pair.onFirst - pair.onSecond;
    const float distance = glm::length(gap);
    const float depth = capsule.radius + other.radius - distance;
    if (depth <= 0.0f) return std::nullopt;
    if (distance > kTouching) return PushAlong(gap / distance, depth);
    // Crossing cores give no direction; part them by their middles.
    Vec3 apart = Middle(capsule) - Middle(other);
    apart.y = 0.0f;
    const float length = glm::length(apart);
    return PushAlong(length > kTouching ? apart / length : kRight, depth);
}

std::optional<Vec3> PushOutOfBox(const WorldShape& capsule, const OrientedBox& box) {
    const ClosestPair pair = ClosestSegmentBox(capsule.a, capsule.b, box);
    const Vec3 gap = pair.onFirst - pair.onSecond;
    const float distance = glm::length(gap);
    if (distance > kTouching) {
        const float depth = capsule.radius - distance;
        if (depth <= 0.0f) return std::nullopt;
        return PushAlong(gap / distance, depth);
    }

    // The core runs through the box: leave by the side face that needs the
    // shortest sideways move from the middle of the part inside. One of three
    // perpendicular axes always leans enough to qualify.
    float enter = 0.0f;
    float exit = 1.0f;
    ClipSegmentToBox(capsule.a, capsule.b, box, enter, exit);
    const Vec3 inside = capsule.a + (capsule.b - capsule.a) * (0.5f * (enter + exit));
    const Vec3 local = box.ToLocal(inside);
    std::optional<Vec3> best;
    float bestLength = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        const Vec3 outward = box.axes[i] * (local[i] >= 0.0f ? 1.0f : -1.0f);
        const float depth = box.halfExtents[i] - std::abs(local[i]) + capsule.radius;
        const std::optional<Vec3> push = PushAlong(outward, depth);
        if (push && glm::length(*push) < bestLength) {
            bestLength = glm::length(*push);
            best = push;
        }
    }
    return best;
}

}  // namespace

std::optional<Vec3> GroundPushOut(const WorldShape& capsule, const WorldShape& other) {
    if (other.IsRound()) return PushOutOfRound(capsule, other);
    return PushOutOfBox(capsule, other.box);
}

}  // namespace platform
