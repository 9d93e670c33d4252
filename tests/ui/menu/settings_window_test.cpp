// The settings window: opened by the menu's settings button, closed by its
// own, and its "Show frame rate" toggle, kept in the preferences file.

#include <gtest/gtest.h>

#include <memory>

#include "effects/fps_shower.h"
#include "platform/io/preferences.h"
#include "platform/ui/ui_find.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "ui/menu/menu_fixture.h"

namespace {

using menu_test::MenuGame;

bool Shown(const MenuGame& game, const char* name) {
    const platform::UiElement* element = platform::FindElement(game.scene(), name);
    return element != nullptr && element->gameObject().activeInHierarchy();
}

std::string ToggleText(const MenuGame& game) {
    return platform::FindUi<platform::UiText>(game.scene(), "FrameRateToggleText")->text;
}

platform::UiAlignment ToggleTextAlignment(const MenuGame& game) {
    return platform::FindUi<platform::UiText>(game.scene(), "FrameRateToggleText")->alignment;
}

TEST(SettingsWindow, OpensFromTheMenuAndCloses) {
    MenuGame game;
    game.StartMenu();
    EXPECT_FALSE(Shown(game, "SettingsWindow"));
    game.Tap("SettingsButton");
    EXPECT_TRUE(Shown(game, "SettingsWindow"));
    game.Tap("SettingsCloseButton");
    EXPECT_FALSE(Shown(game, "SettingsWindow"));
    game.Tap("SettingsButton");
    EXPECT_TRUE(Shown(game, "SettingsWindow"));
}

TEST(SettingsWindow, BlocksThePointerForTheMenuUnderIt) {
    MenuGame game;
    game.StartMenu();
    game.Tap("SettingsButton");
    game.Tap("PlayButton");
    EXPECT_FALSE(game.game().isLevel);
    game.Tap("SettingsCloseButton");
    game.Tap("PlayButton");
    EXPECT_TRUE(game.game().isLevel);
}

TEST(SettingsWindow, TheFrameRateToggleShowsAndHidesTheDisplayAndStoresTheChoice) {
    MenuGame game;
    game.StartMenu();
    EXPECT_FALSE(Shown(game, "FpsText"));
    EXPECT_EQ(ToggleText(game), "Off");
    // The word stays clear of the knob: off, the knob is at the left end.
    EXPECT_EQ(ToggleTextAlignment(game), platform::UiAlignment::MiddleRight);

    game.Tap("SettingsButton");
    game.Tap("FrameRateToggle");
    EXPECT_TRUE(Shown(game, "FpsText"));
    EXPECT_EQ(ToggleText(game), "On");
    EXPECT_EQ(ToggleTextAlignment(game), platform::UiAlignment::MiddleLeft);
    EXPECT_EQ(platform::FindUi<platform::UiImage>(game.scene(), "FrameRateToggle")->sprite,
              "toggle_on");
    EXPECT_EQ(platform::Preferences(game.folder.Path()).GetInt(FPSShower::kShowFpsKey), 1);
    // The display measures: after a second of play it shows a rate.
    game.StepFrames(70);
    EXPECT_FALSE(platform::FindUi<platform::UiText>(game.scene(), "FpsText")->text.empty());

    // A rebuilt scene (leaving a run) keeps the choice.
    game.Reload();
    game.StepFrames(1);
    EXPECT_TRUE(Shown(game, "FpsText"));
    EXPECT_EQ(ToggleText(game), "On");

    // So does a restart, which reads the preferences file anew.
    game.driver.reset();
    game.engine.reset();
    game.context.preferences = std::make_shared<platform::Preferences>(game.folder.Path());
    game.StartMenu();
    EXPECT_TRUE(Shown(game, "FpsText"));
    EXPECT_EQ(ToggleText(game), "On");

    game.Tap("SettingsButton");
    game.Tap("FrameRateToggle");
    EXPECT_FALSE(Shown(game, "FpsText"));
    EXPECT_EQ(ToggleText(game), "Off");
    EXPECT_EQ(platform::FindUi<platform::UiImage>(game.scene(), "FrameRateToggle")->sprite,
              "toggle_off");
    EXPECT_EQ(platform::Preferences(game.folder.Path()).GetInt(FPSShower::kShowFpsKey, 1), 0);
}

}  // namespace
