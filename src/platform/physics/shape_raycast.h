#pragma once
// Exact ray tests against placed shapes.

#include <optional>

#include "platform/core/math.h"
#include "platform/physics/world_shape.h"

namespace platform {

// Distance along the ray (unitDirection has length 1) to where it enters the
// shape. A ray that starts inside a shape does not hit it, so a cast from
// within a trigger still finds what lies beyond.
std::optional<float> RaycastShape(const WorldShape& shape, Vec3 origin, Vec3 unitDirection);

}  // namespace platform
