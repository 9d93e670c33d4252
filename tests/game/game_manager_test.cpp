#include <gtest/gtest.h>

#include <vector>

#include "platform/time/time.h"
#include "support/game_fixture.h"

namespace {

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
    double goldEarnedSeenByListener = -1.0;
    game.game().currencyEarned.Add([&](CurrencyType type, bool gain) {
        events.emplace_back(type, gain);
        goldEarnedSeenByListener = game.core().goldEarnedOnLvl;
    });
    game.game().AddCurrency(c.type, c.amount);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, c.type);
    EXPECT_EQ(events[0].second, c.gain);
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
        EXPECT_TRUE(game.game().isLevel);
    });
    game.game().StartLevel();
    EXPECT_EQ(started, 1);
    EXPECT_DOUBLE_EQ(game.core().goldEarnedOnLvl, 0.0);
    EXPECT_DOUBLE_EQ(game.game().GetCurrencyAmount(CurrencyType::Gold), 9.0);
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
    EXPECT_TRUE(extra.IsDestroyed());
    EXPECT_NE(UpgradesManager::instance, nullptr);
}

}  // namespace
