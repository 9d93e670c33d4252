/*
 * Checks the end of a run through EndLevels and the change to the next level when the timer runs
 * out. Both tests start a run with GameFixture and then write the controller's fields directly
 * instead of playing up to the wanted state. Listeners record what is true at the moment of an
 * event, because the order of the steps matters as much as their result.
 */
#include <gtest/gtest.h>

#include "game/levels_controller.h"
#include "game/monster_spawner.h"
#include "platform/time/time.h"
#include "support/game_fixture.h"

namespace {

// The expected record is the larger of diedOn and recorded.
struct EndCase {
    const char* name;
    int diedOn;
    int recorded;
    int expected;
    float speed;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class EndOfRun : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndOfRun, RecordsTheBestLevelAndGoesBackToNormalSpeed) {
    const EndCase c = GetParam();
    GameFixture game;
    game.Start();
    game.StepFrames(1);
    game.game().StartLevel();
    game.core().maxLevel = c.recorded;
    LevelsController& levels = *LevelsController::instance;
    levels.currLevel = c.diedOn;
    platform::Time::SetTimeScale(c.speed);
    int ended = 0;
    game.game().gameEnded.Add([&ended, &game] {
        ++ended;
        EXPECT_FALSE(game.game().isLevel);
    });
    // The routine runs up to its first wait inside this call, so the checks below hold without
    // stepping a frame.
    const platform::RoutineHandle end = levels.StartRoutine(levels.EndLevels());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
    EXPECT_FALSE(game.game().isLevel);
    EXPECT_EQ(game.core().maxLevel, c.expected);
    EXPECT_EQ(ended, 1);
    // The end-of-run window follows 2 s later at normal speed, whatever the speed was.
    game.StepFrames(119);
    // 120 frames at 60 per second make the 2 s, so one frame earlier the routine must still wait.
    // If the wait still ran at speed 3, it would be over after 40 frames.
    EXPECT_TRUE(end.IsRunning());
    game.StepFrames(1);
    EXPECT_FALSE(end.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(Cases, EndOfRun,
                         ::testing::Values(EndCase{"below_the_record", 7, 9, 9, 1.0f},
                                           EndCase{"above_the_record", 12, 9, 12, 3.0f},
                                           EndCase{"at_double_speed", 3, 1, 3, 2.0f}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(LevelChange, TheLevelRewardIsPaidBeforeTheNewLevelIsAnnounced) {
    GameFixture game;
    game.Start();
    game.StepFrames(1);
    game.game().StartLevel();
    LevelsController& levels = *LevelsController::instance;
    MonsterSpawner::instance->toSpawnMonstersTypesOnCurrLevel.clear();
    // This and the zero level are values the event cannot produce, so a listener that was not
    // called is caught by the level check.
    double expAtAlert = -1.0;
    int levelAtAlert = 0;
    levels.advancedToNextLevel.Add([&] {
        expAtAlert = game.game().GetCurrencyAmount(CurrencyType::Exp);
        levelAtAlert = levels.currLevel;
    });
    const double before = game.game().GetCurrencyAmount(CurrencyType::Exp);
    // Shorter than one frame of 1/60 s, so the level's time is up on the first of the three steps.
    levels.levelTimer = 0.01f;
    game.StepFrames(3);
    ASSERT_EQ(levelAtAlert, 2);
    const float reward = UpgradesManager::instance->GetUpgradeValue(
        UpgradeType::ExperiencePerLevel, UpgradeValueType::UpgradeValue, false, 0);
    // Uses the amount seen inside the listener; reading it after the steps would not show that the
    // reward came first.
    EXPECT_DOUBLE_EQ(expAtAlert - before, static_cast<double>(reward));
    EXPECT_EQ(levels.GetAlertText(), "Level 2");
    EXPECT_FALSE(levels.isAdvancingLevel());
}

}  // namespace
