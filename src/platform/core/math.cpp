#include "platform/core/math.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr float kTiny = 1e-6f;

Quat FromBasis(Vec3 right, Vec3 up, Vec3 forward) {
    glm::mat3 basis(right, up, forward);
    return glm::normalize(glm::quat_cast(basis));
}

}  // namespace

Quat LookRotation(Vec3 forward, Vec3 up) {
    const float length = glm::length(forward);
    if (!(length > kTiny)) return kIdentityRotation;
    const Vec3 f = forward / length;
    Vec3 right = glm::cross(up, f);
    if (glm::length(right) <= kTiny) {
        // Looking along the up axis: any right axis perpendicular to f works;
        // take the world right (or forward when f lies along it) made
        // perpendicular to f.
        const Vec3 axis = std::abs(f.x) < 0.9f ? kRight : kForward;
        right = axis - f * glm::dot(axis, f);
    }
    right = glm::normalize(right);
    const Vec3 realUp = glm::cross(f, right);
    return FromBasis(right, realUp, f);
}

Quat GroundLookRotation(Vec3 direction, Quat fallback) {
    const float x = direction.x;
    const float z = direction.z;
    const float length = std::sqrt(x * x + z * z);
    if (length <= kTiny) return fallback;
    if (!(length > kTiny)) return kIdentityRotation;
    // A turn about y by the angle of (x, z) from +z, without a basis or any
    // trigonometry: the half-way rotation is (length + z, x) scaled. Facing
    // back (z < 0) that sum cancels, so take the same turn as (x, length - z).
    const bool ahead = z >= 0.0f;
    const float w = ahead ? length + z : x;
    const float y = ahead ? x : length - z;
    const float scale = std::sqrt(w * w + y * y);
    return Quat{w / scale, 0.0f, y / scale, 0.0f};
}

Quat Slerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(glm::slerp(a, b, t));
}

Quat Lerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    if (glm::dot(a, b) < 0.0f) b = -b;
    const Quat blended{a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                       a.z + (b.z - a.z) * t};
    const float length = glm::length(blended);
    if (!(length > kTiny)) return a;
    return blended / length;
}

Quat EulerDegrees(Vec3 degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, kRight);
    const Quat qy = glm::angleAxis(r.y, kUp);
    const Quat qz = glm::angleAxis(r.z, kForward);
    return glm::normalize(qy * qx * qz);
}

Vec3 ToEulerDegrees(Quat rotation) {
    // Inverse of EulerDegrees (y * x * z order).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
    }
    Vec3 degrees = glm::degrees(Vec3{x, y, z});
    for (int i = 0; i < 3; ++i) {
        if (degrees[i] < 0.0f) degrees[i] += 360.0f;
    }
    return degrees;
}

float AngleDegrees(Quat a, Quat b) {
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

float GroundDistance(Vec3 a, Vec3 b) { return glm::length(Vec2{a.x - b.x, a.z - b.z}); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    const Vec3 delta = target - current;
    const float distance = glm::length(delta);
    if (distance <= maxDelta || distance <= 0.0f) return target;
    return current + delta / distance * maxDelta;
}

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

}  // namespace platform
