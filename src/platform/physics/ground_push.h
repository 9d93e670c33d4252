#pragma once
// How a capsule that moves on the ground plane is pushed out of a shape it
// overlaps: sideways only, since a ground mover never moves vertically.

#include <cmath>
#include <optional>

#include "platform/core/math.h"
#include "platform/physics/world_shape.h"

namespace platform {

// The horizontal offset that takes `capsule` out of `other`, or nullopt when
// they do not overlap or meet only on top or below (a floor or a ceiling, which
// a horizontal push could not resolve).
std::optional<Vec3> GroundPushOut(const WorldShape& capsule, const WorldShape& other);

// Axes of two standing shapes closer than this on the ground give no
// direction to part them in.
inline constexpr float kAxesMeet = 1e-6f;
// A contact whose normal leans less than this toward the horizontal is a
// floor or a ceiling.
inline constexpr float kMinWallLean = 0.3f;
// Closest points nearer than this give no normal.
inline constexpr float kTouching = 1e-6f;

// The sideways move that shifts a shape by depth along `normal` (unit
// length), or nothing when the normal leans too little to push sideways.
inline std::optional<Vec3> PushAlong(Vec3 normal, float depth) {
    const Vec3 flat{normal.x, 0.0f, normal.z};
    const float lean = glm::length(flat);
    if (lean < kMinWallLean) return std::nullopt;
    return flat / lean * (depth / lean);
}

// Two standing round shapes, one's core wholly above the other's: `gap`
// from the other's nearest core end to this one's, `reach` their radii
// together. The push GroundPushOut gives them; `decided` is false when the
// ends meet, which needs its general rule.
struct UprightApartContact {
    bool decided = true;
    std::optional<Vec3> push;
};
inline UprightApartContact UprightApartPush(Vec3 gap, float reach) {
    UprightApartContact contact;
    if (std::abs(gap.x) > reach || std::abs(gap.z) > reach) return contact;
    const float distance = glm::length(gap);
    const float depth = reach - distance;
    if (depth <= 0.0f) return contact;
    if (distance > kTouching) {
        contact.push = PushAlong(gap / distance, depth);
    } else {
        contact.decided = false;
    }
    return contact;
}

// Two standing round shapes whose heights overlap, their axes (dx, dz) apart
// on the ground and `reach` their radii together: how deep they overlap (0
// or less: they do not touch), how far apart their axes are, and the push
// straight apart that parts them (zero when the axes meet). Inline: a crowd
// asks this many times a frame.
struct StandingContact {
    float depth = 0.0f;
    float distance = 0.0f;
    Vec3 push{0.0f};
};
inline StandingContact StandingPushApart(float dx, float dz, float reach) {
    StandingContact contact;
    if (std::abs(dx) >= reach || std::abs(dz) >= reach) return contact;
    const float squared = dx * dx + dz * dz;
    if (squared >= reach * reach) return contact;
    contact.distance = std::sqrt(squared);
    contact.depth = reach - contact.distance;
    if (contact.distance > kAxesMeet)
        contact.push = Vec3{dx, 0.0f, dz} * (contact.depth / contact.distance);
    return contact;
}

}  // namespace platform
