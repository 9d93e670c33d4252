#include <gtest/gtest.h>

#include <vector>

#include "coin_world.h"
#include "effects/effects_manager.h"
#include "effects/object_pooler.h"
#include "game/levels_controller.h"
#include "game/monster_spawner.h"
#include "platform/core/scene.h"
#include "support/game_fixture.h"
#include "units/zuva_controller.h"

using platform::Vec3;

namespace {

// The real game scene with a coin pool, an effects manager and a hero of our
// own, in a running level whose spawner releases nothing by itself: the test
// says how many monsters were released and drops their coins. The hero stands
// 60 units off, so a collected coin flies for about a second and a half.
class LevelCoins : public ::testing::Test {
protected:
    LevelCoins() {
        game.Start();
        platform::Scene& scene = game.engine->scene();
        scene.CreateObject("TestPooler")
            .AddComponent<ObjectPooler>(
                std::vector<Pool>{Pool{ObjectType::MonsterGold, coin_world::CoinTemplate(), 6}});
        scene.CreateObject("TestEffects").AddComponent<EffectsManager>();
        auto& hero = scene.CreateObject("TestHero").AddComponent<ZuvaController>();
        hero.transform().SetPosition(Vec3{0.0f, 0.0f, 60.0f});
        levels().zuvaController = hero;
        levels().PrepareLevelsData();
        MonsterSpawner::instance->toSpawnMonstersTypesOnCurrLevel.clear();
        game.game().isLevel = true;
        levels().levelTimer = 100.0f;
    }
    LevelsController& levels() const { return *LevelsController::instance; }
    EffectsManager& effects() const { return *EffectsManager::instance; }
    void Released(int monsters) { MonsterSpawner::instance->spawnedMonstersOnCurrLevel = monsters; }
    GoldCoin& Land(float x) { return coin_world::DropAndLand(*game.driver, Vec3{x, 0.0f, -3.0f}); }
    void ExpireTimer() {
        levels().levelTimer = 0.0f;
        game.StepFrames(1);
    }
    bool StepUntilNextLevel(int frames) {
        return game.driver->StepUntil([this] { return levels().currLevel == 2; }, frames);
    }
    double Gold() const { return game.game().GetCurrencyAmount(CurrencyType::Gold); }

    GameFixture game;
};

TEST_F(LevelCoins, TheLevelWaitsUntilEveryReleasedMonstersCoinHasLanded) {
    Released(2);
    ExpireTimer();
    EXPECT_TRUE(levels().isAdvancingLevel());
    game.StepFrames(60);
    EXPECT_EQ(levels().currLevel, 1);

    Land(1.0f);
    game.StepFrames(30);
    EXPECT_EQ(levels().currLevel, 1);
    EXPECT_EQ(effects().currLevelGolds.size(), 1u);

    Land(2.0f);
    ASSERT_TRUE(StepUntilNextLevel(600));
    EXPECT_TRUE(effects().currLevelGolds.empty());
    EXPECT_DOUBLE_EQ(Gold(), 2.0);
    EXPECT_EQ(effects().currLevelCollectedGolds, 0);
    EXPECT_FALSE(levels().isAdvancingLevel());
}

TEST_F(LevelCoins, ALevelStillEndsWhenCoinsWereTappedBeforeItsTimerRanOut) {
    Released(3);
    GoldCoin& tapped = Land(1.0f);
    game.engine->scene().routines().Spawn(effects().CollectGoldCoin(tapped, 0));
    game.driver->StepUntil([this] { return effects().currLevelGolds.empty(); }, 600);
    EXPECT_EQ(effects().currLevelCollectedGolds, 1);
    // Tapped while the level waits, and still flying when the last coin lands.
    Land(2.0f);
    ExpireTimer();
    GoldCoin& flying = *effects().currLevelGolds.front();
    game.engine->scene().routines().Spawn(effects().CollectGoldCoin(flying, 0));
    Land(3.0f);

    ASSERT_TRUE(StepUntilNextLevel(600));
    EXPECT_DOUBLE_EQ(Gold(), 3.0);
    // The count starts afresh with the new level.
    EXPECT_EQ(effects().currLevelCollectedGolds, 0);
}

TEST_F(LevelCoins, ALevelWithoutMonstersEndsAsSoonAsItsTimerRunsOut) {
    Released(0);
    ExpireTimer();
    // In the very frame the timer ran out.
    EXPECT_EQ(levels().currLevel, 2);
    EXPECT_FALSE(levels().isAdvancingLevel());
    EXPECT_DOUBLE_EQ(Gold(), 0.0);
}

// A monster released while the last change gathered its coins counted for
// that level; its coin lands in this one. The extra coin must not hold the
// level up.
TEST_F(LevelCoins, AnExtraCoinFromTheLevelBeforeDoesNotHoldTheLevelUp) {
    Released(1);
    Land(1.0f);
    Land(2.0f);
    ExpireTimer();
    ASSERT_TRUE(StepUntilNextLevel(600));
    EXPECT_DOUBLE_EQ(Gold(), 2.0);
}

TEST_F(LevelCoins, ACoinLandingWhileTheOthersFlyIsCollectedToo) {
    Released(1);
    Land(1.0f);
    ExpireTimer();
    // The first coin flies for longer than the second one hops (at most 1.1 s).
    effects().SpawnGold(Vec3{4.0f, 0.0f, -3.0f});
    game.StepFrames(75);
    ASSERT_EQ(effects().currLevelGolds.size(), 2u);
    EXPECT_EQ(levels().currLevel, 1);
    ASSERT_TRUE(StepUntilNextLevel(600));
    EXPECT_DOUBLE_EQ(Gold(), 2.0);
    EXPECT_TRUE(effects().currLevelGolds.empty());
}

}  // namespace
