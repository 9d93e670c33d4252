#pragma once
// Coins for the game-flow tests: the coin template and a helper that drops a
// coin and steps until it lies on the ground.

#include <cstdint>
#include <memory>

#include "effects/gold_coin.h"
#include "platform/core/math.h"
#include "platform/core/object_template.h"
#include "platform/time/headless_driver.h"

namespace coin_world {

inline constexpr int kCoinLayer = 9;

// GoldCoin, a FloaterScript that does not bob, a trail and a trigger sphere
// of radius 0.5 on kCoinLayer.
std::shared_ptr<const platform::ObjectTemplate> CoinTemplate();

// Starts a drop at groundPos on EffectsManager::instance and steps until the
// coin lies in currLevelGolds; throws (failing the test) after maxFrames.
GoldCoin& DropAndLand(platform::HeadlessDriver& driver, platform::Vec3 groundPos,
                      std::int64_t maxFrames = 600);

}  // namespace coin_world
