/*
 * Places local spheres, capsules and boxes in the world and answers bounds, closest-point and
 * overlap queries on the results. The Place functions apply the transform once, so the queries
 * work on world values alone. Spheres and capsules share one path, a segment a-b with a radius,
 * and a sphere is the case a == b; boxes take a separate path through their OrientedBox.
 */
#include "platform/physics/world_shape.h"

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"

namespace platform {

WorldShape WorldShape::Sphere(Vec3 center, float radius) {
    WorldShape shape;
    shape.kind = ShapeKind::Sphere;
    shape.a = center;
    // Both ends must be the center, since the queries read a and b for every round shape.
    shape.b = center;
    shape.radius = radius;
    return shape;
}

WorldShape WorldShape::Capsule(Vec3 a, Vec3 b, float radius) {
    WorldShape shape;
    shape.kind = ShapeKind::Capsule;
    shape.a = a;
    shape.b = b;
    shape.radius = radius;
    return shape;
}

WorldShape WorldShape::Box(const OrientedBox& box) {
    WorldShape shape;
    shape.kind = ShapeKind::Box;
    shape.box = box;
    return shape;
}

WorldShape PlaceSphere(const Transform& transform, Vec3 center, float radius) {
    // Mirroring makes a scale negative, so the absolute value keeps the radius from turning
    // negative.
    const Vec3 scale = glm::abs(transform.LossyScale());
    const float largest = std::max({scale.x, scale.y, scale.z});
    return WorldShape::Sphere(transform.TransformPoint(center), radius * largest);
}

// With radius 0.5, height 2 and scale (1, 3, 2), the world radius is 1 and the height 6, so the
// core reaches 2 each way and the caps end 3 from the middle.
WorldShape PlaceCapsule(const Transform& transform, Vec3 center, float radius, float height) {
    const Vec3 scale = glm::abs(transform.LossyScale());
    const float worldRadius = radius * std::max(scale.x, scale.z);
    const float worldHeight = height * scale.y;
    // A capsule shorter than its two caps is a sphere.
    const float halfCore = std::max(0.0f, 0.5f * worldHeight - worldRadius);
    const Vec3 middle = transform.TransformPoint(center);
    const Vec3 up = transform.Rotation() * kUp;
    return WorldShape::Capsule(middle - up * halfCore, middle + up * halfCore, worldRadius);
}

WorldShape PlaceBox(const Transform& transform, Vec3 center, Vec3 size) {
    const Quat rotation = transform.Rotation();
    OrientedBox box;
    box.center = transform.TransformPoint(center);
    box.axes[0] = rotation * kRight;
    box.axes[1] = rotation * kUp;
    box.axes[2] = rotation * kForward;
    // Half extents stay non-negative under mirroring: size 2 at scale -3 gives 3.
    box.halfExtents = glm::abs(size * transform.LossyScale()) * 0.5f;
    return WorldShape::Box(box);
}

Aabb ShapeBounds(const WorldShape& shape) {
    if (shape.IsRound()) {
        const Vec3 r{shape.radius};
        // The min and max per axis let the core's ends come in either order.
        return {glm::min(shape.a, shape.b) - r, glm::max(shape.a, shape.b) + r};
    }
    const OrientedBox& box = shape.box;
    // Each world axis reaches as far as the box's axes project onto it.
    const Vec3 reach = glm::abs(box.axes[0]) * box.halfExtents.x +
                       glm::abs(box.axes[1]) * box.halfExtents.y +
                       glm::abs(box.axes[2]) * box.halfExtents.z;
    return {box.center - reach, box.center + reach};
}

Vec3 ShapeClosestPoint(const WorldShape& shape, Vec3 point) {
    if (!shape.IsRound()) return ClosestPointOnBox(shape.box, point);
    const Vec3 core = ClosestPointOnSegment(point, shape.a, shape.b);
    const Vec3 offset = point - core;
    const float distance = glm::length(offset);
    // With a radius of 0 or more, passing this test means distance is above 0, so the division
    // below is defined.
    if (distance <= shape.radius) return point;
    return core + offset * (shape.radius / distance);
}

bool ShapesOverlap(const WorldShape& first, const WorldShape& second) {
    if (first.IsRound() && second.IsRound()) {
        const ClosestPair pair = ClosestBetweenSegments(first.a, first.b, second.a, second.b);
        const Vec3 gap = pair.onFirst - pair.onSecond;
        const float reach = first.radius + second.radius;
        // Comparing squares avoids a root, and <= lets shapes that just touch count.
        return glm::dot(gap, gap) <= reach * reach;
    }
    if (!first.IsRound() && !second.IsRound()) return BoxesOverlap(first.box, second.box);
    // Sorting the mixed pair by kind lets one test serve both argument orders.
    const WorldShape& round = first.IsRound() ? first : second;
    const WorldShape& box = first.IsRound() ? second : first;
    const ClosestPair pair = ClosestSegmentBox(round.a, round.b, box.box);
    const Vec3 gap = pair.onFirst - pair.onSecond;
    return glm::dot(gap, gap) <= round.radius * round.radius;
}

}  // namespace platform
