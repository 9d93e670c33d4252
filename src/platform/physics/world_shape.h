#pragma once
// WorldShape: a collider placed in the world, ready for exact tests. A sphere
// or a capsule is a core segment with a radius around it (a sphere's core is
// one point); a box is an oriented box. Values, never tied to an object.

#include <algorithm>
#include <cstdint>

#include "platform/core/math.h"
#include "platform/physics/aabb.h"
#include "platform/physics/geometry.h"

namespace platform {

class Transform;

enum class ShapeKind : std::uint8_t { Sphere, Capsule, Box };

struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    Vec3 a{0.0f};
    Vec3 b{0.0f};
    float radius = 0.0f;
    OrientedBox box{};

    bool IsRound() const { return kind != ShapeKind::Box; }
    // A sphere, or a capsule standing straight up.
    bool IsUprightRound() const { return IsRound() && IsUpright(b - a); }
    // Whether the heights of two round shapes' cores overlap.
    bool CoreHeightsOverlap(const WorldShape& other) const {
        return std::max(std::min(a.y, b.y), std::min(other.a.y, other.b.y)) <=
               std::min(std::max(a.y, b.y), std::max(other.a.y, other.b.y));
    }

    static WorldShape Sphere(Vec3 center, float radius);
    static WorldShape Capsule(Vec3 a, Vec3 b, float radius);
    static WorldShape Box(const OrientedBox& box);
};

// Shapes through an object's transform (position, rotation, lossy scale),
// with sizes given in the object's local frame.
// The sphere's radius scales by the largest axis.
WorldShape PlaceSphere(const Transform& transform, Vec3 center, float radius);
// Along local y; height is end to end, caps included. The radius scales by
// the larger of x and z, the height by y.
WorldShape PlaceCapsule(const Transform& transform, Vec3 center, float radius, float height);
WorldShape PlaceBox(const Transform& transform, Vec3 center, Vec3 size);

Aabb ShapeBounds(const WorldShape& shape);
// The point itself when inside.
Vec3 ShapeClosestPoint(const WorldShape& shape, Vec3 point);
// Touching shapes overlap.
bool ShapesOverlap(const WorldShape& first, const WorldShape& second);

}  // namespace platform
