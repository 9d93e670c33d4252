#pragma once
// How a capsule that moves on the ground plane is pushed out of a shape it
// overlaps: sideways only, since a ground mover never moves vertically.

#include <optional>

#include "platform/core/math.h"
#include "platform/physics/world_shape.h"

namespace platform {

// The horizontal offset that takes `capsule` out of `other`, or nullopt when
// they do not overlap or meet only on top or below (a floor or a ceiling, which
// a horizontal push could not resolve).
std::optional<Vec3> GroundPushOut(const WorldShape& capsule, const WorldShape& other);

}  // namespace platform
