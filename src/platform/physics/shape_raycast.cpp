#include "platform/physics/shape_raycast.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

constexpr float kTiny = 1e-12f;

// Entry distance into a sphere; the origin is known to be outside it.
std::optional<float> RaySphere(Vec3 center, float radius, Vec3 origin, Vec3 direction) {
    const Vec3 m = origin - center;
    const float b = glm::dot(m, direction);
    const float c = glm::dot(m, m) - radius * radius;
    if (c >= 0.0f && b > 0.0f) return std::nullopt;
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) return std::nullopt;
    return std::max(0.0f, -b - std::sqrt(discriminant));
}

std::optional<float> RayRound(const WorldShape& shape, Vec3 origin, Vec3 direction) {
    const Vec3 core = ClosestPointOnSegment(origin, shape.a, shape.b);
    const Vec3 fromCore = origin - core;
    if (glm::dot(fromCore, fromCore) < shape.radius * shape.radius) return std::nullopt;

    // A capsule is the union of its two end spheres and the cylinder between
    // them; from outside, the first entry into the union is the first entry
    // into any of its parts.
    std::optional<float> best = RaySphere(shape.a, shape.radius, origin, direction);
    const Vec3 axis = shape.b - shape.a;
    const float length = glm::length(axis);
    if (length <= 1e-6f) return best;
    if (const auto end = RaySphere(shape.b, shape.radius, origin, direction)) {
        if (!best || *end < *best) best = end;
    }
    const Vec3 unitAxis = axis / length;
    const Vec3 m = origin - shape.a;
    const Vec3 mAcross = m - unitAxis * glm::dot(m, unitAxis);
    const Vec3 dAcross = direction - unitAxis * glm::dot(direction, unitAxis);
    const float a = glm::dot(dAcross, dAcross);
    if (a <= kTiny) return best;  // along the axis: only the caps can be met
    const float b = glm::dot(mAcross, dAcross);
    const float c = glm::dot(mAcross, mAcross) - shape.radius * shape.radius;
    const float discriminant = b * b - a * c;
    if (discriminant < 0.0f) return best;
    const float t = (-b - std::sqrt(discriminant)) / a;
    if (t < 0.0f) return best;
    const float along = glm::dot(m + direction * t, unitAxis);
    if (along >= 0.0f && along <= length && (!best || t < *best)) best = t;
    return best;
}

std::optional<float> RayBox(const OrientedBox& box, Vec3 origin, Vec3 direction) {
    const Vec3 start = box.ToLocal(origin);
    const Vec3 delta = box.LocalDirection(direction);
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    if (!ClipLineToLocalBox(box.halfExtents, start, delta, enter, exit)) return std::nullopt;
    // Entering behind the origin means the origin is inside.
    if (enter < 0.0f) return std::nullopt;
    return enter;
}

}  // namespace

std::optional<float> RaycastShape(const WorldShape& shape, Vec3 origin, Vec3 unitDirection) {
    if (shape.IsRound()) return RayRound(shape, origin, unitDirection);
    return RayBox(shape.box, origin, unitDirection);
}

}  // namespace platform
