// The end-of-run window in the real scene, played through its buttons: the
// numbers it shows, the gold bonus for a rewarded ad across the ways an ad
// ends, leaving it for the menu when the save fails, and the pointer it
// keeps from the HUD under it.

#include <gtest/gtest.h>

#include <ostream>

#include "common/case_name.h"
#include "platform/io/atomic_file.h"
#include "platform/time/time.h"
#include "screens_fixture.h"
#include "services/ads_manager.h"

namespace {

using platform::LocalAdOutcome;
using screens_test::ScreensTest;

enum class AdEnding { Watched, ClosedEarly, FailedToShow, FailedWhileShowing };

struct BonusCase {
    const char* name;
    double goldEarned;
    AdEnding ending;
    // What the window and the balance show once the ad has ended.
    const char* goldShown;
    double goldAdded;
    bool buttonStays;
};

void PrintTo(const BonusCase& c, std::ostream* os) { *os << c.name; }

class BonusFlow : public ScreensTest, public testing::WithParamInterface<BonusCase> {
protected:
    void SetUp() override {
        SetBonusFactor(2.5f);
        Start();
    }
    // Real time for a show to end (5 s) and the next ad to load (1 s).
    void Settle() { game.driver->StepRealSeconds(7.0); }
};

TEST_P(BonusFlow, PaysOnlyForAnAdWatchedToTheEnd) {
    const BonusCase& c = GetParam();
    EndRunWithGold(c.goldEarned);
    EXPECT_EQ(Text("BonusButtonText"), "2.5x gold");
    const double before = Gold();

    if (c.ending == AdEnding::FailedToShow) ads().EndShow(LocalAdOutcome::Fail);
    Tap("BonusButton");
    EXPECT_TRUE(game.log.Contains(platform::LogLevel::Info, "Show ad BonusGold"));
    game.driver->StepRealSeconds(1.0);
    if (c.ending == AdEnding::ClosedEarly) Tap("AdCloseButton");
    if (c.ending == AdEnding::FailedWhileShowing) ads().EndShow(LocalAdOutcome::Fail);
    Settle();

    EXPECT_EQ(Text("EndGoldText"), c.goldShown);
    EXPECT_DOUBLE_EQ(Gold() - before, c.goldAdded);
    EXPECT_EQ(Shown("BonusButton"), c.buttonStays);
    EXPECT_TRUE(Shown("LosePart"));

    if (c.buttonStays) {
        // The button works again, and a watched ad then pays.
        Tap("BonusButton");
        Settle();
        EXPECT_FALSE(Shown("BonusButton"));
        EXPECT_DOUBLE_EQ(Gold() - before, c.goldEarned * 1.5);
    } else {
        // A second ad watched to the end pays nothing: the handler went
        // with the first reward.
        AdsManager::instance->ShowAd(AdType::BonusGold);
        Settle();
        EXPECT_DOUBLE_EQ(Gold() - before, c.goldAdded);
        EXPECT_EQ(Text("EndGoldText"), c.goldShown);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, BonusFlow,
    testing::Values(
        BonusCase{"Watched", 1000.0, AdEnding::Watched, "2.50K", 1500.0, false},
        BonusCase{"ClosedEarly", 1000.0, AdEnding::ClosedEarly, "1.00K", 0.0, true},
        BonusCase{"FailedToShow", 1000.0, AdEnding::FailedToShow, "1.00K", 0.0, true},
        BonusCase{"FailedWhileShowing", 1000.0, AdEnding::FailedWhileShowing, "1.00K", 0.0, true},
        BonusCase{"WatchedAfterARunWithoutGold", 0.0, AdEnding::Watched, "0", 0.0, false}),
    CaseName{});

class EndWindow : public ScreensTest {
protected:
    void SetUp() override { Start(); }
};

TEST_F(EndWindow, ShowsTheLocationTheLevelRecordAndTheGoldOfTheRun) {
    game.core().maxLevel = 7;
    EndRunWithGold(43.0);
    EXPECT_EQ(Text("EndChapterNameText"), "Ancient Ruins");
    // The record, not the level this run reached (1).
    EXPECT_EQ(Text("EndLevelText"), "7");
    EXPECT_EQ(Text("EndGoldText"), "43");
}

TEST_F(EndWindow, ABonusWithoutGoldDoesNotPunchTheGoldBar) {
    EndRunWithGold(0.0);
    game.driver->StepGameSeconds(1.0);
    Tap("BonusButton");
    platform::GameObject& gold = Element("GoldText").gameObject();
    bool punched = false;
    for (int frame = 0; frame < 7 * 60; ++frame) {
        game.driver->StepFrames(1);
        punched = punched || gold.transform().LocalScale().x != 1.0f;
    }
    ASSERT_FALSE(Shown("BonusButton")) << "the bonus was paid";
    EXPECT_FALSE(punched);
}

TEST_F(EndWindow, ReturningWhenTheSaveFailsKeepsTheWindowAndTheGoldUntilItSaves) {
    EndRunWithGold(25.0);
    const double gold = Gold();
    {
        const platform::AtomicWriteFault fault(platform::AtomicWriteStep::Write);
        Tap("ReturnButton");
        game.StepFrames(2);
    }
    EXPECT_EQ(game.engine->scenesBuilt(), 1) << "no reload of the old file";
    EXPECT_TRUE(Shown("LosePart"));
    EXPECT_DOUBLE_EQ(Gold(), gold);
    EXPECT_TRUE(game.log.ContainsFragment(platform::LogLevel::Error,
                                          "end-of-run window stays open to try again"));

    Tap("ReturnButton");
    game.StepFrames(1);
    EXPECT_EQ(game.engine->scenesBuilt(), 2);
    EXPECT_DOUBLE_EQ(Gold(), gold) << "read back from the file just written";
    EXPECT_TRUE(Shown("MenuPart"));
    EXPECT_FALSE(Shown("LosePart"));
}

TEST_F(EndWindow, TheHudUnderTheWindowTakesNoPointer) {
    EndRunWithGold(0.0);
    ASSERT_TRUE(Shown("SpeedUpButton"));
    Tap("SpeedUpButton");
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
    EXPECT_EQ(Text("CurrentTimeScaleText"), "1x");
}

}  // namespace
