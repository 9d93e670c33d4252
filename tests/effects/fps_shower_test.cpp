#include "effects/fps_shower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "common/temp_folder.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/io/preferences.h"
#include "platform/time/headless_driver.h"
#include "platform/time/time.h"
#include "platform/ui/ui_text.h"

namespace {

struct RateCase {
    std::int64_t frames;
    double realSeconds;
    std::optional<std::string> text;
};

TEST(FPSShowerRate, RoundsHalvesToEvenAndSkipsAPeriodWithoutRealTime) {
    const RateCase cases[] = {
        {595, 10.0, "60"},  // 59.5
        {585, 10.0, "58"},  // 58.5
        {60, 1.0, "60"},
        {59, 1.0, "59"},
        {121, 2.0, "60"},  // 60.5
        {0, 1.0, "0"},
        {60, 0.0, std::nullopt},
        {60, -0.5, std::nullopt},
        {60, std::nan(""), std::nullopt},
        // A period far shorter than a frame still prints, with no overflow.
        {100, 1e-12, "100000000000000"},
    };
    for (const RateCase& c : cases) {
        EXPECT_EQ(FPSShower::RateText(c.frames, c.realSeconds), c.text)
            << c.frames << " frames in " << c.realSeconds << " s";
    }
}

// A shower on its own object and a bare text it writes to, over a
// preferences file in a temporary folder.
class FPSShowerScene : public testing::Test {
protected:
    void Start(double realFrameSeconds = platform::HeadlessDriver::kDefaultFrameSeconds) {
        engine = std::make_unique<platform::Engine>([this](platform::Scene& scene) {
            text = &scene.CreateObject("FpsText").AddComponent<platform::UiText>();
            shower = &scene.CreateObject("FPSShower").AddComponent<FPSShower>(preferences);
            shower->fpsText = platform::Ref<platform::UiText>(text);
        });
        driver = std::make_unique<platform::HeadlessDriver>(*engine, realFrameSeconds);
    }

    // Frames until the text first shows something (at most 1000).
    int FramesUntilShown() {
        int frames = 0;
        while (text->text.empty() && frames < 1000) {
            driver->StepFrames(1);
            ++frames;
        }
        return frames;
    }

    TempFolder folder;
    std::shared_ptr<platform::Preferences> preferences =
        std::make_shared<platform::Preferences>(folder.Path());
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<platform::HeadlessDriver> driver;
    platform::UiText* text = nullptr;
    FPSShower* shower = nullptr;
};

TEST_F(FPSShowerScene, ShowsFramesPerRealSecondAfterEachSecondOfGameTime) {
    preferences->SetInt(FPSShower::kShowFpsKey, 1);
    Start();
    // Nothing before the first period ends: the first frame starts it, and
    // the wait of one game second ends 60 frames later.
    EXPECT_EQ(FramesUntilShown(), 61);
    EXPECT_EQ(text->text, "60");
    EXPECT_TRUE(text->gameObject().activeInHierarchy());
}

TEST_F(FPSShowerScene, AtTripleSpeedUpdatesThriceARealSecondAndStillCountsRealTime) {
    preferences->SetInt(FPSShower::kShowFpsKey, 1);
    Start(1.0 / 40.0);
    platform::Time::SetTimeScale(3.0f);
    driver->StepFrames(1);
    text->text.clear();
    // A game second is 40 / 3 frames: the period ends on the 14th.
    EXPECT_EQ(FramesUntilShown(), 14);
    EXPECT_EQ(text->text, "40");
}

TEST_F(FPSShowerScene, TheSettingHidesTheTextAndIsKeptInThePreferences) {
    Start();
    driver->StepFrames(1);
    // No key yet: a new player sees no frame rate.
    EXPECT_FALSE(shower->IsShown());
    EXPECT_FALSE(text->gameObject().activeSelf());

    shower->SetShown(true);
    EXPECT_TRUE(text->gameObject().activeSelf());
    EXPECT_EQ(platform::Preferences(folder.Path()).GetInt(FPSShower::kShowFpsKey, -1), 1);
    // It kept measuring while hidden.
    driver->StepFrames(60);
    EXPECT_EQ(text->text, "60");

    shower->SetShown(false);
    EXPECT_FALSE(text->gameObject().activeSelf());
    EXPECT_EQ(platform::Preferences(folder.Path()).GetInt(FPSShower::kShowFpsKey, -1), 0);
}

TEST_F(FPSShowerScene, ASceneBuiltLaterReadsTheStoredSetting) {
    preferences->SetInt(FPSShower::kShowFpsKey, 1);
    Start();
    driver->StepFrames(1);
    EXPECT_TRUE(shower->IsShown());
    EXPECT_TRUE(text->gameObject().activeSelf());
}

}  // namespace
