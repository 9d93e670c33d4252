#pragma once
// Small value types shared by the widgets: colours and the nine alignments.

#include "platform/core/math.h"

namespace platform {

// Red, green, blue, alpha, each in [0, 1].
using UiColor = Vec4;
inline constexpr UiColor kUiWhite{1.0f, 1.0f, 1.0f, 1.0f};

enum class UiAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Where the alignment sits in a box, as fractions of its width and height
// from the top-left: UpperLeft (0, 0), MiddleCenter (0.5, 0.5), LowerRight (1, 1).
constexpr Vec2 AlignmentFraction(UiAlignment alignment) {
    const int index = static_cast<int>(alignment);
    const int column = index % 3;
    const int row = index / 3;
    return Vec2{static_cast<float>(column) * 0.5f, static_cast<float>(row) * 0.5f};
}

}  // namespace platform
