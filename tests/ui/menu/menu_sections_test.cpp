// The sections area: one section at a time, rebuilt on each opening, its
// subscriptions dropped with it; the main section's play button, texts and
// camera size.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "effects/camera_controller.h"
#include "game/currency_type.h"
#include "game/levels_controller.h"
#include "platform/camera/camera_rig.h"
#include "platform/log/log_level.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_find.h"
#include "platform/ui/ui_text.h"
#include "ui/menu/main_menu_section.h"
#include "ui/menu/menu_fixture.h"

namespace {

using menu_test::MenuGame;

// Dereferences the current section unchecked, so call it only where one is known to be open; tests
// that may have none assert on Section() first.
MenuSectionType ShownType(const MenuGame& game) {
    return game.Section()->menuSectionData.menuSectionType;
}

// Reads the size the camera rig really holds, so the tests compare the applied result with their
// own calculation.
float CameraSize() {
    return LevelsController::instance->cameraController->cameraRig->Lens().orthographicSize;
}

// Each round opens and leaves the section once. If leaving kept the subscription, the purchase in
// the third round would raise the update count by 3 instead of 1.
TEST(MenuSections, SwitchingBackAndForthKeepsOneSectionAndOnePurchaseListener) {
    MenuGame game;
    game.StartMenu();
    UpgradesManager& upgrades = game.upgrades();
    game.game().AddCurrency(CurrencyType::Gold, 1e6);
    const UpgradeType type = game.context.assets.upgradeCatalogue->upgrades.front().upgradeType;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        game.Tap("MenuTab_PermanentUpgrades");
        EXPECT_EQ(game.SectionsShown(), 1);
        EXPECT_EQ(ShownType(game), MenuSectionType::PermanentUpgrades);
        EXPECT_NE(game.scene().FindObject("PermanentUpgradesSection"), nullptr);
        // One listener: a purchase restyles the tabs once.
        int updates = MenuUIController::instance->itemsUpdates();
        upgrades.MakeUpgrade(type, true);
        EXPECT_EQ(MenuUIController::instance->itemsUpdates(), updates + 1);

        game.Tap("MenuTab_Main");
        EXPECT_EQ(game.SectionsShown(), 1);
        EXPECT_EQ(ShownType(game), MenuSectionType::Main);
        // Looks the object up by name in the whole scene, which also catches a section that is no
        // longer current but was left somewhere outside the holder.
        EXPECT_EQ(game.scene().FindObject("PermanentUpgradesSection"), nullptr);
        EXPECT_FALSE(upgrades.upgradeMade.HasListeners());
        // Read again after the tap, because pressing a tab refreshes the tabs and raises the count
        // by itself.
        updates = MenuUIController::instance->itemsUpdates();
        upgrades.MakeUpgrade(type, true);
        EXPECT_EQ(MenuUIController::instance->itemsUpdates(), updates);
    }
}

TEST(MenuSections, PressingTheShownSectionsTabRebuildsNothing) {
    MenuGame game;
    game.StartMenu();
    MenuSection* shown = game.Section();
    // Remembered alongside the section, so that a rebuild of the contents inside an unchanged
    // section object would be noticed too.
    const platform::UiText* level =
        platform::FindUi<platform::UiText>(game.scene(), "MainLevelText");
    const int updates = MenuUIController::instance->itemsUpdates();
    game.Tap("MenuTab_Main");
    EXPECT_EQ(game.Section(), shown);
    EXPECT_EQ(platform::FindUi<platform::UiText>(game.scene(), "MainLevelText"), level);
    EXPECT_EQ(game.SectionsShown(), 1);
    // The looks and the badge are still refreshed.
    EXPECT_EQ(MenuUIController::instance->itemsUpdates(), updates + 1);
}

TEST(MenuSections, AnEmptyTemplateListShowsNoSectionAndSaysSo) {
    MenuGame game;
    game.Start();
    // Cleared between Start and the first frame, since that frame opens the main section; after
    // StartMenu it would already be on screen.
    MenuSectionsController::instance->menuSectionsPrefabs.clear();
    game.StepFrames(1);
    EXPECT_TRUE(
        game.log.Contains(platform::LogLevel::Error, "Menu sections prefabs list is empty"));
    EXPECT_EQ(game.Section(), nullptr);
    EXPECT_EQ(game.SectionsShown(), 0);
    // The tab still responds with no templates at all; the press must simply leave no section
    // current.
    game.Tap("MenuTab_PermanentUpgrades");
    EXPECT_EQ(game.Section(), nullptr);
}

TEST(MenuSections, AMissingTemplateClosesTheShownSectionAndLeavesNoneCurrent) {
    MenuGame game;
    game.Start();
    auto& prefabs = MenuSectionsController::instance->menuSectionsPrefabs;
    // Just this one template is removed, so the main section still opens in the first frame and
    // there is something to close.
    std::erase_if(prefabs, [](const MenuSectionPrefab& prefab) {
        return prefab.menuSectionData.menuSectionType == MenuSectionType::PermanentUpgrades;
    });
    game.StepFrames(1);
    ASSERT_NE(game.Section(), nullptr);
    game.Tap("MenuTab_PermanentUpgrades");
    EXPECT_EQ(game.Section(), nullptr);
    EXPECT_EQ(game.SectionsShown(), 0);
    // The error for an empty list contains the word "prefabs". Here the list still has entries, so
    // that message must not appear.
    EXPECT_FALSE(game.log.ContainsFragment(platform::LogLevel::Error, "prefabs"));
    // Another tab brings a section back.
    game.Tap("MenuTab_Main");
    ASSERT_NE(game.Section(), nullptr);
    EXPECT_EQ(ShownType(game), MenuSectionType::Main);
    EXPECT_EQ(game.SectionsShown(), 1);
}

TEST(MainMenuSection, ShowsTheChapterAndTheLevelRecord) {
    MenuGame game;
    game.Start();
    // Set before the first frame, when the section writes its texts. Four digits also show that
    // the number is printed without a thousands separator.
    game.core().maxLevel = 1234;
    game.StepFrames(1);
    platform::Scene& scene = game.scene();
    EXPECT_EQ(platform::FindUi<platform::UiText>(scene, "MainChapterLabelText")->text, "Chapter 1");
    EXPECT_EQ(platform::FindUi<platform::UiText>(scene, "MainChapterNameText")->text,
              "Ancient Ruins");
    EXPECT_EQ(platform::FindUi<platform::UiText>(scene, "MainLevelText")->text, "1234");
}

TEST(MainMenuSection, FramesTheLargerRangeAfterAPermanentAttackRangePurchase) {
    MenuGame game;
    game.StartMenu();
    const float modifier = game.context.assets.gameProperties->cameraOrthoSizeModifier;
    // A lambda rather than a stored value, so each call sees the permanent level reached by then.
    const auto range = [&game] {
        return game.upgrades().GetUpgradeValue(UpgradeType::AttackRange,
                                               UpgradeValueType::UpgradeValue, true, 0);
    };
    const float before = range();
    EXPECT_FLOAT_EQ(CameraSize(), modifier * before);

    game.game().AddCurrency(CurrencyType::Gold, 1e6);
    game.Tap("MenuTab_PermanentUpgrades");
    game.upgrades().MakeUpgrade(UpgradeType::AttackRange, true);
    // Guards the checks below: if the purchase did not enlarge the range, a camera that was never
    // updated would pass them.
    ASSERT_GT(range(), before);
    game.Tap("MenuTab_Main");
    EXPECT_FLOAT_EQ(CameraSize(), modifier * range());
    // Further frames show that the size stays put and is not pulled back by later camera updates.
    game.StepFrames(30);
    EXPECT_FLOAT_EQ(CameraSize(), modifier * range());
}

TEST(MainMenuSection, PlayStartsTheRunOnceEvenWhenPressedTwiceInOneFrame) {
    MenuGame game;
    game.StartMenu();
    int starts = 0;
    // The subscription is held for the whole test so that counting continues. It is declared after
    // starts, which its lambda captures by reference, and so is destroyed first.
    const platform::Subscription counted =
        platform::Subscribe(game.game().gameStarted, [&starts] { ++starts; });
    // The first click hides the menu, so the second tap finds no button.
    game.QueueTap("PlayButton");
    // Both taps have to be queued before the frame runs: QueueTap asserts that the button is
    // visible, which would fail once the first click had hidden the menu.
    game.QueueTap("PlayButton");
    game.StepFrames(1);
    EXPECT_TRUE(game.game().isLevel);
    EXPECT_EQ(starts, 1);
    // A click that still reaches the button during the run is refused.
    platform::FindButton(game.scene(), "PlayButton")->onClick.Invoke();
    // Invoke bypasses the pointer hit test, so the handler runs although the button is hidden. The
    // count has to stay at 1, with a warning logged instead of a second start.
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(game.log.ContainsFragment(platform::LogLevel::Warning, "already in progress"));
}

}  // namespace
