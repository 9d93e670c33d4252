// The menu's tab bar: tabs from the authored list, their looks, the locked
// tab, and when the permanent-upgrades badge is recomputed.

#include <gtest/gtest.h>

#include <memory>

#include "game/currency_type.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "progression/shown_price.h"
#include "ui/menu/menu_fixture.h"
#include "ui/menu/menu_section_item.h"

namespace {

using menu_test::MenuGame;

// The cheapest gold cost the badge compares with, unrounded.
double CheapestBadgeCost(const UpgradesManager& upgrades, const UpgradeCatalogue& catalogue) {
    // Larger than any finite float, so the first cost replaces it. An empty catalogue would return
    // this value unchanged.
    double cheapest = 1e300;
    for (const UpgradeSO& upgrade : catalogue.upgrades) {
        // The template argument is spelled out because the cost is a float and the running minimum
        // a double. With the permanent flag set, UpgradeCost yields the UpgradeCostPermanent
        // value, which the last test in this file depends on.
        cheapest = std::min<double>(
            cheapest,
            upgrades.GetUpgradeValue(upgrade.upgradeType, UpgradeValueType::UpgradeCost, true, 0));
    }
    return cheapest;
}

// Adds the difference, since the change goes through AddCurrency: holding 30, a target of 100 adds
// 70 and a target of 0 adds -30.
void SetGold(GameManager& game, double amount) {
    game.AddCurrency(CurrencyType::Gold, amount - game.GetCurrencyAmount(CurrencyType::Gold));
}

TEST(MenuTabs, OneTabPerAuthoredEntryInOrderWithTheMainTabSelected) {
    MenuGame game;
    game.StartMenu();
    const auto& items = MenuUIController::instance->menuSectionItems();
    const auto& authored = *game.context.assets.menuSectionsData;
    // Fatal on mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(items.size(), authored.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuSectionItem& item = *items[i];
        const MenuSectionType type = authored[i].menuSectionType;
        SCOPED_TRACE(ToString(type));
        EXPECT_EQ(item.gameObject().name(), "MenuTab_" + ToString(type));
        EXPECT_EQ(item.menuSectionSo.menuSectionType, type);
        EXPECT_EQ(item.bgImage->sprite,
                  type == MenuSectionType::Main ? "menu_tab_active" : "menu_tab_inactive");
        // The locked tab is left out because its icon object is switched off in favour of the
        // padlock.
        if (type != MenuSectionType::Locked) {
            EXPECT_EQ(item.iconImage->sprite, authored[i].iconSprite);
        }
    }
    ASSERT_NE(game.Section(), nullptr);
    EXPECT_EQ(game.Section()->menuSectionData.menuSectionType, MenuSectionType::Main);
}

TEST(MenuTabs, APressedTabIsSelectedAndTheOthersAreNot) {
    MenuGame game;
    game.StartMenu();
    game.Tap("MenuTab_PermanentUpgrades");
    // Goes through the whole bar, so a main tab left highlighted after the switch is caught as
    // well.
    for (const auto& item : MenuUIController::instance->menuSectionItems()) {
        const bool selected =
            item->menuSectionSo.menuSectionType == MenuSectionType::PermanentUpgrades;
        EXPECT_EQ(item->bgImage->sprite, selected ? "menu_tab_active" : "menu_tab_inactive")
            << item->gameObject().name();
    }
}

TEST(MenuTabs, ALockedTabShowsAPadlockInPlaceOfItsIconAndCannotBePressed) {
    MenuGame game;
    game.StartMenu();
    platform::GameObject* locked = game.scene().FindObject("MenuTab_Locked");
    ASSERT_NE(locked, nullptr);
    // activeSelf reads the object's own flag, so the result does not depend on whether a parent is
    // hidden.
    EXPECT_FALSE(locked->FindChild("MenuTabIcon")->activeSelf());
    EXPECT_FALSE(locked->GetComponent<platform::UiButton>()->IsInteractable());
    EXPECT_FALSE(locked->FindChild("Badge")->activeSelf());
    // The padlock takes the icon's place on the locked tab only.
    for (const auto& item : MenuUIController::instance->menuSectionItems()) {
        EXPECT_EQ(item->gameObject().FindChild("MenuTabLock")->activeSelf(),
                  item->menuSectionSo.menuSectionType == MenuSectionType::Locked)
            << item->gameObject().name();
    }

    MenuSection* shown = game.Section();
    const int updates = MenuUIController::instance->itemsUpdates();
    game.Tap("MenuTab_Locked");
    EXPECT_EQ(game.Section(), shown);
    // Even pressing the tab of the shown section raises this count by one, so an unchanged count
    // shows that the press never reached the menu's handler.
    EXPECT_EQ(MenuUIController::instance->itemsUpdates(), updates);
    EXPECT_EQ(locked->GetComponent<platform::UiImage>()->sprite, "menu_tab_inactive");
}

TEST(MenuBadge, ComputedAtSetUpFromTheGoldThen) {
    // Each case needs a new game, because the badge is worked out during the first frame and later
    // gold changes do not touch it.
    for (const bool affordable : {false, true}) {
        SCOPED_TRACE(affordable);
        MenuGame game;
        game.Start();
        const double cost =
            CheapestBadgeCost(game.upgrades(), *game.context.assets.upgradeCatalogue);
        // Covers both sides of the limit: with a cost of 50, a balance of 50 shows the badge and
        // 49.99 does not. The gold must be set before the frame that computes it.
        SetGold(game.game(), affordable ? cost : cost - 0.01);
        game.StepFrames(1);
        EXPECT_EQ(game.BadgeShown(), affordable);
    }
}

TEST(MenuBadge, OtherGoldChangesLeaveItUntilATabIsPressed) {
    MenuGame game;
    game.StartMenu();
    // The rest relies on the starting gold being too little for any upgrade.
    ASSERT_FALSE(game.BadgeShown());
    SetGold(game.game(), 1e6);
    game.StepFrames(3);
    EXPECT_FALSE(game.BadgeShown());
    // Pressing the tab of the shown section refreshes the looks and the badge.
    game.Tap("MenuTab_Main");
    EXPECT_TRUE(game.BadgeShown());
    // The opposite direction: the badge stays on with no gold at all until the next tab press
    // recomputes it.
    SetGold(game.game(), 0.0);
    game.StepFrames(3);
    EXPECT_TRUE(game.BadgeShown());
    game.Tap("MenuTab_PermanentUpgrades");
    EXPECT_FALSE(game.BadgeShown());
}

TEST(MenuBadge, APurchaseThatLeavesTooLittleGoldHidesIt) {
    MenuGame game;
    game.StartMenu();
    const UpgradeCatalogue& catalogue = *game.context.assets.upgradeCatalogue;
    // Exactly the cheapest cost: any purchase leaves less than any cost.
    SetGold(game.game(), CheapestBadgeCost(game.upgrades(), catalogue));
    // Setting the gold does not update the badge, so this press is what turns it on, besides
    // opening the section.
    game.Tap("MenuTab_PermanentUpgrades");
    ASSERT_TRUE(game.BadgeShown());
    // Taken after the tap, which adds an update of its own.
    const int updates = MenuUIController::instance->itemsUpdates();

    game.upgrades().MakeUpgrade(catalogue.upgrades.front().upgradeType, true);
    EXPECT_FALSE(game.BadgeShown());
    // The purchase refreshes the tabs without a tab press, and does so once.
    EXPECT_EQ(MenuUIController::instance->itemsUpdates(), updates + 1);
    // The purchase keeps the tab selected.
    EXPECT_EQ(game.scene()
                  .FindObject("MenuTab_PermanentUpgrades")
                  ->GetComponent<platform::UiImage>()
                  ->sprite,
              "menu_tab_active");
}

TEST(MenuBadge, ComparesTheUnroundedCostWhileTheRowsPriceIsRounded) {
    MenuGame game;
    // Every upgrade's gold cost a flat 99.6.
    auto catalogue = std::make_shared<UpgradeCatalogue>(*game.context.assets.upgradeCatalogue);
    // Edits a copy, so the catalogue that the context was given stays as it was.
    for (UpgradeSO& upgrade : catalogue->upgrades) {
        for (UpgradeValuePair& pair : upgrade.upgradeValuePairs) {
            // Other values, such as the effect and the level cost, keep what the catalogue had.
            if (pair.upgradeValueType != UpgradeValueType::UpgradeCostPermanent) continue;
            pair.balanceCalculationType = BalanceCalculationType::Arithmetic;
            pair.initialValue = 99.6f;
            // A zero rate makes the arithmetic progression add nothing, so the cost is 99.6 at
            // every level.
            pair.rates = {0.0f};
        }
    }
    // Swapped in before Start, so that the game is built with the altered catalogue.
    game.context.assets.upgradeCatalogue = catalogue;
    game.Start();
    const UpgradeType type = catalogue->upgrades.front().upgradeType;
    ASSERT_EQ(game.upgrades().GetUpgradeValue(type, UpgradeValueType::UpgradeCost, true, 0), 99.6f);
    ASSERT_EQ(ShownPrice(99.6f), 100);
    // Lies between the two prices: 99.7 covers the real cost of 99.6 but not the displayed 100, so
    // a badge that compared the rounded price would stay hidden.
    SetGold(game.game(), 99.7);
    game.StepFrames(1);
    EXPECT_TRUE(game.BadgeShown());
}

}  // namespace
