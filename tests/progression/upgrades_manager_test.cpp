/*
 * Checks how upgrade levels turn into values and prices, and how purchases change levels and
 * balances, against numbers that can be worked out by hand. A two-upgrade catalogue goes into the
 * fixture's assets before the game starts, and the permanent level list is then copied to serve as
 * the run's list. Tests set both levels directly or buy through MakeUpgrade, then read values,
 * currency and the log back through the same fixture. The fault tests take rows, rates or level
 * records away and expect a logged error together with a fallback number.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "common/case_name.h"
#include "support/game_fixture.h"

using platform::LogLevel;

namespace {

// A catalogue of two upgrades with known rows, so the numbers can be checked by hand.
std::shared_ptr<const UpgradeCatalogue> SmallCatalogue() {
    auto catalogue = std::make_shared<UpgradeCatalogue>();
    UpgradeSO damage;
    damage.upgradeName = "Damage";
    damage.maxLevel = 3;
    damage.valueFormat = "{0}";
    damage.upgradeType = UpgradeType::Damage;
    // A row holds a start value and its step per level, so level n gives start + step * (n - 1):
    // the gold price at level 3 is 100 + 50 * 2 = 200. Keep the UpgradeValue row last, because the
    // missing-row test removes it with pop_back and overwrites it at index 2.
    damage.upgradeValuePairs = {
        {UpgradeValueType::UpgradeCostPermanent,
         BalanceCalculationType::Arithmetic,
         100.0f,
         {50.0f}},
        {UpgradeValueType::UpgradeCost, BalanceCalculationType::Arithmetic, 10.4f, {1.0f}},
        {UpgradeValueType::UpgradeValue, BalanceCalculationType::Arithmetic, 10.0f, {2.0f}}};
    // Copying keeps the rows and maxLevel equal, so both upgrades cost the same at the same level.
    // Damage leaves its chapter at the default, which ChapterLookups expects to be Combat.
    UpgradeSO health = damage;
    health.upgradeName = "Health";
    health.upgradeType = UpgradeType::Health;
    health.upgradeChapterType = UpgradeChapterType::Defense;
    catalogue->upgrades = {damage, health};
    catalogue->chapters = {{"bg", "icon", "row", UpgradeChapterType::Combat},
                           {"bg", "icon", "row", UpgradeChapterType::Defense}};
    return catalogue;
}

class UpgradesTest : public ::testing::Test {
protected:
    UpgradesTest() {
        // Has to come before Start, so that the game starts with this catalogue.
        fixture.context.assets.upgradeCatalogue = SmallCatalogue();
        fixture.Start();
        // The run needs a list of its own: SetLevels dereferences it, and the tests rely on the
        // two lists holding different levels.
        fixture.core().levelUpgradesData = fixture.core().permanentUpgradesData;
    }
    // The type needs a record in both lists, since the pointers found are written through without
    // a null check.
    void SetLevels(UpgradeType type, int permanent, int run) {
        UpgradesManager::GetUpgradeEntity(type, fixture.core().permanentUpgradesData)
            ->upgradeLevel = permanent;
        UpgradesManager::GetUpgradeEntity(type, *fixture.core().levelUpgradesData)->upgradeLevel =
            run;
    }
    // The final 0 asks for the value at the current level; a higher number looks that many levels
    // ahead.
    float Value(UpgradeType type, UpgradeValueType valueType, bool permanent) {
        return fixture.upgrades().GetUpgradeValue(type, valueType, permanent, 0);
    }
    GameFixture fixture;
};

// The run level counts from 1, so the level used is permanent + run - 1. With 3 and 1 that is
// level 3, 10 + 2 * 2 = 14, the same as the permanent value; with 3 and 2 it is level 4, which
// gives 16. The permanent value stays at 14 because it ignores the run level.
TEST_F(UpgradesTest, RunValueStandsOnThePermanentLevel) {
    SetLevels(UpgradeType::Damage, 3, 1);
    EXPECT_FLOAT_EQ(Value(UpgradeType::Damage, UpgradeValueType::UpgradeValue, true), 14.0f);
    EXPECT_FLOAT_EQ(Value(UpgradeType::Damage, UpgradeValueType::UpgradeValue, false), 14.0f);
    SetLevels(UpgradeType::Damage, 3, 2);
    EXPECT_FLOAT_EQ(Value(UpgradeType::Damage, UpgradeValueType::UpgradeValue, false), 16.0f);
    EXPECT_FLOAT_EQ(Value(UpgradeType::Damage, UpgradeValueType::UpgradeValue, true), 14.0f);
}

// Levels at the int limits (an unchecked caller, or a save before clamping)
// once overflowed in the level sums; the sanitizer build catches any wrap.
TEST_F(UpgradesTest, LevelSumsAtTheIntLimitsDoNotWrap) {
    for (int level : {INT_MAX, INT_MIN, 0}) {
        SCOPED_TRACE(level);
        SetLevels(UpgradeType::Damage, level, level);
        // The look-ahead is a third term in the sum, so it is pushed to its limits together with
        // both levels. The results are thrown away: the sums only have to finish without a
        // sanitizer report.
        for (int next : {0, 1, INT_MAX, INT_MIN}) {
            for (bool permanent : {true, false}) {
                for (UpgradeValueType type : kUpgradeValueTypeTable.Values())
                    (void)fixture.upgrades().GetUpgradeValue(UpgradeType::Damage, type, permanent,
                                                             next);
            }
        }
    }
    // Two rates, so that calculation types which read a second one have it.
    const float rates[] = {2.0f, 1.0f};
    for (BalanceCalculationType type : kBalanceCalculationTypeTable.Values()) {
        for (int level : {INT_MAX, INT_MIN})
            (void)UpgradesManager::CalculateValue(type, 1.0f, rates, level);
    }
    // At an ordinary level the sums are what they were.
    SetLevels(UpgradeType::Damage, 3, 2);
    // Level 3 + 2 - 1 + 1 = 5, so 10 + 2 * 4 = 18.
    EXPECT_FLOAT_EQ(fixture.upgrades().GetUpgradeValue(UpgradeType::Damage,
                                                       UpgradeValueType::UpgradeValue, false, 1),
                    18.0f);
}

TEST_F(UpgradesTest, CostOnThePermanentSideIsTheGoldCost) {
    // Permanent level 2 costs 100 + 50 = 150 gold. The run price uses the run level alone, 10.4 +
    // 3 = 13.4; adding the permanent level as UpgradeValue does would give 14.4.
    SetLevels(UpgradeType::Damage, 2, 4);
    const float gold = Value(UpgradeType::Damage, UpgradeValueType::UpgradeCostPermanent, true);
    EXPECT_FLOAT_EQ(gold, 150.0f);
    EXPECT_FLOAT_EQ(Value(UpgradeType::Damage, UpgradeValueType::UpgradeCost, true), gold);
    // The run side's cost follows the run level.
    EXPECT_FLOAT_EQ(Value(UpgradeType::Damage, UpgradeValueType::UpgradeCost, false), 13.4f);
}

TEST_F(UpgradesTest, MissingUpgradeLogsItsNameAndGivesMinusOne) {
    // AttackSpeed is not in the small catalogue, so the lookup itself fails and no row is read.
    EXPECT_FLOAT_EQ(Value(UpgradeType::AttackSpeed, UpgradeValueType::UpgradeValue, false), -1.0f);
    EXPECT_TRUE(fixture.log.Contains(LogLevel::Error,
                                     "There is no upgrade with [AttackSpeed] upgrade type"));
}

TEST_F(UpgradesTest, RunPurchaseChargesTheUnroundedExperienceCost) {
    // Less than the price on purpose: a charge of the rounded 10 would leave exactly 0, while the
    // real price leaves -0.4. The tolerance in the check covers 10.4 being stored as a float.
    fixture.game().AddCurrency(CurrencyType::Exp, 10.0);
    int made = 0;
    fixture.upgrades().upgradeMade.Add([&made] { ++made; });
    fixture.upgrades().MakeUpgrade(UpgradeType::Damage, false);
    // The button shows 10 for a price of 10.4; the charge is 10.4.
    EXPECT_NEAR(fixture.game().GetCurrencyAmount(CurrencyType::Exp), -0.4, 1e-6);
    EXPECT_EQ(
        UpgradesManager::GetUpgradeEntity(UpgradeType::Damage, *fixture.core().levelUpgradesData)
            ->upgradeLevel,
        2);
    EXPECT_EQ(made, 1);
    EXPECT_DOUBLE_EQ(fixture.game().GetCurrencyAmount(CurrencyType::Gold), 0.0);
}

TEST_F(UpgradesTest, PermanentPurchaseChargesGoldAndNeverStopsAtMaxLevel) {
    fixture.game().AddCurrency(CurrencyType::Gold, 1000.0);
    // Starts at level 1 and ends at 6, well past the maxLevel of 3. The gold matches the sum of
    // the five prices, so one wrong step would leave a remainder.
    for (int i = 0; i < 5; ++i) fixture.upgrades().MakeUpgrade(UpgradeType::Health, true);
    // 100 + 150 + 200 + 250 + 300
    EXPECT_DOUBLE_EQ(fixture.game().GetCurrencyAmount(CurrencyType::Gold), 0.0);
    EXPECT_EQ(
        UpgradesManager::GetUpgradeEntity(UpgradeType::Health, fixture.core().permanentUpgradesData)
            ->upgradeLevel,
        6);
    EXPECT_DOUBLE_EQ(fixture.game().GetCurrencyAmount(CurrencyType::Exp), 0.0);
}

struct AvailabilityCase {
    int permanentLevel;  // of both upgrades; maxLevel is 3
    double gold;
    bool available;
};

void PrintTo(const AvailabilityCase& c, std::ostream* os) {
    *os << "level " << c.permanentLevel << " gold " << c.gold;
}

class Availability : public UpgradesTest, public ::testing::WithParamInterface<AvailabilityCase> {};

TEST_P(Availability, OnlyUpgradesAtOrBelowMaxLevelCount) {
    const AvailabilityCase c = GetParam();
    // Both upgrades get the same level because one affordable upgrade is enough for a yes; a
    // cheaper Health would hide the result for Damage.
    SetLevels(UpgradeType::Damage, c.permanentLevel, 1);
    SetLevels(UpgradeType::Health, c.permanentLevel, 1);
    fixture.game().AddCurrency(CurrencyType::Gold, c.gold);
    EXPECT_EQ(fixture.upgrades().IsSpecificUpgradeAvailable(CurrencyType::Gold), c.available);
}

// The price is 100 at level 1 and 200 at level 3. At level 4 it would be 250, so the refusal with
// 1e9 gold comes from the level and not from the price.
INSTANTIATE_TEST_SUITE_P(Cases, Availability,
                         ::testing::Values(AvailabilityCase{1, 100.0, true},  // exactly the price
                                           AvailabilityCase{1, 99.99, false},
                                           AvailabilityCase{3, 200.0, true},  // at maxLevel
                                           AvailabilityCase{4, 1e9, false}),
                         PrintedName{});  // past it

TEST(UpgradesFaults, MissingRowOrRatesLogAndGiveANeutralValue) {
    // SmallCatalogue hands out a pointer to const, so the faults go into a copy.
    auto catalogue = std::make_shared<UpgradeCatalogue>(*SmallCatalogue());
    catalogue->upgrades[0].upgradeValuePairs.pop_back();  // no UpgradeValue row
    catalogue->upgrades[1].upgradeValuePairs[2] = {UpgradeValueType::UpgradeValue,
                                                   BalanceCalculationType::ArithmeticArithmetic,
                                                   10.0f,
                                                   {2.0f}};
    GameFixture broken;
    broken.context.assets.upgradeCatalogue = catalogue;
    broken.Start();
    broken.core().levelUpgradesData = broken.core().permanentUpgradesData;
    EXPECT_FLOAT_EQ(broken.upgrades().GetUpgradeValue(UpgradeType::Damage,
                                                      UpgradeValueType::UpgradeValue, true, 0),
                    0.0f);
    EXPECT_TRUE(
        broken.log.Contains(LogLevel::Error, "Upgrade [Damage] has no [UpgradeValue] value row"));
    // The missing second rate reads as 0: plain arithmetic.
    EXPECT_FLOAT_EQ(broken.upgrades().GetUpgradeValue(UpgradeType::Health,
                                                      UpgradeValueType::UpgradeValue, true, 2),
                    14.0f);
    EXPECT_TRUE(broken.log.ContainsFragment(LogLevel::Error, "Upgrade [Health] has 1 rates"));
}

TEST_F(UpgradesTest, LevelListWithoutARecordLogsAndReadsLevelOne) {
    // Empties the level list while the catalogue stays whole, so the rows are still found and the
    // value falls back to level 1, the start value 10.
    fixture.core().permanentUpgradesData.upgradeEntities.clear();
    EXPECT_FLOAT_EQ(Value(UpgradeType::Damage, UpgradeValueType::UpgradeValue, true), 10.0f);
    EXPECT_TRUE(fixture.log.ContainsFragment(LogLevel::Error,
                                             "no permanent level record of upgrade [Damage]"));
}

TEST_F(UpgradesTest, ChapterLookups) {
    const auto combat = fixture.upgrades().GetUpgradesDataByChapterType(UpgradeChapterType::Combat);
    ASSERT_EQ(combat.size(), 1u);
    EXPECT_EQ(combat[0]->upgradeType, UpgradeType::Damage);
    EXPECT_NE(fixture.upgrades().GetUpgradesChapterData(UpgradeChapterType::Defense), nullptr);
    // The catalogue has chapter rows for Combat and Defense only, so another chapter gives null.
    EXPECT_EQ(fixture.upgrades().GetUpgradesChapterData(UpgradeChapterType::ExperienceGain),
              nullptr);
}

}  // namespace
