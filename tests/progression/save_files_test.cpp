// The save file beside its preferences: which start keeps the save, backups
// and damaged copies that never replace earlier ones, something other than a
// file in the save's place, and temporary files left by a killed save.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/game_fixture.h"

using platform::LogLevel;
namespace fs = std::filesystem;

namespace {

const std::string kSave = R"({"maxLevel":9,"currencyEntities":[{"currencyType":1,"value":50.0}]})";

enum class PrefsFile { Missing, Corrupt, Directory, WithoutFirstRun, WithFirstRun };

struct PrefsCase {
    const char* name;
    PrefsFile prefs;
    bool saveKept;        // loaded as the player's, not put aside
    const char* warning;  // a fragment of the line that says what happened; empty for none
};

void PrintTo(const PrefsCase& c, std::ostream* os) { *os << c.name; }

class PreferencesAndSave : public testing::TestWithParam<PrefsCase> {};

TEST_P(PreferencesAndSave, OnlyAMissingFirstRunKeyPutsTheSaveAside) {
    const PrefsCase& c = GetParam();
    GameFixture game(/*firstRunKnown=*/false);
    const fs::path prefsFile = game.folder / "preferences.json";
    switch (c.prefs) {
        case PrefsFile::Missing: break;
        case PrefsFile::Corrupt: WriteText(prefsFile, R"({"firstRun":)"); break;
        case PrefsFile::Directory: fs::create_directory(prefsFile); break;
        case PrefsFile::WithoutFirstRun: WriteText(prefsFile, R"({"volume":3})"); break;
        case PrefsFile::WithFirstRun: WriteText(prefsFile, R"({"firstRun":1})"); break;
    }
    game.context.preferences = std::make_shared<platform::Preferences>(game.folder.Path());
    WriteText(game.SaveFile(), kSave);
    game.Start();

    EXPECT_EQ(game.core().maxLevel, c.saveKept ? 9 : 1);
    EXPECT_EQ(ReadText(game.SaveFile()), c.saveKept ? kSave : "");
    EXPECT_EQ(fs::exists(game.folder / "general.json.bak"), !c.saveKept);
    if (!c.saveKept) {
        EXPECT_EQ(ReadText(game.folder / "general.json.bak"), kSave);
    }
    if (*c.warning) {
        EXPECT_TRUE(game.log.ContainsFragment(LogLevel::Warning, c.warning))
            << testing::PrintToString(game.log.Lines().size());
    } else {
        EXPECT_FALSE(game.log.ContainsFragment(LogLevel::Warning, "firstRun"));
    }
    EXPECT_EQ(game.context.preferences->GetInt("firstRun"), 1);
    // Written again where a file can be, so the next start keeps the save.
    if (c.prefs != PrefsFile::Directory) {
        EXPECT_EQ(platform::Preferences(game.folder.Path()).GetInt("firstRun"), 1);
    }
}

const char* const kBackupLine = "has no \"firstRun\" key, so the save is put aside as ";
const char* const kKeptLine = "is unknown: general.json is kept and \"firstRun\" is set again";

INSTANTIATE_TEST_SUITE_P(
    Cases, PreferencesAndSave,
    testing::Values(PrefsCase{"missing", PrefsFile::Missing, false, kBackupLine},
                    PrefsCase{"corrupt", PrefsFile::Corrupt, true, kKeptLine},
                    PrefsCase{"a_directory", PrefsFile::Directory, true, kKeptLine},
                    PrefsCase{"without_firstRun", PrefsFile::WithoutFirstRun, false, kBackupLine},
                    PrefsCase{"with_firstRun", PrefsFile::WithFirstRun, true, ""}),
    [](const testing::TestParamInfo<PrefsCase>& paramInfo) {
        return std::string(paramInfo.param.name);
    });

TEST(SaveFiles, TheBackupLineSaysHowToRestore) {
    GameFixture game(/*firstRunKnown=*/false);
    WriteText(game.SaveFile(), kSave);
    game.Start();
    const std::string prefs = (game.folder / "preferences.json").string();
    const std::string bak = (game.folder / "general.json.bak").string();
    EXPECT_TRUE(game.log.Contains(
        LogLevel::Warning, prefs + " has no \"firstRun\" key, so the save is put aside as " + bak +
                               " and the game starts as a new player; to restore it, quit, move " +
                               bak + " back to general.json and start again"));
}

// Each put-aside copy takes the next free name, and the line names it.
TEST(SaveFiles, EarlierBackupsAndDamagedCopiesAreNeverReplaced) {
    GameFixture game(/*firstRunKnown=*/false);
    WriteText(game.folder / "general.json.bak", "older backup");
    WriteText(game.folder / "general.json.corrupt", "older damage");
    WriteText(game.SaveFile(), kSave);
    game.Start();
    EXPECT_EQ(ReadText(game.folder / "general.json.bak"), "older backup");
    EXPECT_EQ(ReadText(game.folder / "general.json.bak.1"), kSave);
    EXPECT_TRUE(game.log.ContainsFragment(LogLevel::Warning,
                                          (game.folder / "general.json.bak.1").string()));

    WriteText(game.SaveFile(), "{broken");
    game.Reload();
    EXPECT_EQ(ReadText(game.folder / "general.json.corrupt"), "older damage");
    EXPECT_EQ(ReadText(game.folder / "general.json.corrupt.1"), "{broken");
    EXPECT_TRUE(
        game.log.ContainsFragment(LogLevel::Error, "it is kept as general.json.corrupt.1 and"));
}

// A folder or FIFO named general.json used to be renamed without a word, or
// to block the start for ever.
TEST(SaveFiles, SomethingOtherThanAFileInTheSavesPlaceIsLeftAlone) {
    for (const char* kind : {"directory", "FIFO"}) {
        SCOPED_TRACE(kind);
        GameFixture game;
        if (std::string(kind) == "FIFO") {
            ASSERT_EQ(::mkfifo(game.SaveFile().c_str(), 0600), 0);
        } else {
            fs::create_directory(game.SaveFile());
        }
        game.Start();
        EXPECT_EQ(game.core().maxLevel, 1);
        EXPECT_TRUE(game.log.Contains(
            LogLevel::Error, "The save " + game.SaveFile().string() + " is not a regular file (a " +
                                 kind + "); it is left alone and the game starts as a new player"));
        EXPECT_FALSE(game.data().SaveAllData());
        EXPECT_TRUE(game.log.ContainsFragment(
            LogLevel::Error, "is not a regular file (a " + std::string(kind) + ")"));
        EXPECT_EQ(game.folder.Entries(),
                  (std::set<std::string>{"general.json", "preferences.json"}));
        EXPECT_FALSE(fs::is_regular_file(game.SaveFile()));
    }
}

// Also after a kill, when the game comes back it removes its own leftovers
// and nothing else: a live writer's file and other names stay.
TEST(SaveFiles, TemporaryFilesOfAKilledSaveAreRemovedAtStart) {
    GameFixture game;
    const std::string dead = ".general.json.tmp-99999999-4";
    const std::string alive = ".general.json.tmp-" + std::to_string(::getppid()) + "-0";
    for (const std::string& name : {dead, alive, std::string(".general.json.tmp-x")})
        WriteText(game.folder / name, "{\"maxLevel\":");
    game.Start();
    EXPECT_EQ(game.folder.Entries(),
              (std::set<std::string>{alive, ".general.json.tmp-x", "preferences.json"}));
    EXPECT_TRUE(game.log.Contains(LogLevel::Info,
                                  "Removed 1 temporary file(s) left by an interrupted save in " +
                                      game.folder.Path().string()));
}

}  // namespace
