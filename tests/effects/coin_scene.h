#pragma once
// A small hand-built scene for the coin and creation-bolt tests: a game
// manager with both currencies, a levels controller pointing at a bare hero,
// a monster spawner (releasing nothing), an object pooler with coins (and
// creation bolts) and the effects manager, stepped by a headless driver at a
// chosen frame time.

#include <memory>
#include <vector>

#include "effects/effects_manager.h"
#include "effects/gold_coin.h"
#include "effects/object_pooler.h"
#include "game/game_manager.h"
#include "game/levels_controller.h"
#include "platform/core/engine.h"
#include "platform/log/log_capture.h"
#include "platform/time/headless_driver.h"
#include "units/zuva_controller.h"

namespace coins_test {

// Frame time 1/32 s: exact in binary, so clock sums stay exact.
inline constexpr double kFrame = 1.0 / 32.0;
inline constexpr float kCoinScale = 0.7f;
inline constexpr float kHeroChestHeight = 1.0f;
inline constexpr int kCoinLayer = 9;

// The coin template: GoldCoin, FloaterScript, a trail and a trigger sphere
// on kCoinLayer, at local scale kCoinScale.
std::shared_ptr<const platform::ObjectTemplate> CoinTemplate();

struct CoinSceneOptions {
    int coins = 12;
    int creoBolts = 0;
    float goldCoinsYOffset = 0.5f;
    bool withHero = true;
    double frameSeconds = kFrame;
};

class CoinScene {
public:
    explicit CoinScene(CoinSceneOptions options = {});

    platform::Scene& scene() { return engine.scene(); }
    EffectsManager& effects() const { return *EffectsManager::instance; }
    ObjectPooler& pooler() const { return *ObjectPooler::instance; }
    GameManager& game() const { return *GameManager::instance; }
    ZuvaController& hero() const { return *LevelsController::instance->zuvaController; }
    double Gold() const { return game().GetCurrencyAmount(CurrencyType::Gold); }
    std::size_t FreeCoins() const {
        return pooler().poolDictionary.at(ObjectType::MonsterGold).size();
    }
    void Step(int frames = 1) { driver.StepFrames(frames); }

    // Starts a drop at groundPos and steps until the coin lies in
    // currLevelGolds (throws, failing the test, after 3 s).
    GoldCoin& DropAndLand(platform::Vec3 groundPos);
    // Spawns the collection task of a coin on the scene's scheduler.
    platform::RoutineHandle Collect(GoldCoin& coin, int index = 0);
    // Steps until currLevelGolds is empty (fails the test after 10 s).
    void StepUntilCollected();

    CoinSceneOptions options;
    platform::LogCapture log;
    platform::Engine engine;
    platform::HeadlessDriver driver;
};

}  // namespace coins_test
