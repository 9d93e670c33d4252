// The UI manager in the real scene: which screen parts show when, and the
// currency bars (ExpText and GoldText in the HUD, OverallGoldText in the
// menu): their numbers, their punch and its gate.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/game_manager.h"
#include "platform/log/log_capture.h"
#include "screens_fixture.h"
#include "ui/ui_manager.h"

namespace {

using screens_test::ScreensTest;

class CurrencyBars : public ScreensTest {
protected:
    void SetUp() override { Start(); }
    platform::UiText& TextOf(std::string_view name) {
        return *platform::FindUi<platform::UiText>(scene(), name);
    }
    // How many punches the text starts over `frames` frames: each time its
    // scale leaves its rest.
    int PunchesOver(std::string_view name, int frames) {
        platform::GameObject& object = TextOf(name).gameObject();
        int punches = 0;
        bool resting = object.transform().LocalScale().x == 1.0f;
        for (int frame = 0; frame < frames; ++frame) {
            game.StepFrames(1);
            const bool now = object.transform().LocalScale().x == 1.0f;
            if (resting && !now) ++punches;
            resting = now;
        }
        return punches;
    }
    void Add(CurrencyType type, double amount) { game.game().AddCurrency(type, amount); }
};

TEST_F(CurrencyBars, TheLevelStartShowsExperienceResetToZeroAndPunchesItsBar) {
    Add(CurrencyType::Exp, 50.0);
    PunchesOver("ExpText", 60);
    ASSERT_EQ(Text("ExpText"), "50");
    game.game().StartLevel();
    EXPECT_EQ(Text("ExpText"), "0");
    EXPECT_EQ(PunchesOver("ExpText", 30), 1);
}

TEST_F(CurrencyBars, SpendingUpdatesEveryGoldTextWithoutAPunch) {
    Add(CurrencyType::Gold, 100.0);
    PunchesOver("GoldText", 60);
    Add(CurrencyType::Gold, -30.0);
    EXPECT_EQ(Text("GoldText"), "70");
    EXPECT_EQ(Text("OverallGoldText"), "70");
    EXPECT_EQ(PunchesOver("GoldText", 30), 0);
    EXPECT_EQ(PunchesOver("OverallGoldText", 1), 0);
}

TEST_F(CurrencyBars, TenCoinsInHalfASecondChangeTheNumberTenTimesAndPunchOnce) {
    game.game().StartLevel();
    PunchesOver("GoldText", 60);
    std::set<std::string> shown;
    int punches = 0;
    // One coin every third frame: ten in 0.5 s.
    for (int coin = 0; coin < 10; ++coin) {
        Add(CurrencyType::Gold, 1.0);
        shown.insert(Text("GoldText"));
        punches += PunchesOver("GoldText", 3);
    }
    EXPECT_EQ(shown.size(), 10u);
    EXPECT_EQ(punches, 1);
    // The gate opens 0.5 s after the punch began: the next coin punches again.
    Add(CurrencyType::Gold, 1.0);
    EXPECT_EQ(PunchesOver("GoldText", 30), 1);
}

TEST_F(CurrencyBars, ATextSwitchedOffItselfKeepsItsOldNumberUntilTheNextChange) {
    Add(CurrencyType::Gold, 5.0);
    TextOf("OverallGoldText").gameObject().SetActive(false);
    Add(CurrencyType::Gold, 20.0);
    EXPECT_EQ(Text("GoldText"), "25");
    TextOf("OverallGoldText").gameObject().SetActive(true);
    EXPECT_EQ(Text("OverallGoldText"), "5");
    Add(CurrencyType::Gold, 1.0);
    EXPECT_EQ(Text("OverallGoldText"), "26");
}

TEST_F(CurrencyBars, AHiddenPartsTextsStillFollowTheirCurrency) {
    // Only a text's own flag counts: the menu's gold is current when the
    // menu comes back, though the menu part was hidden during the run.
    game.game().StartLevel();
    ASSERT_FALSE(Shown("OverallGoldText"));
    Add(CurrencyType::Gold, 12.0);
    EXPECT_EQ(Text("OverallGoldText"), "12");
}

TEST_F(CurrencyBars, RefreshingAllBarsShowsTheAmountsAndNeverPunches) {
    PunchesOver("GoldText", 60);
    // Changed behind the event's back, as a save read in would.
    game.core().currencyEntities[1].value = 42.0;
    game.core().currencyEntities[0].value = 7.5;
    UIManager::instance->UpdateAllCurrencyBars();
    EXPECT_EQ(Text("GoldText"), "42");
    EXPECT_EQ(Text("OverallGoldText"), "42");
    EXPECT_EQ(Text("ExpText"), "7.50");
    EXPECT_EQ(PunchesOver("GoldText", 30), 0);
    EXPECT_EQ(PunchesOver("ExpText", 1), 0);
}

TEST_F(CurrencyBars, ACurrencyWithoutABarIsAnErrorLineAndNothingElse) {
    UIManager& ui = *UIManager::instance;
    std::erase_if(ui.currencyBars,
                  [](const CurrencyText& bar) { return bar.currencyType == CurrencyType::Exp; });
    const std::string before = Text("ExpText");
    Add(CurrencyType::Exp, 5.0);
    EXPECT_TRUE(game.log.Contains(platform::LogLevel::Error, "There is not currency [Exp]"));
    EXPECT_EQ(Text("ExpText"), before);
    EXPECT_EQ(PunchesOver("ExpText", 30), 0);
    EXPECT_EQ(ui.GetCurrencyBarByType(CurrencyType::Exp), nullptr);
    // The other bar goes on.
    Add(CurrencyType::Gold, 3.0);
    EXPECT_EQ(Text("GoldText"), "3");
}

class ScreenParts : public ScreensTest {};

TEST_F(ScreenParts, TheMenuShowsFirstTheLevelStartSwapsInTheGameAndTheDeathAddsTheWindow) {
    Start();
    EXPECT_TRUE(Shown("MenuPart"));
    EXPECT_TRUE(Shown("OverallGoldBar"));
    EXPECT_FALSE(Shown("GamePart"));
    EXPECT_FALSE(Shown("LosePart"));
    EXPECT_FALSE(Shown("AdScreen"));

    game.game().StartLevel();
    EXPECT_FALSE(Shown("MenuPart"));
    EXPECT_FALSE(Element("OverallGoldBar").gameObject().activeSelf());
    EXPECT_TRUE(Shown("GamePart"));
    EXPECT_FALSE(Shown("LosePart"));

    LevelsController& levels = *LevelsController::instance;
    levels.StartRoutine(levels.EndLevels());
    game.driver->StepGameSeconds(1.9);
    EXPECT_FALSE(Shown("LosePart")) << "the window waits 2 s after the death";
    game.driver->StepGameSeconds(0.2);
    EXPECT_TRUE(Shown("LosePart"));
    EXPECT_TRUE(Shown("GamePart")) << "the HUD stays under the window";
    EXPECT_FALSE(Shown("MenuPart"));
}

TEST_F(ScreenParts, MissingControllersAreErrorLinesNotACrash) {
    Start();
    UIManager& ui = *UIManager::instance;
    scene().Destroy(*scene().FindObject("GameUIController"));
    scene().Destroy(*scene().FindObject("EndGameWindowController"));
    ui.StartGame();
    ui.ShowLose();
    EXPECT_TRUE(game.log.ContainsFragment(platform::LogLevel::Error, "no HUD controller"));
    EXPECT_TRUE(
        game.log.ContainsFragment(platform::LogLevel::Error, "no end-of-run window controller"));
    EXPECT_TRUE(Shown("GamePart"));
    EXPECT_TRUE(Shown("LosePart"));
    // No scene has a win screen: hiding it is safe.
    ui.ShowWin();
}

}  // namespace
