/*
 * Starts a game on a data folder and checks what loading and saving do to the save file, the
 * values in memory and the log. Most tests build a GameFixture, put a file in place if the case
 * needs one, call Start and then compare. A file has to be written before Start, or before a later
 * Reload, to be read at all. Saves are triggered directly through the data manager or by a
 * background event, and some run under an injected write fault.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/io/atomic_file.h"
#include "support/game_fixture.h"

using platform::LogLevel;
namespace fs = std::filesystem;

namespace {

std::size_t CatalogueSize() { return RealAssets().upgradeCatalogue->upgrades.size(); }

// Shared by the tests for a first start, a save put aside and a damaged save, so all of them must
// end in the same state. A failed ASSERT leaves only this helper; the calling test still runs its
// remaining checks.
void ExpectNewPlayer(const CoreValues& core) {
    EXPECT_EQ(core.maxLevel, 1);
    ASSERT_EQ(core.currencyEntities.size(), 2u);
    EXPECT_EQ(core.currencyEntities[0], CurrencyEntity(CurrencyType::Exp));
    EXPECT_EQ(core.currencyEntities[1], CurrencyEntity(CurrencyType::Gold));
    ASSERT_EQ(core.permanentUpgradesData.upgradeEntities.size(), CatalogueSize());
    for (std::size_t i = 0; i < CatalogueSize(); ++i) {
        // The record must follow the catalogue's order with one entry for each upgrade, because
        // both lists are compared by index.
        EXPECT_EQ(core.permanentUpgradesData.upgradeEntities[i].upgradeType,
                  RealAssets().upgradeCatalogue->upgrades[i].upgradeType);
        EXPECT_EQ(core.permanentUpgradesData.upgradeEntities[i].upgradeLevel, 1);
    }
    EXPECT_FALSE(core.levelUpgradesData.has_value());
    EXPECT_TRUE(core.isMusicEnable);
    EXPECT_TRUE(core.isSoundsEnable);
}

TEST(SaveData, FirstStartMakesANewPlayerAndWritesNothing) {
    // Leaves the preferences without the firstRun key, which is what makes Start treat the player
    // as new.
    GameFixture game(/*firstRunKnown=*/false);
    game.Start();
    ExpectNewPlayer(game.core());
    // Start sets the key itself; otherwise the next start would put a good save aside again.
    EXPECT_EQ(game.context.preferences->GetInt("firstRun"), 1);
    EXPECT_FALSE(fs::exists(game.SaveFile()));
    EXPECT_TRUE(game.log.Contains(LogLevel::Warning, "All files have deleted"));
    EXPECT_TRUE(game.log.Contains(LogLevel::Warning, "Full data loaded"));
    EXPECT_TRUE(game.log.Contains(LogLevel::Info, game.folder.Path().string()));
}

TEST(SaveData, SaveAndLoadBackEqual) {
    GameFixture game;
    game.Start();
    CoreValues& core = game.core();
    // The run levels begin as a copy, then each list gets its own change: 7 at index 2 here, 4 at
    // index 0 in the permanent list. A save that swapped or merged the lists would fail the
    // comparison.
    core.levelUpgradesData = core.permanentUpgradesData;
    core.levelUpgradesData->upgradeEntities[2].upgradeLevel = 7;
    core.permanentUpgradesData.upgradeEntities[0].upgradeLevel = 4;
    // As a double this sum is 0.30000000000000004, and one third has no finite decimal form
    // either. A writer that printed too few digits would not bring them back equal.
    game.game().AddCurrency(CurrencyType::Gold, 0.1 + 0.2);
    game.game().AddCurrency(CurrencyType::Exp, 1.0 / 3.0);
    core.maxLevel = 12;
    core.minutesCounter = 5;
    core.timeCounter = 0.1f;
    // This is 2^24 + 1, the first whole number a float cannot hold, so the literal already becomes
    // 16777216. That rounded value is what has to survive the file.
    core.timeCounterEndless = 16777217.0f;
    // Taken by value, because core refers to the running game's values and cannot stand for the
    // earlier state once Reload has run.
    const CoreValues written = core;
    ASSERT_TRUE(game.data().SaveAllData());
    EXPECT_TRUE(game.log.Contains(LogLevel::Info, "JSON: All data saved"));

    game.Reload();
    EXPECT_EQ(game.core(), written);
    // Nothing here sets this field directly: adding gold raises it too, while the experience added
    // above leaves it alone.
    EXPECT_DOUBLE_EQ(game.core().goldEarnedOnLvl, 0.1 + 0.2);
}

TEST(SaveData, FileIsOneCompactLineWithKeysInOrderAndEnumsAsNumbers) {
    GameFixture game;
    game.Start();
    game.game().AddCurrency(CurrencyType::Gold, 2.5);
    ASSERT_TRUE(game.data().SaveAllData());
    const std::string text = ReadText(game.SaveFile());
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find(' '), std::string::npos);
    const char* keys[] = {"permanentUpgradesData", "levelUpgradesData",  "currencyEntities",
                          "goldEarnedOnLvl",       "maxLevel",           "minutesCounter",
                          "timeCounter",           "timeCounterEndless", "isMusicEnable",
                          "isSoundsEnable"};
    std::size_t at = 0;
    for (const char* key : keys) {
        // The closing quote is part of the search, so "timeCounter" cannot match inside
        // "timeCounterEndless". The first key is found past index 0 because the opening brace
        // comes before it.
        const std::size_t found = text.find(std::string("\"") + key + "\"");
        ASSERT_NE(found, std::string::npos) << key;
        EXPECT_GT(found, at) << key;
        at = found;
    }
    // Gold is stored as 1, so renumbering the enumerators would change the meaning of saves that
    // already exist.
    EXPECT_NE(text.find(R"({"currencyType":1,"value":2.5})"), std::string::npos) << text;
    // An empty optional is written as null instead of being left out, which keeps the list of keys
    // complete.
    EXPECT_NE(text.find(R"("levelUpgradesData":null)"), std::string::npos);
    EXPECT_NE(text.find(R"({"upgradeType":0,"upgradeLevel":1})"), std::string::npos);
}

TEST(SaveData, FileWithoutFirstRunKeyIsKeptAsBackupAndThePlayerStartsAnew) {
    GameFixture game(/*firstRunKnown=*/false);
    const std::string old =
        R"({"maxLevel":9,"currencyEntities":[{"currencyType":1,"value":50.0}]})";
    WriteText(game.SaveFile(), old);
    game.Start();
    ExpectNewPlayer(game.core());
    EXPECT_FALSE(fs::exists(game.SaveFile()));
    // The old text lacks most keys, so an exact match shows the file was moved as it stood and not
    // parsed and written again.
    EXPECT_EQ(ReadText(game.folder / "general.json.bak"), old);
}

struct PartialFileCase {
    const char* name;
    const char* text;
    int maxLevel;
    double gold;
};

void PrintTo(const PartialFileCase& c, std::ostream* os) { *os << c.name; }

class PartialFile : public ::testing::TestWithParam<PartialFileCase> {};

// In the extra_key row, level 4 and gold 1.5 are still read although an unknown object stands at
// the top and an unknown flag inside the currency entry. The empty object yields level 1 and no
// gold.
TEST_P(PartialFile, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    // The default fixture already knows firstRun, so Start loads the file instead of putting it
    // aside as a backup.
    GameFixture game;
    WriteText(game.SaveFile(), GetParam().text);
    game.Start();
    EXPECT_EQ(game.core().maxLevel, GetParam().maxLevel);
    EXPECT_DOUBLE_EQ(game.game().GetCurrencyAmount(CurrencyType::Gold), GetParam().gold);
    // Missing or unknown keys do not count as damage, so no copy is set apart.
    EXPECT_FALSE(fs::exists(game.folder / "general.json.corrupt"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PartialFile,
    ::testing::Values(
        PartialFileCase{
            "without_maxLevel",
            R"({"currencyEntities":[{"currencyType":0,"value":3.0},{"currencyType":1,"value":7.0}]})",
            1, 7.0},
        PartialFileCase{
            "extra_key",
            R"({"maxLevel":4,"somethingNew":{"a":[1,2]},"currencyEntities":[{"currencyType":1,"value":1.5,"x":true}]})",
            4, 1.5},
        PartialFileCase{"empty_object", "{}", 1, 0.0}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(SaveData, OlderRecordGetsTheMissingEntriesAndKeepsUnknownOnes) {
    GameFixture game;
    WriteText(
        game.SaveFile(),
        R"({"permanentUpgradesData":{"upgradeEntities":[{"upgradeType":0,"upgradeLevel":5},{"upgradeType":42,"upgradeLevel":2}]},)"
        R"("currencyEntities":[{"currencyType":1,"value":8.0}]})");
    game.Start();
    const auto& entities = game.core().permanentUpgradesData.upgradeEntities;
    // The file supplies type 0, which the catalogue knows, and type 42, which it does not. Start
    // adds the other CatalogueSize() - 1 upgrades, which makes CatalogueSize() + 1 entries.
    ASSERT_EQ(entities.size(), CatalogueSize() + 1);
    EXPECT_EQ(entities[0].upgradeLevel, 5);
    EXPECT_EQ(static_cast<int>(entities[1].upgradeType), 42);
    // Added entries go behind those read from the file, so the ones starting at level 1 begin at
    // index 2.
    for (std::size_t i = 2; i < entities.size(); ++i) EXPECT_EQ(entities[i].upgradeLevel, 1);
    EXPECT_TRUE(game.log.Contains(
        LogLevel::Warning, "The save has no level of upgrade [AttackSpeed]; it starts at level 1"));
    EXPECT_TRUE(game.log.Contains(LogLevel::Warning,
                                  "The save has no amount of currency [Exp]; it starts at 0"));
    EXPECT_DOUBLE_EQ(game.game().GetCurrencyAmount(CurrencyType::Gold), 8.0);
    EXPECT_DOUBLE_EQ(game.game().GetCurrencyAmount(CurrencyType::Exp), 0.0);
}

struct CorruptCase {
    const char* name;
    // Owns its text because the deeply nested row is put together at run time; a pointer into that
    // temporary string would dangle.
    std::string text;
    const char* problem;  // a fragment of the error line
};

void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

class CorruptFile : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptFile, IsKeptAsideAndThePlayerStartsAnew) {
    GameFixture game;
    WriteText(game.SaveFile(), GetParam().text);
    game.Start();
    ExpectNewPlayer(game.core());
    EXPECT_EQ(ReadText(game.folder / "general.json.corrupt"), GetParam().text);
    // The damaged file is moved away, and no fresh save takes its place until something asks for
    // one.
    EXPECT_FALSE(fs::exists(game.SaveFile()));
    EXPECT_TRUE(game.log.ContainsFragment(LogLevel::Error, GetParam().problem))
        << (game.log.Lines().empty() ? "" : game.log.Lines().back().text);
}

// The nested_wrong_type row expects the path with its index, currencyEntities[0].value, so the log
// points to the exact entry. In the deepest row every bracket is closed, so only the depth of
// 100000 against the limit of 64 can be the reason for refusing it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CorruptFile,
    ::testing::Values(CorruptCase{"truncated", R"({"maxLevel":3,"currencyEnt)", "general.json"},
                      CorruptCase{"not_json", "\x01\x02garbage", "general.json"},
                      CorruptCase{"wrong_type", R"({"maxLevel":"three"})", "maxLevel"},
                      CorruptCase{"nested_wrong_type",
                                  R"({"currencyEntities":[{"currencyType":1,"value":"lots"}]})",
                                  "currencyEntities[0].value"},
                      CorruptCase{"not_an_object", "[1,2,3]", "general.json"},
                      // Found by fuzzing: a literal past the double range escaped as
                      // another exception type and ended the program.
                      CorruptCase{"number_beyond_double", R"({"goldEarnedOnLvl":2.7e77777})",
                                  "number overflow parsing"},
                      // Overflowed the stack while parsing, and so at every start after.
                      CorruptCase{"nested_far_too_deep",
                                  R"({"a":)" + std::string(100000, '[') + std::string(100000, ']') +
                                      R"(,"maxLevel":2})",
                                  "general.json: arrays and objects nest deeper than 64 levels"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(SaveData, FailedSaveKeepsThePreviousFileAndTheGameGoesOn) {
    GameFixture game;
    game.Start();
    game.core().maxLevel = 3;
    // This first good save provides the previous file that the failed one must leave untouched.
    ASSERT_TRUE(game.data().SaveAllData());
    const std::string before = ReadText(game.SaveFile());

    game.core().maxLevel = 4;
    {
        // The fault acts only while this object lives. The inner braces end it, which lets the
        // last save of the test succeed.
        platform::AtomicWriteFault fault(platform::AtomicWriteStep::Write);
        EXPECT_FALSE(game.data().SaveAllData());
    }
    EXPECT_EQ(ReadText(game.SaveFile()), before);
    EXPECT_TRUE(
        game.log.ContainsFragment(LogLevel::Error, "Save failed, the previous file is kept"));
    EXPECT_FALSE(game.log.ContainsFragment(LogLevel::Error, "no file has been saved yet"));
    // A failed save does not roll back the values in memory, so a later save can still write them.
    EXPECT_EQ(game.core().maxLevel, 4);
    game.StepFrames(2);
    EXPECT_TRUE(game.data().SaveAllData());
}

TEST(SaveData, FailedFirstSaveSaysNoFileWasWrittenYet) {
    GameFixture game;
    game.Start();
    {
        platform::AtomicWriteFault fault(platform::AtomicWriteStep::Write);
        EXPECT_FALSE(game.data().SaveAllData());
    }
    EXPECT_TRUE(game.log.ContainsFragment(
        LogLevel::Error, "Save failed, no file has been saved yet: cannot replace"));
    EXPECT_FALSE(game.log.ContainsFragment(LogLevel::Error, "previous file"));
    // Neither a save nor a temporary file may remain after the failure.
    EXPECT_EQ(game.folder.Entries(), std::set<std::string>{"preferences.json"});
}

TEST(SaveData, FolderSyncFailureSaysTheSaveIsWrittenButNotYetSafe) {
    GameFixture game;
    game.Start();
    {
        platform::AtomicWriteFault fault(platform::AtomicWriteStep::SyncFolder);
        // This step fails when the new file is already in place, yet the result is still false. A
        // caller therefore cannot take false to mean that the old file is still there; only the
        // log line tells the two cases apart.
        EXPECT_FALSE(game.data().SaveAllData());
    }
    EXPECT_TRUE(game.log.ContainsFragment(LogLevel::Error, "Save written but not yet safe"));
    EXPECT_FALSE(game.log.ContainsFragment(LogLevel::Error, "Save failed"));
}

TEST(SaveData, BackgroundSavesTheRecord) {
    GameFixture game;
    game.Start();
    game.core().levelUpgradesData = game.core().permanentUpgradesData;
    game.core().levelUpgradesData->upgradeEntities[0].upgradeLevel = 3;
    game.game().AddCurrency(CurrencyType::Exp, 42.0);
    // The event is only queued here; the save happens when the next frame handles it, without a
    // direct call to SaveAllData.
    game.engine->scene().input().Queue(platform::AppEvent::Background);
    game.StepFrames(1);
    ASSERT_TRUE(fs::exists(game.SaveFile()));
    game.Reload();
    EXPECT_DOUBLE_EQ(game.game().GetCurrencyAmount(CurrencyType::Exp), 42.0);
    EXPECT_EQ(game.core().levelUpgradesData->upgradeEntities[0].upgradeLevel, 3);
}

TEST(SaveData, SaveEntityRefusesNamesOutsideTheDataFolder) {
    GameFixture game;
    game.Start();
    // These names climb out, enter a subfolder, are empty, mean the parent folder or are absolute.
    // Only a plain file name is accepted.
    for (const char* name : {"../escape.json", "sub/file.json", "", "..", "/tmp/x.json"}) {
        EXPECT_FALSE(game.data().SaveEntity(game.core(), name)) << name;
    }
    EXPECT_TRUE(game.data().SaveEntity(game.core().permanentUpgradesData, "upgrades.json"));
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(ReadText(game.folder / "upgrades.json").rfind(R"({"upgradeEntities":[)", 0), 0u);
}

}  // namespace
