/*
 * Builds a small game world for coin tests and gives them the steps of a coin's life: drop, land,
 * collect. The constructor hands the engine a function that fills the scene with the managers, an
 * optional hero and the object pools, all sized by the options. The helpers then act through the
 * EffectsManager, whose currLevelGolds list is the shared state: a coin counts as landed when the
 * list grows, and as collected when it is empty again. Time passes only in the helpers that step
 * the driver.
 */
#include "coin_scene.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "effects/floater_script.h"
#include "game/monster_spawner.h"
#include "platform/core/scene.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render_state/trail_renderer.h"
#include "units/projectile_script.h"
#include "units/props/unit_props_so.h"

namespace coins_test {

std::shared_ptr<const platform::ObjectTemplate> CoinTemplate() {
    return std::make_shared<const platform::ObjectTemplate>("Coin", [](platform::GameObject& root) {
        root.SetLayer(kCoinLayer);
        root.transform().SetLocalScale(platform::Vec3{kCoinScale});
        root.AddComponent<FloaterScript>();
        auto& trail = root.AddComponent<platform::TrailRenderer>();
        // The trail starts with no length and not emitting, so a fresh coin draws none until other
        // code turns it on.
        trail.SetTime(0.0f);
        trail.SetEmitting(false);
        auto& collider = root.AddComponent<platform::SphereCollider>(0.5f);
        collider.SetIsTrigger(true);
        root.AddComponent<GoldCoin>().trailRenderer = trail;
    });
}

namespace {

// The bolt carries only its script, with no collider or trail of its own.
std::shared_ptr<const platform::ObjectTemplate> CreoBoltTemplate() {
    return std::make_shared<const platform::ObjectTemplate>(
        "CreoBolt", [](platform::GameObject& root) { root.AddComponent<ProjectileScript>(); });
}

}  // namespace

CoinScene::CoinScene(CoinSceneOptions sceneOptions)
    : options(sceneOptions),
      engine([this](platform::Scene& scene) {
          // This function reads the options member through the captured this, not the
          // constructor's parameter, so options must be set before it runs.
          auto properties = std::make_shared<GameProperties>();
          auto& game = scene.CreateObject("GameManager").AddComponent<GameManager>(properties);
          game.coreValues->currencyEntities = {CurrencyEntity(CurrencyType::Exp),
                                               CurrencyEntity(CurrencyType::Gold)};
          auto& levels = scene.CreateObject("LevelsController").AddComponent<LevelsController>();
          scene.CreateObject("MonsterSpawner").AddComponent<MonsterSpawner>();
          // Without a hero the controller's zuvaController is left as it was made, so tests that
          // need a collector must ask for one.
          if (options.withHero) {
              auto& hero = scene.CreateObject("Hero").AddComponent<ZuvaController>();
              auto props = std::make_shared<UnitPropsSO>();
              props->chestHeightOffset = kHeroChestHeight;
              hero.unitProps = props;
              levels.zuvaController = hero;
          }
          // The number of coins in the pool comes from the options. The bolt pool is added only
          // when bolts are asked for, so other tests have no pool of that type.
          std::vector<Pool> pools{Pool{ObjectType::MonsterGold, CoinTemplate(), options.coins}};
          if (options.creoBolts > 0)
              pools.push_back(
                  Pool{ObjectType::ZuvaBoltCreo, CreoBoltTemplate(), options.creoBolts});
          scene.CreateObject("ObjectPooler").AddComponent<ObjectPooler>(pools);
          auto& effects = scene.CreateObject("EffectsManager").AddComponent<EffectsManager>();
          effects.goldCoinsYOffset = options.goldCoinsYOffset;
      }),
      driver(engine, options.frameSeconds) {}

// Steps until one more coin lies in the list than before, for at most 3 s of frames: 96 at 1/32 s.
// Coins already lying do not matter, but no other coin should still be falling, since the first to
// land ends the wait and the last in the list is returned.
GoldCoin& CoinScene::DropAndLand(platform::Vec3 groundPos) {
    const std::size_t before = effects().currLevelGolds.size();
    effects().SpawnGold(groundPos);
    const bool landed = driver.StepUntil([&] { return effects().currLevelGolds.size() > before; },
                                         static_cast<std::int64_t>(3.0 / options.frameSeconds));
    // Throwing fails the test without reading a coin that is not there.
    if (!landed) throw std::runtime_error("the coin never landed");
    return *effects().currLevelGolds.back();
}

// Only starts the routine and returns its handle; the caller has to step the driver for the
// collection to go on.
platform::RoutineHandle CoinScene::Collect(GoldCoin& coin, int index) {
    return scene().routines().Spawn(effects().CollectGoldCoin(coin, index));
}

// Waits for every coin in the list, not one in particular, for at most 10 s of frames. Running out
// of time is recorded as a failure but does not throw, so the calling test carries on.
void CoinScene::StepUntilCollected() {
    const bool done = driver.StepUntil([&] { return effects().currLevelGolds.empty(); },
                                       static_cast<std::int64_t>(10.0 / options.frameSeconds));
    EXPECT_TRUE(done) << "coins still lying";
}

}  // namespace coins_test
