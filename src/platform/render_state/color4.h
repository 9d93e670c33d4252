#pragma once
// Color4: a colour as red, green, blue, alpha, each nominally 0..1 (linear
// values; emission colours may go above 1 for a brighter glow). The same
// Vec4 as UiColor, so the two mix freely.

#include "platform/core/math.h"

namespace platform {

using Color4 = Vec4;

inline constexpr Color4 kColorWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color4 kColorBlack{0.0f, 0.0f, 0.0f, 1.0f};
// Transparent black: what an unknown colour property reads as.
inline constexpr Color4 kColorClear{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace platform
