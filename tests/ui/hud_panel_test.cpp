// The HUD's upgrade block with the real panels, driven by taps: opening and
// closing through the tabs, buying through a row's button, a steady frame
// with the panel open, and the managers missing.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/alloc_counter.h"
#include "panel_fixture.h"
#include "platform/animation/animator.h"

namespace {

using panel_test::Catalogue;
using panel_test::PanelTest;

class HudPanel : public PanelTest {
protected:
    void StartHud(std::shared_ptr<const UpgradeCatalogue> catalogue = nullptr) {
        Start(std::move(catalogue));
        hud().SetupGameUI();
        game.StepFrames(1);
    }
    // A tap, then the 0.3 s slide and a few frames to rest.
    void TapAndSettle(std::string_view button) {
        TapButton(button);
        game.StepFrames(24);
    }
    int RefreshesPerCurrencyChange() {
        const int before = hud().upgradesRefreshes();
        game.game().AddCurrency(CurrencyType::Exp, 0.0);
        return hud().upgradesRefreshes() - before;
    }
};

TEST_F(HudPanel, TabTapsOpenSwitchAndCloseWithOneCurrencyListenerWhileOpen) {
    StartHud();
    EXPECT_FALSE(hud().isUpgradesOpen());
    EXPECT_TRUE(RowsUnderHolder().empty());
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        TapAndSettle("ChapterTab_Combat");
        EXPECT_TRUE(hud().isUpgradesOpen());
        EXPECT_TRUE(hud().upgradesBlockAnimator->GetBool("IsOpen"));
        EXPECT_EQ(RefreshesPerCurrencyChange(), 1);
        EXPECT_EQ(RowsUnderHolder().front(), "UpgradeRow_Damage");

        TapAndSettle("ChapterTab_Defense");
        EXPECT_TRUE(hud().isUpgradesOpen()) << "a chapter change leaves it open";
        EXPECT_EQ(RefreshesPerCurrencyChange(), 1);
        EXPECT_EQ(RowsUnderHolder(),
                  (std::vector<std::string>{"UpgradeRow_Health", "UpgradeRow_HealthRegeneration"}))
            << "never two chapters' rows";

        TapAndSettle("ChapterTab_Defense");
        EXPECT_FALSE(hud().isUpgradesOpen());
        EXPECT_FALSE(hud().upgradesBlockAnimator->GetBool("IsOpen"));
        EXPECT_EQ(RefreshesPerCurrencyChange(), 0);
    }
}

TEST_F(HudPanel, ASecondSetUpDoesNotDoubleTheListeners) {
    StartHud();
    hud().SetupGameUI();
    game.StepFrames(1);
    TapAndSettle("ChapterTab_Combat");
    EXPECT_TRUE(hud().isUpgradesOpen()) << "one toggle per tap, not two";
    EXPECT_EQ(RefreshesPerCurrencyChange(), 1);
}

// The purchase pays the unrounded cost; the row and its button follow at once.
TEST_F(HudPanel, BuyingThroughTheRowPaysTheCostAndRefreshesTheRow) {
    StartHud(Catalogue({{.type = UpgradeType::Damage, .cost = 10.4f}}));
    SetAmount(CurrencyType::Exp, 10.0);
    TapAndSettle("ChapterTab_Combat");
    ASSERT_TRUE(Row(UpgradeType::Damage)->isEnabled());
    TapButton("UpgradeButton_Damage");
    EXPECT_EQ(UpgradesManager::GetUpgradeEntity(UpgradeType::Damage, *game.core().levelUpgradesData)
                  ->upgradeLevel,
              2);
    EXPECT_NEAR(game.game().GetCurrencyAmount(CurrencyType::Exp), -0.4, 1e-6);
    EXPECT_FALSE(Row(UpgradeType::Damage)->isEnabled());
    // A second tap on the disabled button buys nothing.
    TapButton("UpgradeButton_Damage");
    EXPECT_NEAR(game.game().GetCurrencyAmount(CurrencyType::Exp), -0.4, 1e-6);
}

TEST_F(HudPanel, EarningEnablesARowWhileThePanelIsOpen) {
    StartHud(Catalogue({{.type = UpgradeType::Damage, .cost = 5.0f}}));
    SetAmount(CurrencyType::Exp, 0.0);
    TapAndSettle("ChapterTab_Combat");
    EXPECT_FALSE(Row(UpgradeType::Damage)->isEnabled());
    game.game().AddCurrency(CurrencyType::Exp, 5.0);
    EXPECT_TRUE(Row(UpgradeType::Damage)->isEnabled());
}

// Texts are written only when they change: refreshes that change no number
// (and one that only flips the button) allocate nothing.
TEST_F(HudPanel, ASteadyFrameWithThePanelOpenMakesNoHeapAllocation) {
    // Texts too long for a string's inline buffer, so a rewrite would show.
    StartHud(Catalogue({{.type = UpgradeType::Damage,
                         .cost = 123456.5f,
                         .value = 12.5f,
                         .valueFormat = "{0} damage for every bolt thrown"},
                        {.type = UpgradeType::AttackSpeed,
                         .cost = 2.0f,
                         .value = 1.25f,
                         .valueFormat = "{0:F2} bolts every second"}}));
    TapAndSettle("ChapterTab_Combat");
    ASSERT_TRUE(hud().isUpgradesOpen());
    // Past the start-up's one-off work (the ad service loads its first ad)
    // and one round of the loop below, which fills the routine frame pool
    // to its high-water mark (a punch routine and a gated one at once).
    const auto flipExperience = [&] {
        for (int frame = 0; frame < 60; ++frame) {
            game.game().AddCurrency(CurrencyType::Exp, frame % 2 == 0 ? 1e6 : -1e6);
            game.StepFrames(1);
        }
    };
    game.StepFrames(180);
    flipExperience();
    const std::uint64_t before = alloc_counter::AllocationCount();
    flipExperience();
    EXPECT_EQ(alloc_counter::AllocationCount() - before, 0u);
}

TEST_F(HudPanel, MissingManagersGiveAnErrorLineNotACrash) {
    Start();
    scene().Destroy(chapters().gameObject());
    scene().Destroy(list().gameObject());
    game.StepFrames(1);
    ASSERT_EQ(UpgradesChaptersUIManager::instance, nullptr);
    ASSERT_EQ(UpgradesUIManager::instance, nullptr);
    hud().SetupGameUI();
    EXPECT_TRUE(game.log.Contains(platform::LogLevel::Error,
                                  "There is no chapter tab manager; the HUD has no upgrade tabs"));
    hud().ChangeUpgradesOpening();
    game.game().AddCurrency(CurrencyType::Exp, 1.0);
    game.game().AddCurrency(CurrencyType::Exp, 1.0);
    EXPECT_TRUE(
        game.log.Contains(platform::LogLevel::Error, "There is no upgrade list to refresh"));
    game.game().AddCurrency(CurrencyType::Exp, 100.0);
    game.upgrades().MakeUpgrade(UpgradeType::Damage, false);
    EXPECT_TRUE(game.log.Contains(platform::LogLevel::Error,
                                  "There is no upgrade list to refresh after buying [Damage]"));
    EXPECT_EQ(UpgradesManager::GetUpgradeEntity(UpgradeType::Damage, *game.core().levelUpgradesData)
                  ->upgradeLevel,
              2)
        << "the purchase itself is made";
}

// The authored layout: the longest chapter's rows stand one under another
// inside the open panel, on screen, with their buttons clear of each other.
TEST_F(HudPanel, TheLongestChapterFitsTheOpenPanel) {
    StartHud();
    std::size_t most = 0;
    UpgradeChapterType longest = UpgradeChapterType::Combat;
    for (const UpgradesChapterSO& chapter : game.upgrades().UpgradesChapters()) {
        const std::size_t count =
            game.upgrades().GetUpgradesDataByChapterType(chapter.upgradeChapterType).size();
        if (count > most) {
            most = count;
            longest = chapter.upgradeChapterType;
        }
    }
    TapAndSettle("ChapterTab_" + ToString(longest));
    ASSERT_EQ(list().upgradeItems.size(), most);
    const platform::UiRect holder = rowsHolder().GetComponent<platform::UiElement>()->CanvasRect();
    float previousBottom = holder.position.y;
    for (const platform::Ref<UpgradeItem>& row : list().upgradeItems) {
        SCOPED_TRACE(row->gameObject().name());
        const platform::UiRect rect =
            row->gameObject().GetComponent<platform::UiElement>()->CanvasRect();
        EXPECT_GE(rect.position.y, previousBottom);
        EXPECT_LE(rect.Max().y, holder.Max().y + 1e-3f);
        EXPECT_LE(rect.Max().y, 1920.0f);
        EXPECT_GE(rect.position.x, holder.position.x - 1e-3f);
        EXPECT_LE(rect.Max().x, holder.Max().x + 1e-3f);
        previousBottom = rect.Max().y;
    }
    // The tabs stay on screen above the rows.
    for (const platform::Ref<UpgradesChapterItem>& tab : chapters().chapterItems()) {
        const platform::UiRect rect =
            tab->gameObject().GetComponent<platform::UiElement>()->CanvasRect();
        EXPECT_LE(rect.Max().y, holder.position.y);
        EXPECT_GE(rect.position.x, 0.0f);
        EXPECT_LE(rect.Max().x, 1080.0f);
    }
}

// The panel managers sit on objects that are never switched off, and a
// destroyed manager's tabs and rows no longer reach it.
TEST_F(HudPanel, TheManagersLiveUnderManagersUi) {
    Start();
    EXPECT_EQ(chapters().gameObject().transform().parent()->gameObject().name(), "UI");
    EXPECT_EQ(scene().FindObject("Managers")->FindChild("UI/UpgradesUIManager"),
              &list().gameObject());
}

}  // namespace
