#pragma once
// Aabb: an axis-aligned box in world space, the coarse shape the broad phase
// and bounds queries work with.

#include <algorithm>

#include "platform/core/math.h"

namespace platform {

struct Aabb {
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }

    bool Contains(Vec3 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y &&
               point.z >= min.z && point.z <= max.z;
    }
    // Touching boxes overlap, so a shape resting on another is seen.
    bool Overlaps(const Aabb& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y &&
               other.min.y <= max.y && min.z <= other.max.z && other.min.z <= max.z;
    }
    // The point itself when inside.
    Vec3 ClosestPoint(Vec3 point) const { return glm::clamp(point, min, max); }

    Aabb Expanded(float margin) const { return {min - Vec3{margin}, max + Vec3{margin}}; }
    static Aabb Union(const Aabb& a, const Aabb& b) {
        return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
    }
};

}  // namespace platform
