/*
 * Plays seeded runs of the game frame by frame and checks the state they leave: a run that ends, a
 * level that advances while coins are being collected, and progress that survives a reload. The
 * tests share one fixture, whose start routine must come first because it seeds the random numbers
 * and hooks the end-of-run event to a flag. The stepping loops watch that flag along with a limit
 * on game time.
 */
#include <gtest/gtest.h>

#include "effects/effects_manager.h"
#include "effects/gold_coin.h"
#include "game/levels_controller.h"
#include "platform/random/random.h"
#include "platform/time/time.h"
#include "support/game_fixture.h"
#include "units/zuva_controller.h"

namespace {

// A run of the real scene from the play button until the hero falls.
class WholeRun : public ::testing::Test {
protected:
    // The seed is set before Start so that random draws made while starting already follow it. The
    // handler is added before StartLevel, so an end raised from then on sets the flag.
    void StartRun(std::uint64_t seed) {
        platform::Random::Seed(seed);
        game.Start();
        game.StepFrames(1);
        game.game().gameEnded.Add([this] { ended = true; });
        game.game().StartLevel();
    }
    // Returns false when the time limit passes first, so a run that never ends fails its
    // assertion.
    bool StepUntilEnded(double maxGameSeconds) {
        const double start = platform::Time::time();
        while (!ended && platform::Time::time() - start < maxGameSeconds) game.StepFrames(1);
        return ended;
    }
    GameFixture game;
    bool ended = false;
};

TEST_F(WholeRun, ASeededRunReachesTheEndOfTheRun) {
    StartRun(7);
    platform::Time::SetTimeScale(3.0f);
    ASSERT_TRUE(StepUntilEnded(3600.0));
    EXPECT_FALSE(game.game().isLevel);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
    EXPECT_FALSE(LevelsController::instance->zuvaController->IsAlive());
    // The expected record is never below 1, even if currLevel is lower.
    EXPECT_EQ(game.core().maxLevel, std::max(1, LevelsController::instance->currLevel));
    EXPECT_GT(game.game().GetCurrencyAmount(CurrencyType::Gold), 0.0);
}

TEST_F(WholeRun, CoinsTappedBeforeTheLevelEndsDoNotHoldTheLevel) {
    StartRun(3);
    // Collect every coin the moment it lands, as a player tapping would.
    const double start = platform::Time::time();
    int taps = 0;
    while (LevelsController::instance->currLevel < 2 && !ended &&
           platform::Time::time() - start < 600.0) {
        game.StepFrames(1);
        EffectsManager& effects = *EffectsManager::instance;
        if (!effects.currLevelGolds.empty() && !LevelsController::instance->isAdvancingLevel()) {
            // Collection runs as a routine across later frames, with at most one started per
            // frame.
            game.engine->scene().routines().Spawn(
                effects.CollectGoldCoin(effects.currLevelGolds.front(), 0));
            ++taps;
        }
    }
    EXPECT_GT(taps, 0);
    EXPECT_EQ(LevelsController::instance->currLevel, 2);
}

TEST_F(WholeRun, GoingToTheBackgroundMidRunSavesTheRunsUpgradesAndExperience) {
    StartRun(5);
    game.StepFrames(60 * 5);
    game.game().AddCurrency(CurrencyType::Exp, 100.0);
    UpgradesManager::instance->MakeUpgrade(UpgradeType::Damage, false);
    // Read after the upgrade, so it is the balance left once any cost is taken.
    const double exp = game.game().GetCurrencyAmount(CurrencyType::Exp);
    game.engine->scene().input().Queue(platform::AppEvent::Background);
    // The queued event needs a frame to be handled before Reload.
    game.StepFrames(1);
    game.Reload();
    EXPECT_DOUBLE_EQ(game.game().GetCurrencyAmount(CurrencyType::Exp), exp);
    ASSERT_TRUE(game.core().levelUpgradesData.has_value());
    EXPECT_EQ(UpgradesManager::GetUpgradeEntity(UpgradeType::Damage, *game.core().levelUpgradesData)
                  ->upgradeLevel,
              2);
}

}  // namespace
