#pragma once
// Vector and rotation helpers on GLM. The world is y-up; an object faces
// +z (its forward), +x is its right.

#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline const Quat kIdentityRotation{1.0f, 0.0f, 0.0f, 0.0f};

// Rotation whose forward is `forward` and whose up leans toward `up`. A zero
// forward gives the identity; a forward parallel to `up` picks a stable right
// axis instead of producing NaN.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);

// Rotation about y that faces `direction` projected on the ground plane.
// Straight up or down (no ground component) keeps `fallback`. Worked out in
// closed form: much cheaper than LookRotation, and the same turn to within
// a float's rounding (not bit for bit, nor always the same sign).
Quat GroundLookRotation(Vec3 direction, Quat fallback = kIdentityRotation);

// Spherical blend, the short way round; t is clamped to [0, 1].
Quat Slerp(Quat a, Quat b, float t);
// Normalised linear blend, the short way round; t is clamped to [0, 1].
Quat Lerp(Quat a, Quat b, float t);

// Rotation from Euler angles in degrees, applied z, then x, then y.
Quat EulerDegrees(Vec3 degrees);
Vec3 ToEulerDegrees(Quat rotation);

// Angle between two rotations in degrees.
float AngleDegrees(Quat a, Quat b);

// Ground-plane distance (height ignored).
float GroundDistance(Vec3 a, Vec3 b);

// Moves `current` toward `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);

// Bit for bit the same (so 0 and -0 differ, and a NaN matches itself): the
// test for "this cached result is still the one the inputs give".
template <typename V>
bool SameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}

float Clamp01(float value);
float InverseLerp(float a, float b, float value);

}  // namespace platform
