// The upgrade rows: the shown price (rounded half to even, saturated, none
// for a cost that is not finite), the buy button's enabled flag, the value
// formats, rebuilding per chapter, and rows without an upgrade behind them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "common/case_name.h"
#include "panel_fixture.h"
#include "platform/ui/ui_image.h"

namespace {

using panel_test::Catalogue;
using panel_test::PanelTest;
using panel_test::TestUpgrade;

// One row of the price table: a permanent and level cost, the amount of currency held, and what
// the row must then show. Affordability is judged against the rounded price, not the raw cost, so
// a cost of 10.4 is enabled with exactly 10, while 11.5 shows 12 and stays disabled with 11.9.
struct PriceCase {
    const char* name;
    float cost;
    double amount;
    const char* priceText;
    bool enabled;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failures instead of the struct's raw bytes.
void PrintTo(const PriceCase& c, std::ostream* os) { *os << c.name; }

constexpr float kInf = std::numeric_limits<float>::infinity();

// Halves such as 10.5 and 11.5 are exact in a float, so these rows really test the tie. 2147483648
// is 2^31, one past the int maximum, so it shows 2147483647. The 1e30 row holds 2147483646, one
// less than that saturated price, and must be disabled. The last row rounds -2.5 to the even -2,
// which an empty purse covers.
const PriceCase kPriceCases[] = {
    {"HalfDownToEven_10_5_Shows10_AffordableWith10", 10.5f, 10.0, "10", true},
    {"HalfUpToEven_11_5_Shows12_NotWith11_9", 11.5f, 11.9, "12", false},
    {"HalfUpToEven_11_5_Shows12_AffordableWith12", 11.5f, 12.0, "12", true},
    {"Cost10_4_Shows10_AffordableWithExactly10", 10.4f, 10.0, "10", true},
    {"JustBelowThePrice_NotAffordable", 10.6f, 10.99, "11", false},
    {"At2Pow31_SaturatesAtTheIntMaximum", 2147483648.0f, 1e15, "2147483647", true},
    {"FarBeyondTheIntRange_Saturates_NotAffordable", 1e30f, 2147483646.0, "2147483647", false},
    {"Infinite_NoPrice_Disabled", kInf, 1e15, "-", false},
    {"NotANumber_NoPrice_Disabled", std::nanf(""), 1e15, "-", false},
    {"Negative_MinusSign", -2.5f, 0.0, "-2", true},
};

// PanelTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring a second Test base.
class RowPrice : public PanelTest, public testing::WithParamInterface<PriceCase> {};

// Both sides: the HUD's level rows pay experience, the menu's permanent rows gold.
TEST_P(RowPrice, ShowsTheRoundedPriceAndEnablesTheButtonByIt) {
    const PriceCase& c = GetParam();
    // MakeUpgrade gives the level and the permanent cost the same number, so one expected text
    // serves both passes of the loop.
    Start(Catalogue({{.type = UpgradeType::Damage, .cost = c.cost}}));
    for (const bool isPermanent : {false, true}) {
        SCOPED_TRACE(isPermanent ? "permanent" : "level");
        const CurrencyType currency = isPermanent ? CurrencyType::Gold : CurrencyType::Exp;
        // Both amounts are set before the rows are built. The other currency is emptied so that a
        // row which checked the wrong one would be disabled where the case expects it enabled.
        SetAmount(currency, c.amount);
        SetAmount(isPermanent ? CurrencyType::Exp : CurrencyType::Gold, 0.0);
        list().SetupUpgrades(rowsHolder(), UpgradeChapterType::Combat, isPermanent);
        // Looked up again in each pass, because SetupUpgrades destroys the rows of the pass
        // before.
        UpgradeItem* row = Row(UpgradeType::Damage);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->upgradePriceText->text, c.priceText);
        EXPECT_EQ(row->upgradeBtn->interactable, c.enabled);
        EXPECT_EQ(row->isEnabled(), c.enabled);
        EXPECT_EQ(row->upgradeCurrencyIcon->sprite, isPermanent ? "currency_gold" : "currency_exp");
    }
}

// GoogleTest wants unique suffixes of letters, digits and underscores, which is why the case names
// write 10.5 as 10_5.
INSTANTIATE_TEST_SUITE_P(Costs, RowPrice, testing::ValuesIn(kPriceCases), CaseName{});

struct FormatCase {
    const char* name;
    const char* format;
    float value;
    const char* text;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// The upgrade's value is the same at every level, so the expected text depends on the format and
// the number alone.
class RowValue : public PanelTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(RowValue, ShowsTheValueThroughTheUpgradesFormat) {
    const FormatCase& c = GetParam();
    Start(
        Catalogue({{.type = UpgradeType::AttackSpeed, .value = c.value, .valueFormat = c.format}}));
    list().SetupUpgrades(rowsHolder(), UpgradeChapterType::Combat, false);
    UpgradeItem* row = Row(UpgradeType::AttackSpeed);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->upgradeValueText->text, c.text);
    EXPECT_EQ(row->upgradeNameText->text, "Upgrade AttackSpeed");
    EXPECT_EQ(row->upgradeIcon->sprite, "icon_AttackSpeed");
    // The name and icon come from the upgrade, but the background comes from its chapter:
    // Catalogue names it "row_" plus the chapter type, and the upgrade's default chapter is
    // Combat.
    EXPECT_EQ(row->upgradeBg->sprite, "row_Combat");
}

// Fixed-point formats round halves away from zero, unlike prices: 2.5 through F0 gives 3, where a
// price would show 2, and 1.25 through F1 gives 1.3. Both values are exact in a float, so they are
// true ties.
INSTANTIATE_TEST_SUITE_P(Formats, RowValue,
                         testing::Values(FormatCase{"General", "{0}", 12.5f, "12.5"},
                                         FormatCase{"General_Whole", "{0}/s", 3.0f, "3/s"},
                                         FormatCase{"F0_HalfAwayFromZero", "{0:F0}", 2.5f, "3"},
                                         FormatCase{"F1", "x{0:F1}", 1.25f, "x1.3"},
                                         FormatCase{"F1_Padded", "{0:F1} m", 4.0f, "4.0 m"}),
                         CaseName{});

class Rows : public PanelTest {
protected:
    // Two upgrades each in Combat and Defense and none in ExperienceGain, whose chapter Catalogue
    // still adds. The tests below rely on this split.
    void StartWithChapters() {
        Start(Catalogue(
            {{.type = UpgradeType::Damage},
             {.type = UpgradeType::AttackSpeed},
             {.type = UpgradeType::Health, .chapter = UpgradeChapterType::Defense},
             {.type = UpgradeType::HealthRegeneration, .chapter = UpgradeChapterType::Defense}}));
    }
};

TEST_F(Rows, ARebuildDestroysTheOldRowsFirst) {
    StartWithChapters();
    list().SetupUpgrades(rowsHolder(), UpgradeChapterType::Combat, false);
    // A copy of the Ref, not a reference into upgradeItems, because the rebuild refills that list.
    // The copy turns false once its row is destroyed.
    const platform::Ref<UpgradeItem> combatRow = list().upgradeItems.front();
    EXPECT_EQ(RowsUnderHolder(),
              (std::vector<std::string>{"UpgradeRow_Damage", "UpgradeRow_AttackSpeed"}));
    EXPECT_NE(platform::FindButton(scene(), "UpgradeButton_Damage"), nullptr);

    list().SetupUpgrades(rowsHolder(), UpgradeChapterType::Defense, false);
    EXPECT_FALSE(combatRow) << "gone at once, not at the end of the frame";
    // RowsUnderHolder skips destroyed children, so this holds before any frame has run.
    EXPECT_EQ(RowsUnderHolder(),
              (std::vector<std::string>{"UpgradeRow_Health", "UpgradeRow_HealthRegeneration"}));
    ASSERT_EQ(list().upgradeItems.size(), 2u);
    for (const platform::Ref<UpgradeItem>& row : list().upgradeItems) {
        EXPECT_TRUE(row->gameObject().activeSelf()) << "shown with its numbers";
    }
    game.StepFrames(1);
    EXPECT_EQ(platform::FindButton(scene(), "UpgradeButton_Damage"), nullptr);
    EXPECT_NE(platform::FindButton(scene(), "UpgradeButton_HealthRegeneration"), nullptr);
}

TEST_F(Rows, AChapterWithoutUpgradesShowsAnEmptyList) {
    StartWithChapters();
    list().SetupUpgrades(rowsHolder(), UpgradeChapterType::Combat, false);
    // The Combat rows are built first so that the empty list proves the old rows were cleared, not
    // merely that none were ever made.
    list().SetupUpgrades(rowsHolder(), UpgradeChapterType::ExperienceGain, false);
    EXPECT_TRUE(list().upgradeItems.empty());
    EXPECT_TRUE(RowsUnderHolder().empty());
}

// The panels leave maxLevel to the menu's badge: an upgrade past it stays on sale.
TEST_F(Rows, AnUpgradePastItsMaxLevelStaysOnSale) {
    StartWithChapters();
    // The permanent data is changed because the row below is built as a permanent one. The cost is
    // flat, so the price is still 1 at level 7 and 5 gold covers it; only a check of maxLevel
    // could disable the row.
    UpgradesManager::GetUpgradeEntity(UpgradeType::Damage, game.core().permanentUpgradesData)
        ->upgradeLevel = 7;  // maxLevel is 1
    SetAmount(CurrencyType::Gold, 5.0);
    list().SetupUpgrades(rowsHolder(), UpgradeChapterType::Combat, true);
    EXPECT_TRUE(Row(UpgradeType::Damage)->isEnabled());
}

// A row whose upgrade the catalogue does not know would read the error value
// -1 as its price, which anyone affords.
TEST_F(Rows, ARowOfAnUnknownUpgradeIsDisabled) {
    StartWithChapters();
    list().SetupUpgrades(rowsHolder(), UpgradeChapterType::Combat, false);
    UpgradeItem* row = Row(UpgradeType::AttackSpeed);
    // The row is pointed at CriticalChance, which StartWithChapters leaves out of the catalogue,
    // while the row itself stays in the list that UpdateUpgrades goes through.
    row->Setup(panel_test::MakeUpgrade({.type = UpgradeType::CriticalChance}), "", "", false);
    // Experience, because the rows were built as level rows. With 1000 held, a lack of currency
    // cannot be what disables the button.
    SetAmount(CurrencyType::Exp, 1000.0);
    list().UpdateUpgrades();
    EXPECT_FALSE(row->upgradeBtn->interactable);
    EXPECT_EQ(row->upgradePriceText->text, "-");
    EXPECT_TRUE(Row(UpgradeType::Damage)->isEnabled()) << "the other rows are unaffected";
}

TEST_F(Rows, AMissingCurrencyIconIsAnErrorLine) {
    StartWithChapters();
    // With no icons listed, the lookup must return an empty name and log the miss.
    list().currencyIcons.clear();
    EXPECT_EQ(list().GetCurrencyIconByType(CurrencyType::Gold), "");
    EXPECT_TRUE(
        game.log.Contains(platform::LogLevel::Error, "There is no icon of currency [Gold]"));
}

TEST_F(Rows, TheAuthoredCatalogueFillsEveryRow) {
    // Without an argument Start keeps the authored catalogue. The checks take their counts from
    // that catalogue and ask only for non-empty fields, so rebalancing it does not break them.
    Start();
    for (const UpgradesChapterSO& chapter : game.upgrades().UpgradesChapters()) {
        list().SetupUpgrades(rowsHolder(), chapter.upgradeChapterType, true);
        EXPECT_EQ(list().upgradeItems.size(),
                  game.upgrades().GetUpgradesDataByChapterType(chapter.upgradeChapterType).size());
        for (const platform::Ref<UpgradeItem>& row : list().upgradeItems) {
            SCOPED_TRACE(row->upgradeSo.upgradeName);
            EXPECT_FALSE(row->upgradeValueText->text.empty());
            EXPECT_FALSE(row->upgradePriceText->text.empty());
            EXPECT_FALSE(row->upgradeIcon->sprite.empty());
            EXPECT_FALSE(row->upgradeBg->sprite.empty());
        }
    }
}

}  // namespace
