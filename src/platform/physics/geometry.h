#pragma once
// Closest-point and overlap primitives on segments and oriented boxes, the
// exact maths under every collider query. All in world space.

#include <cmath>

#include "platform/core/math.h"

namespace platform {

// A solid box: a center, three unit axes (its local x, y, z in the world) and
// the half size along each.
struct OrientedBox {
    Vec3 center{0.0f};
    Vec3 axes[3] = {kRight, kUp, kForward};
    Vec3 halfExtents{0.0f};

    Vec3 ToLocal(Vec3 worldPoint) const {
        const Vec3 offset = worldPoint - center;
        return {glm::dot(offset, axes[0]), glm::dot(offset, axes[1]), glm::dot(offset, axes[2])};
    }
    Vec3 ToWorld(Vec3 localPoint) const {
        return center + axes[0] * localPoint.x + axes[1] * localPoint.y + axes[2] * localPoint.z;
    }
    Vec3 LocalDirection(Vec3 worldDirection) const {
        return {glm::dot(worldDirection, axes[0]), glm::dot(worldDirection, axes[1]),
                glm::dot(worldDirection, axes[2])};
    }
};

// The closest point of each of two shapes to the other; equal when they meet.
struct ClosestPair {
    Vec3 onFirst{0.0f};
    Vec3 onSecond{0.0f};
};

// Parameter in [0, 1] of the point of segment [a, b] closest to point; 0 for
// a segment of no length.
float ClosestSegmentParameter(Vec3 point, Vec3 a, Vec3 b);
Vec3 ClosestPointOnSegment(Vec3 point, Vec3 a, Vec3 b);

// Segments [a1, b1] and [a2, b2]; either may have no length.
ClosestPair ClosestBetweenSegments(Vec3 a1, Vec3 b1, Vec3 a2, Vec3 b2);
// Whether a segment's direction stands straight up (a zero one counts), give
// or take the rounding of a turn about y.
inline bool IsUpright(Vec3 direction) {
    const float slack = 1e-6f * std::abs(direction.y);
    return std::abs(direction.x) <= slack && std::abs(direction.z) <= slack;
}

// The point itself when inside the box.
Vec3 ClosestPointOnBox(const OrientedBox& box, Vec3 point);

// Segment [a, b] against the solid box: exact, as the squared distance along
// the segment is a quadratic between the points where it crosses the box's
// face planes. onFirst is on the segment.
ClosestPair ClosestSegmentBox(Vec3 a, Vec3 b, const OrientedBox& box);

// The part [enter, exit] (parameters in [0, 1]) of segment [a, b] inside the
// box; false when the segment misses it.
bool ClipSegmentToBox(Vec3 a, Vec3 b, const OrientedBox& box, float& enter, float& exit);

// The slab test both clips build on: narrows [enter, exit] to the parameters
// t at which start + t * delta (in the box's own frame) lies inside the box
// of halfExtents; false when nothing of the interval is left.
bool ClipLineToLocalBox(Vec3 halfExtents, Vec3 start, Vec3 delta, float& enter, float& exit);

// Separating-axis test over the 15 candidate axes; touching boxes overlap.
bool BoxesOverlap(const OrientedBox& first, const OrientedBox& second);

}  // namespace platform
