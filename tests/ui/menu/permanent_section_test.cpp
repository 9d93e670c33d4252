// The permanent-upgrades section: its chapter tabs select the first chapter
// at once and never clear, its rows sell that chapter's permanent upgrades
// for gold, and everything it built goes when another section opens.

#include <gtest/gtest.h>

#include <string>

#include "game/currency_type.h"
#include "progression/upgrade_type.h"
#include "progression/upgrades_manager.h"
#include "ui/menu/menu_fixture.h"
#include "ui/upgrade_item.h"
#include "ui/upgrades_chapters_ui_manager.h"
#include "ui/upgrades_ui_manager.h"

namespace {

using menu_test::MenuGame;

// Every test begins with the section open and plenty of gold. The framework constructs a new
// fixture per test, so purchases and chapter choices do not carry over.
class PermanentSection : public testing::Test {
protected:
    void SetUp() override {
        game.StartMenu();
        // Added before the section opens, so its rows are built against a balance that can pay for
        // them.
        game.game().AddCurrency(CurrencyType::Gold, 1e6);
        game.Tap("MenuTab_PermanentUpgrades");
    }

    const UpgradeCatalogue& catalogue() const { return *game.context.assets.upgradeCatalogue; }
    UpgradeChapterType chapter(std::size_t index) const {
        // at() throws when the index is out of range, so tests that use chapter(1) need a
        // catalogue with at least two chapters.
        return catalogue().chapters.at(index).upgradeChapterType;
    }
    // The chapter of every live row, failing the test on a row that sells a
    // level upgrade.
    std::vector<UpgradeChapterType> rowChapters() const {
        std::vector<UpgradeChapterType> chapters;
        for (const platform::Ref<UpgradeItem>& row : UpgradesUIManager::instance->upgradeItems) {
            if (!row) continue;
            // EXPECT rather than ASSERT, because a fatal assertion returns without a value and
            // would not compile in a function that returns a vector.
            EXPECT_TRUE(row->IsPermanent()) << ToString(row->upgradeSo.upgradeType);
            chapters.push_back(row->upgradeSo.upgradeChapterType);
        }
        return chapters;
    }

    MenuGame game;
};

TEST_F(PermanentSection, OpensOnTheFirstChapterWithItsPermanentRows) {
    ASSERT_EQ(UpgradesChaptersUIManager::instance->SelectedChapter(), chapter(0));
    const std::vector<UpgradeChapterType> rows = rowChapters();
    // Without this, the loop below would pass on an empty list.
    ASSERT_FALSE(rows.empty());
    for (UpgradeChapterType row : rows) EXPECT_EQ(row, chapter(0));
}

TEST_F(PermanentSection, ARowClickPaysGoldForOnePermanentLevel) {
    const UpgradeItem& row = *UpgradesUIManager::instance->upgradeItems.front();
    // Copied out of the row, so the later lookups do not depend on the row surviving its own
    // purchase.
    const UpgradeType type = row.upgradeSo.upgradeType;
    // Read before the click, since the purchase raises the level and the next level may have a
    // different cost.
    const float cost =
        game.upgrades().GetUpgradeValue(type, UpgradeValueType::UpgradeCostPermanent, true, 0);
    // Keeps the number rather than the entity pointer, whose level changes with the purchase.
    const int level =
        UpgradesManager::GetUpgradeEntity(type, game.core().permanentUpgradesData)->upgradeLevel;
    const double gold = game.game().GetCurrencyAmount(CurrencyType::Gold);
    const double exp = game.game().GetCurrencyAmount(CurrencyType::Exp);

    game.Tap("UpgradeButton_" + ToString(type));

    EXPECT_EQ(
        UpgradesManager::GetUpgradeEntity(type, game.core().permanentUpgradesData)->upgradeLevel,
        level + 1);
    EXPECT_DOUBLE_EQ(game.game().GetCurrencyAmount(CurrencyType::Gold),
                     gold - static_cast<double>(cost));
    // Exact equality is right here: a permanent purchase must leave the Exp balance untouched.
    EXPECT_EQ(game.game().GetCurrencyAmount(CurrencyType::Exp), exp);
}

TEST_F(PermanentSection, TabsSwitchChaptersButTheSelectedTabNeverClears) {
    // In the HUD a second tap on the selected chapter closes the panel; here the same tap must
    // leave the selection alone.
    game.Tap("ChapterTab_" + ToString(chapter(0)));
    EXPECT_EQ(UpgradesChaptersUIManager::instance->SelectedChapter(), chapter(0));

    game.Tap("ChapterTab_" + ToString(chapter(1)));
    EXPECT_EQ(UpgradesChaptersUIManager::instance->SelectedChapter(), chapter(1));
    const std::vector<UpgradeChapterType> rows = rowChapters();
    ASSERT_FALSE(rows.empty());
    for (UpgradeChapterType row : rows) EXPECT_EQ(row, chapter(1));
}

TEST_F(PermanentSection, OpeningAnotherSectionTakesItsTabsRowsAndListenersAway) {
    game.Tap("MenuTab_Main");
    // The chapter and row managers outlive the section, so they can still be asked and must report
    // nothing selected and nothing listed.
    EXPECT_FALSE(UpgradesChaptersUIManager::instance->SelectedChapter().has_value());
    EXPECT_TRUE(rowChapters().empty());
    EXPECT_FALSE(UpgradesChaptersUIManager::instance->chapterChanged.HasListeners());
    EXPECT_FALSE(game.upgrades().upgradeMade.HasListeners());

    // Back again: one listener, so a chapter change builds the rows once.
    game.Tap("MenuTab_PermanentUpgrades");
    // Reopening selects the first chapter again, so this tap is a real change and triggers a build
    // of the rows.
    game.Tap("ChapterTab_" + ToString(chapter(1)));
    for (UpgradeChapterType row : rowChapters()) EXPECT_EQ(row, chapter(1));
    // The loop above would accept duplicate rows, or none at all; comparing the count with the
    // chapter's number of upgrades rules out both.
    EXPECT_EQ(UpgradesUIManager::instance->upgradeItems.size(),
              game.upgrades().GetUpgradesDataByChapterType(chapter(1)).size());
}

}  // namespace
