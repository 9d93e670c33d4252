// The local ad service's screen in the real scene: shown exactly while an
// ad shows, counting down its whole seconds, closed as a skip by its button,
// and over everything else.

#include <gtest/gtest.h>

#include "screens_fixture.h"
#include "services/ads_manager.h"

namespace {

using screens_test::ScreensTest;

class AdScreen : public ScreensTest {
protected:
    void SetUp() override {
        Start();
        AdsManager::instance->adWatched.Add([this] { ++paid; });
    }
    void Show() {
        AdsManager::instance->ShowAd(AdType::BonusGold);
        game.StepFrames(1);
    }
    int paid = 0;
};

TEST_F(AdScreen, AppearsOnShowCountsDownTheWholeSecondsAndGoesWhenTheAdEnds) {
    ASSERT_FALSE(Shown("AdScreen"));
    Show();
    EXPECT_TRUE(Shown("AdScreen"));
    EXPECT_EQ(Text("AdCountdownText"), "5");
    game.driver->StepRealSeconds(0.5);
    EXPECT_EQ(Text("AdCountdownText"), "5");
    game.driver->StepRealSeconds(1.0);
    EXPECT_EQ(Text("AdCountdownText"), "4");
    game.driver->StepRealSeconds(3.0);
    EXPECT_EQ(Text("AdCountdownText"), "1");
    game.driver->StepRealSeconds(1.0);
    EXPECT_FALSE(ads().IsShowing());
    EXPECT_FALSE(Shown("AdScreen"));
    EXPECT_EQ(paid, 1);

    // The next show counts from the top again.
    game.driver->StepRealSeconds(2.0);
    Show();
    EXPECT_EQ(Text("AdCountdownText"), "5");
}

TEST_F(AdScreen, TheCloseButtonSkipsTheAd) {
    Show();
    game.driver->StepRealSeconds(2.0);
    Tap("AdCloseButton");
    EXPECT_FALSE(ads().IsShowing());
    EXPECT_FALSE(Shown("AdScreen"));
    game.driver->StepRealSeconds(7.0);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(AdsManager::instance->adWatched.HasListeners());
}

TEST_F(AdScreen, CoversTheEndOfRunWindow) {
    EndRunWithGold(10.0);
    Tap("BonusButton");
    ASSERT_TRUE(Shown("AdScreen"));
    Tap("ReturnButton");
    game.StepFrames(1);
    EXPECT_EQ(game.engine->scenesBuilt(), 1) << "the window's button under the ad took no tap";
    EXPECT_TRUE(ads().IsShowing());
}

}  // namespace
