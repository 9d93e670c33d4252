/*
 * Checks the currency amounts, the start of a run and the managers' registration on a game built
 * by GameFixture. Listeners serve as probes: they count calls and note the state they see, which
 * fixes the order of events as well as the result. The gold earned in the run lives in core() and
 * is reset by StartLevel, while the gold balance itself carries over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/levels_controller.h"
#include "platform/log/log_capture.h"
#include "platform/time/time.h"
#include "support/game_fixture.h"

namespace {

// gain is true only for an amount above zero, yet zero still raises the event. Only gold that is
// gained counts towards goldEarnedAfter; experience and spending leave it at 0.
struct CurrencyCase {
    const char* name;
    CurrencyType type;
    double amount;
    bool gain;
    double goldEarnedAfter;
};

void PrintTo(const CurrencyCase& c, std::ostream* os) { *os << c.name; }

class AddCurrency : public ::testing::TestWithParam<CurrencyCase> {};

TEST_P(AddCurrency, RaisesTheEventAndCountsRunGold) {
    const CurrencyCase c = GetParam();
    GameFixture game;
    game.Start();
    std::vector<std::pair<CurrencyType, bool>> events;
    // Starts at a value other than the expected 0, so a listener that was not called cannot pass
    // for one that saw 0.
    double goldEarnedSeenByListener = -1.0;
    game.game().currencyEarned.Add([&](CurrencyType type, bool gain) {
        events.emplace_back(type, gain);
        goldEarnedSeenByListener = game.core().goldEarnedOnLvl;
    });
    game.game().AddCurrency(c.type, c.amount);
    // Must stop the test on a mismatch, since the next lines index the first event.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, c.type);
    EXPECT_EQ(events[0].second, c.gain);
    // Equals the amount itself because each case has a new game whose balances start at zero.
    EXPECT_DOUBLE_EQ(game.game().GetCurrencyAmount(c.type), c.amount);
    EXPECT_DOUBLE_EQ(game.core().goldEarnedOnLvl, c.goldEarnedAfter);
    // Listeners see the run total from before the change.
    EXPECT_DOUBLE_EQ(goldEarnedSeenByListener, 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddCurrency,
    ::testing::Values(CurrencyCase{"gold_gain", CurrencyType::Gold, 5.0, true, 5.0},
                      CurrencyCase{"exp_gain", CurrencyType::Exp, 5.0, true, 0.0},
                      CurrencyCase{"gold_spend", CurrencyType::Gold, -3.0, false, 0.0},
                      CurrencyCase{"gold_zero", CurrencyType::Gold, 0.0, false, 0.0}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The balance is not held at zero: 2 - 5 gives -3, and 4 more gives 1. With a floor at zero the
// final amount would be 4.
TEST(GameManagerTest, OverspendingGoesNegativeAndLaterGainsAddToIt) {
    GameFixture game;
    game.Start();
    game.game().AddCurrency(CurrencyType::Gold, 2.0);
    game.game().AddCurrency(CurrencyType::Gold, -5.0);
    EXPECT_DOUBLE_EQ(game.game().GetCurrencyAmount(CurrencyType::Gold), -3.0);
    game.game().AddCurrency(CurrencyType::Gold, 4.0);
    EXPECT_DOUBLE_EQ(game.game().GetCurrencyAmount(CurrencyType::Gold), 1.0);
}

TEST(GameManagerTest, StartLevelResetsRunGoldAndAnnouncesTheRun) {
    GameFixture game;
    game.Start();
    game.game().AddCurrency(CurrencyType::Gold, 9.0);
    int started = 0;
    game.game().gameStarted.Add([&] {
        ++started;
        // The run must already count as started when listeners are called, since they may ask for
        // it.
        EXPECT_TRUE(game.game().isLevel);
    });
    game.game().StartLevel();
    EXPECT_EQ(started, 1);
    EXPECT_DOUBLE_EQ(game.core().goldEarnedOnLvl, 0.0);
    EXPECT_DOUBLE_EQ(game.game().GetCurrencyAmount(CurrencyType::Gold), 9.0);
}

// Two clicks on play in one frame: the second must not set the run up again
// (the level back to 1, experience gone, every set-up listener twice).
TEST(GameManagerTest, AStartDuringARunIsIgnoredWithAWarning) {
    GameFixture game;
    game.Start();
    game.StepFrames(1);
    int started = 0;
    game.game().gameStarted.Add([&started] { ++started; });
    game.game().StartLevel();
    LevelsController& levels = *LevelsController::instance;
    // The level, experience and run gold get values that a fresh set-up would overwrite, so a
    // second one would show in the checks below.
    levels.currLevel = 4;
    game.game().AddCurrency(CurrencyType::Exp, 30.0);
    game.game().AddCurrency(CurrencyType::Gold, 6.0);
    const float timer = levels.levelTimer;

    {
        // The block limits this capture to the second start, which must log exactly this one line
        // and nothing else. It also ends the capture before the next one begins.
        platform::LogCapture log;
        game.game().StartLevel();
        EXPECT_EQ(log.Lines(), (std::vector<platform::LogRecord>{
                                   {platform::LogLevel::Warning,
                                    "A run is already in progress; the second start is ignored"}}));
    }
    EXPECT_EQ(started, 1);
    EXPECT_EQ(levels.currLevel, 4);
    EXPECT_FLOAT_EQ(levels.levelTimer, timer);
    EXPECT_DOUBLE_EQ(game.game().GetCurrencyAmount(CurrencyType::Exp), 30.0);
    EXPECT_DOUBLE_EQ(game.core().goldEarnedOnLvl, 6.0);

    // Once the run has ended, play starts the next one.
    const platform::RoutineHandle end = levels.StartRoutine(levels.EndLevels());
    // The ending is still waiting to finish, but isLevel is already false. That flag, and not the
    // routine, decides whether a new start is accepted.
    EXPECT_TRUE(end.IsRunning());
    EXPECT_FALSE(game.game().isLevel);
    platform::LogCapture log;
    game.game().StartLevel();
    // Searches for a fragment only, so other messages of a proper start do not matter here.
    EXPECT_FALSE(log.ContainsFragment(platform::LogLevel::Warning, "already in progress"));
    EXPECT_EQ(started, 2);
    EXPECT_EQ(levels.currLevel, 1);
    EXPECT_DOUBLE_EQ(game.core().goldEarnedOnLvl, 0.0);
}

TEST(GameManagerTest, StartUpSetsTheTargetFrameRateAndRegistersTheManagers) {
    GameFixture game;
    game.Start();
    EXPECT_EQ(platform::Time::targetFrameRate(), 60);
    EXPECT_NE(GameManager::instance, nullptr);
    EXPECT_NE(UpgradesManager::instance, nullptr);
    EXPECT_NE(JsonDataManager::instance, nullptr);
    // A second manager of a single-instance kind removes itself.
    platform::GameObject& extra = game.engine->scene().CreateObject("extra");
    extra.AddComponent<UpgradesManager>(game.context.assets.upgradeCatalogue);
    // The whole object is marked destroyed as soon as the component is added, without a frame
    // being stepped.
    EXPECT_TRUE(extra.IsDestroyed());
    // The duplicate's removal must not clear the instance that was registered first.
    EXPECT_NE(UpgradesManager::instance, nullptr);
}

}  // namespace
