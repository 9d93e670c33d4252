#pragma once
// Physics layers of the game scene.

#include "platform/core/layers.h"

namespace layers {
inline constexpr int kDefault = 0;
inline constexpr int kUi = 5;
// The hero and his vehicle; GameProperties::zuvaLayerMask names it (256).
inline constexpr int kZuva = 8;
inline constexpr int kMonster = 9;
// Coins, the only thing taps hit.
inline constexpr int kCoin = 10;
inline constexpr int kGround = 11;
inline constexpr int kProjectile = 12;
}  // namespace layers
