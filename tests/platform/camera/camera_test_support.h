#pragma once
// Helpers for the camera tests: a vector matcher.

#include <gmock/gmock.h>

#include <cmath>

#include "platform/core/math.h"

namespace camera_test {

MATCHER_P2(Vec3Near, expected, tolerance, "") {
    const bool near = std::abs(arg.x - expected.x) <= tolerance &&
                      std::abs(arg.y - expected.y) <= tolerance &&
                      std::abs(arg.z - expected.z) <= tolerance;
    // The listener's stream may be null when gtest only wants the verdict.
    if (!near) {
        *result_listener << "expected (" << expected.x << ", " << expected.y << ", " << expected.z
                         << "), got (" << arg.x << ", " << arg.y << ", " << arg.z << ")";
    }
    return near;
}

}  // namespace camera_test
