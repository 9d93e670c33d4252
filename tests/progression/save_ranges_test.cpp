// Numbers of a save outside what the game supports, and repeated entries.
#include "progression/records/save_ranges.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "progression/records/records_json.h"
#include "support/game_fixture.h"

using platform::LogLevel;

namespace {

// An empty list of lines means the save must pass without a warning.
struct RangeCase {
    const char* name;
    std::string save;
    std::vector<std::string> lines;  // the warnings, in order
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class SaveRanges : public testing::TestWithParam<RangeCase> {};

// Parsing leaves out-of-range numbers as they are. Clamping is a separate step that changes the
// values in place and returns the warnings, and the whole list is compared, so order and number of
// lines count.
TEST_P(SaveRanges, OutOfRangeValuesAreClampedWithOneLinePerField) {
    CoreValues values = ParseCoreValues(GetParam().save, "general.json");
    EXPECT_EQ(ClampToSupportedRanges(values), GetParam().lines);
    // Clamped values hold: a second pass finds nothing.
    EXPECT_TRUE(ClampToSupportedRanges(values).empty());
}

// Wraps entries, given as JSON objects separated by commas, into a save with a single upgrade
// list. Called with "levelUpgradesData" and one entry, it returns
// {"levelUpgradesData":{"upgradeEntities":[...]}} with that entry between the brackets.
std::string Upgrades(const std::string& key, const std::string& levels) {
    return R"({")" + key + R"(":{"upgradeEntities":[)" + levels + "]}}";
}

// Both ends of a range belong to it: the first row uses 1000000, 1e15 and 0.0 and expects no
// warning. In permanent_levels the levels 2147483647, 0 and -2147483648 are outside while 10000 is
// inside, which gives 3 entries. The unknown type 77 is among them, so clamping does not depend on
// knowing the type.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveRanges,
    testing::Values(
        RangeCase{
            "all_in_range",
            R"({"maxLevel":1000000,"goldEarnedOnLvl":0.0,"currencyEntities":[{"currencyType":1,"value":1e15}]})",
            {}},
        RangeCase{
            "permanent_levels",
            Upgrades(
                "permanentUpgradesData",
                R"({"upgradeType":0,"upgradeLevel":2147483647},{"upgradeType":1,"upgradeLevel":0},)"
                R"({"upgradeType":77,"upgradeLevel":-2147483648},{"upgradeType":2,"upgradeLevel":10000})"),
            {"The save's permanentUpgradesData upgradeLevel is outside 1 to 10000 in 3 "
             "entries; clamped into it"}},
        RangeCase{"run_levels",
                  Upgrades("levelUpgradesData", R"({"upgradeType":3,"upgradeLevel":10001})"),
                  {"The save's levelUpgradesData upgradeLevel is outside 1 to 10000 in 1 entry; "
                   "clamped into it"}},
        RangeCase{
            "amounts_and_levels",
            R"({"currencyEntities":[{"currencyType":0,"value":-1.0},{"currencyType":1,"value":1e300}],)"
            R"("goldEarnedOnLvl":-0.5,"maxLevel":0})",
            {"The save's currency value is outside 0 to 1e+15 in 2 entries; clamped into it",
             "The save's goldEarnedOnLvl is outside 0 to 1e+15 in 1 entry; clamped into it",
             "The save's maxLevel is outside 1 to 1000000 in 1 entry; clamped into it"}}),
    [](const testing::TestParamInfo<RangeCase>& paramInfo) {
        // This becomes part of the test's name, where only letters, digits and underscores are
        // allowed, and it has to be unique within the suite.
        return std::string(paramInfo.param.name);
    });

TEST(SaveRanges, ValuesAreClampedToTheNearestEnd) {
    CoreValues values = ParseCoreValues(
        Upgrades(
            "permanentUpgradesData",
            R"({"upgradeType":0,"upgradeLevel":2147483647},{"upgradeType":1,"upgradeLevel":-3})"),
        "general.json");
    // Set directly on the struct, since clamping works on the values however they got there.
    values.maxLevel = INT_MAX;
    // Replaces the whole list, so index 0 is certain to be the gold entry changed next.
    values.currencyEntities = {CurrencyEntity(CurrencyType::Gold)};
    values.currencyEntities[0].value = -7.0;
    ClampToSupportedRanges(values);
    EXPECT_EQ(values.permanentUpgradesData.upgradeEntities[0].upgradeLevel, kMaxUpgradeLevel);
    // The lowest level is 1, so -3 ends there and not at 0.
    EXPECT_EQ(values.permanentUpgradesData.upgradeEntities[1].upgradeLevel, 1);
    EXPECT_EQ(values.maxLevel, kMaxLevelReached);
    // An exact comparison is fine here, because clamping puts in the bound itself and computes
    // nothing.
    EXPECT_EQ(values.currencyEntities[0].value, 0.0);
}

struct DuplicateCase {
    const char* name;
    std::string save;
    // Only the permanent list is compared entry by entry; repeats in the run and currency lists
    // show up in the two counts alone.
    std::vector<int> permanentTypes;  // what is kept, in order
    std::vector<int> permanentLevels;
    std::size_t duplicateUpgrades;
    std::size_t duplicateCurrencies;
};

void PrintTo(const DuplicateCase& c, std::ostream* os) { *os << c.name; }

class SaveDuplicates : public testing::TestWithParam<DuplicateCase> {};

// The game reads the first entry of a type; the rest only cost memory and
// were written back, a million entries as 35 MB.
TEST_P(SaveDuplicates, RepeatedTypesAfterTheFirstAreDropped) {
    const DuplicateCase& c = GetParam();
    SaveReadReport report;
    // Repeats are dropped during parsing, before any clamping. The report is an optional last
    // argument through which the caller learns how many went.
    const CoreValues values = ParseCoreValues(c.save, "general.json", &report);
    std::vector<int> types;
    std::vector<int> levels;
    for (const UpgradeEntity& entity : values.permanentUpgradesData.upgradeEntities) {
        // Compared as plain numbers, because a type such as 42 has no enumerator but must still be
        // kept.
        types.push_back(static_cast<int>(entity.upgradeType));
        levels.push_back(entity.upgradeLevel);
    }
    EXPECT_EQ(types, c.permanentTypes);
    EXPECT_EQ(levels, c.permanentLevels);
    // One count covers both upgrade lists. In lists_apart the permanent list has type 0 once and
    // the run list has it twice, which makes 1 repeat; if the lists shared their memory of seen
    // types, it would be 2.
    EXPECT_EQ(report.duplicateUpgrades, c.duplicateUpgrades);
    EXPECT_EQ(report.duplicateCurrencies, c.duplicateCurrencies);
}

// In first_kept the types are 4, 1, 4 and 4.0. The last reads as the whole number 4, so two
// entries are repeats, and level 2 from the first one stays while 9 and 8 are lost.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveDuplicates,
    testing::Values(
        DuplicateCase{
            "none",
            Upgrades("permanentUpgradesData",
                     R"({"upgradeType":0,"upgradeLevel":2},{"upgradeType":1,"upgradeLevel":3})"),
            {0, 1},
            {2, 3},
            0,
            0},
        DuplicateCase{
            "first_kept",
            Upgrades("permanentUpgradesData",
                     R"({"upgradeType":4,"upgradeLevel":2},{"upgradeType":1,"upgradeLevel":3},)"
                     R"({"upgradeType":4,"upgradeLevel":9},{"upgradeType":4.0,"upgradeLevel":8})"),
            {4, 1},
            {2, 3},
            2,
            0},
        // An absent type reads as 0, so it repeats an explicit 0.
        DuplicateCase{"absent_type_is_zero",
                      Upgrades("permanentUpgradesData",
                               R"({"upgradeType":0,"upgradeLevel":5},{"upgradeLevel":6})"),
                      {0},
                      {5},
                      1,
                      0},
        DuplicateCase{
            "unknown_types_too",
            Upgrades("permanentUpgradesData",
                     R"({"upgradeType":42,"upgradeLevel":5},{"upgradeType":42,"upgradeLevel":6})"),
            {42},
            {5},
            1,
            0},
        // Each list on its own: the run list may repeat a permanent type.
        DuplicateCase{
            "lists_apart",
            R"({"permanentUpgradesData":{"upgradeEntities":[{"upgradeType":0,"upgradeLevel":5}]},)"
            R"("levelUpgradesData":{"upgradeEntities":[{"upgradeType":0},{"upgradeType":0}]},)"
            R"("currencyEntities":[{"currencyType":1,"value":2.0},{"currencyType":1},{"currencyType":0}]})",
            {0},
            {5},
            1,
            1}),
    [](const testing::TestParamInfo<DuplicateCase>& paramInfo) {
        return std::string(paramInfo.param.name);
    });

// Unknown types are kept for a newer build, but not without end: a file of
// made-up ones would otherwise fill memory.
TEST(SaveDuplicates, UnknownTypesPastTheLimitAreDropped) {
    // Five more than the limit, so exactly five have to be dropped.
    const int unknown = static_cast<int>(kMaxUnknownTypesPerList) + 5;
    std::string entries = R"({"upgradeType":0,"upgradeLevel":4})";
    // Each made-up type is different, so none can be dropped as a repeat and only the limit can
    // remove them.
    for (int i = 0; i < unknown; ++i)
        entries += R"(,{"upgradeType":)" + std::to_string(1000 + i) + R"(,"upgradeLevel":2})";
    entries += R"(,{"upgradeType":1,"upgradeLevel":3})";
    SaveReadReport report;
    const CoreValues values =
        ParseCoreValues(Upgrades("permanentUpgradesData", entries), "general.json", &report);
    const auto& kept = values.permanentUpgradesData.upgradeEntities;
    // The limit applies to unknown types only; the two extra entries are the known types at either
    // end.
    ASSERT_EQ(kept.size(), kMaxUnknownTypesPerList + 2);
    EXPECT_EQ(kept.front().upgradeLevel, 4);
    // Index 0 holds the known type, so the unknown ones fill index 1 up to the limit. The last one
    // kept is therefore 1000 + limit - 1, which shows that the earliest are kept and the latest
    // dropped.
    EXPECT_EQ(static_cast<int>(kept[kMaxUnknownTypesPerList].upgradeType),
              1000 + static_cast<int>(kMaxUnknownTypesPerList) - 1);
    // A known type after the limit is still read.
    EXPECT_EQ(kept.back().upgradeType, UpgradeType::AttackSpeed);
    EXPECT_EQ(report.unknownTypesDropped, 5U);
    EXPECT_EQ(report.duplicateUpgrades, 0U);
}

// The second entry has its type as a string, so it cannot be read. Entries are checked before they
// may be dropped, so a malformed one fails the whole parse and is not skipped.
TEST(SaveDuplicates, ARepeatTheReaderWouldRefuseIsStillAnError) {
    EXPECT_THROW(ParseCoreValues(
                     Upgrades("permanentUpgradesData", R"({"upgradeType":0},{"upgradeType":"0"})"),
                     "general.json"),
                 platform::JsonError);
}

TEST(SaveRangesInGame, TheLoaderClampsDropsAndSaysSo) {
    GameFixture game;
    WriteText(
        game.SaveFile(),
        Upgrades(
            "permanentUpgradesData",
            R"({"upgradeType":0,"upgradeLevel":2147483647},{"upgradeType":0,"upgradeLevel":3},)"
            R"({"upgradeType":1,"upgradeLevel":2147483647})"));
    game.Start();
    // A reference, so the check after the refused purchase sees the game's current level and not
    // an earlier copy.
    const auto& entities = game.core().permanentUpgradesData.upgradeEntities;
    EXPECT_EQ(entities[0].upgradeLevel, kMaxUpgradeLevel);
    // With the repeat of type 0 gone, index 1 holds type 1, whose level was clamped. Had the
    // repeat stayed, its level 3 would be found here.
    EXPECT_EQ(entities[1].upgradeLevel, kMaxUpgradeLevel);
    EXPECT_TRUE(game.log.Contains(LogLevel::Warning,
                                  "The save repeats 1 upgrade and 0 currency entries; the first "
                                  "of each type is kept, the repeats are dropped"));
    EXPECT_TRUE(game.log.Contains(LogLevel::Warning,
                                  "The save's permanentUpgradesData upgradeLevel is outside 1 to "
                                  "10000 in 2 entries; clamped into it"));

    // Raising a level at the top would leave the range: refused, nothing charged.
    game.game().AddCurrency(CurrencyType::Gold, 1e12);
    game.upgrades().MakeUpgrade(UpgradeType::Damage, true);
    EXPECT_EQ(entities[0].upgradeLevel, kMaxUpgradeLevel);
    // The amount must match to the last coin, so a charge that was made despite the refusal would
    // show.
    EXPECT_EQ(game.game().GetCurrencyAmount(CurrencyType::Gold), 1e12);
    EXPECT_TRUE(game.log.Contains(
        LogLevel::Warning,
        "Upgrade [Damage] is at level 10000, the highest there is; nothing bought"));
}

// Buying goes past the catalogue's maxLevel; that progress is the player's
// and survives a save and a load.
TEST(SaveRangesInGame, LevelsBoughtPastMaxLevelAreKept) {
    GameFixture game;
    game.Start();
    const UpgradeSO& first = RealAssets().upgradeCatalogue->upgrades[0];
    // Points into the game's own record, so setting the level through it changes what the purchase
    // below starts from.
    UpgradeEntity* entity =
        UpgradesManager::GetUpgradeEntity(first.upgradeType, game.core().permanentUpgradesData);
    entity->upgradeLevel = first.maxLevel;
    // This is the top of the supported range for the amount and for goldEarnedOnLvl, which rises
    // with it. A larger sum could be clamped on loading and would then upset the last check.
    game.game().AddCurrency(CurrencyType::Gold, 1e15);
    game.upgrades().MakeUpgrade(first.upgradeType, true);
    ASSERT_EQ(entity->upgradeLevel, first.maxLevel + 1);
    ASSERT_TRUE(game.data().SaveAllData());
    game.Reload();
    // Looked up again instead of using entity, which points into the list from before the reload.
    EXPECT_EQ(
        UpgradesManager::GetUpgradeEntity(first.upgradeType, game.core().permanentUpgradesData)
            ->upgradeLevel,
        first.maxLevel + 1);
    // This holds as long as the catalogue's maxLevel stays below 10000, the highest level a save
    // may carry.
    EXPECT_FALSE(game.log.ContainsFragment(LogLevel::Warning, "clamped"));
}

}  // namespace
