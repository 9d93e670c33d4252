/*
 * Runs the command line inside the test process and compares its exit status, stdout and stderr
 * with what is expected. RunZuva builds an argv, fills in the temporary folder and captures both
 * streams in memory. One large table covers the refusals with status 1; the separate tests cover
 * help, status 2 for authored files that cannot be loaded, the placing of global options and the
 * largest allowed values. Each test owns a temporary folder, which serves as data folder or assets
 * folder as the arguments require.
 */
#include "commands/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/case_name.h"
#include "common/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::StartsWith;

// The status stays -1 until the command line has returned; the tests expect 0, 1 or 2.
struct Result {
    int status = -1;
    std::string out;
    std::string errors;
};

// "{tmp}" in an argument stands for the test's temporary folder.
std::string InTemp(std::string text, const fs::path& temp) {
    const std::string mark = "{tmp}";
    // The search starts again from the front after each replacement until no mark is left, so the
    // folder's own path must not contain the mark.
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
        text.replace(at, mark.size(), temp.string());
    return text;
}

// The first word is the program name, as in a real argv, so the arguments proper begin at index 1.
Result RunZuva(const std::vector<std::string>& args, const fs::path& temp) {
    std::vector<std::string> words = {"zuva"};
    for (const std::string& arg : args) words.push_back(InTemp(arg, temp));
    // These pointers lead into the strings of words, so words must be complete before they are
    // taken and must outlive the call.
    std::vector<const char*> argv;
    argv.reserve(words.size());
    for (const std::string& word : words) argv.push_back(word.c_str());
    // Separate string streams keep output and errors apart, so a test can demand that one of them
    // is empty.
    std::ostringstream out;
    std::ostringstream errors;
    Result result;
    result.status = RunCommandLine(static_cast<int>(argv.size()), argv.data(), out, errors);
    result.out = out.str();
    result.errors = errors.str();
    return result;
}

// Counts newlines, so an unfinished last line is left out: "a\nb" gives 1. A result of 1 therefore
// also means that the line was ended.
std::size_t LineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// One refused command line. Most cases give just name, args and line; the defaults then prepare
// nothing and run under any user.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    // The {tmp} mark is filled in here as well as in the arguments, because some messages quote
    // the path.
    std::string line;  // the one error line, without its newline
    // Puts what the case needs into the temporary folder.
    std::function<void(const fs::path&)> prepare = [](const fs::path&) {};
    // Permission bits do not stop root.
    bool needsPermissions = false;
};

// Makes a failing case show up by its name; the struct holds a function and has no readable form
// of its own.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class BadCommandLine : public testing::TestWithParam<UsageCase> {
protected:
    // GoogleTest builds a new fixture for each case, so files prepared for one case do not reach
    // the next.
    TempFolder temp;
};

// Each refusal: status 1, one line on stderr, nothing on stdout, and
// nothing written in the data folder.
TEST_P(BadCommandLine, IsRefusedWithOneLine) {
    const UsageCase& c = GetParam();
    // Root could write into the locked folder, so the command would not be refused and the case
    // would fail for no good reason.
    if (c.needsPermissions && ::geteuid() == 0) GTEST_SKIP() << "root ignores permission bits";
    c.prepare(temp.Path());
    // Taken after prepare, so the case's own files belong to the starting state and the later
    // comparison shows just what the command added or removed.
    const std::set<std::string> before = temp.Entries();

    const Result result = RunZuva(c.args, temp.Path());

    EXPECT_EQ(result.status, 1);
    // Full equality with one newline added checks the wording and also that no second line
    // follows.
    EXPECT_EQ(result.errors, InTemp(c.line, temp.Path()) + "\n");
    EXPECT_EQ(result.out, "");
    // Compares the entries from before and after, so a command that is refused too late, after
    // creating a save, fails here.
    EXPECT_EQ(temp.Entries(), before);
}

// A plain file where a folder is wanted. The cases name it both as the data folder itself and as
// the parent of one.
void MakeFile(const fs::path& temp) { WriteText(temp / "file", "not a folder"); }
void MakeLockedFolder(const fs::path& temp) {
    fs::create_directory(temp / "locked");
    // Read and execute without write: the owner can list and enter the folder but cannot create
    // anything in it.
    fs::permissions(temp / "locked", fs::perms::owner_read | fs::perms::owner_exec);
}
// The data folder itself is usable here, so the refusal has to come from the type of the entry
// that bears the save's name.
void MakeSaveFileAFolder(const fs::path& temp) { fs::create_directory(temp / "general.json"); }
// Opening a pipe for reading normally waits for a writer, so a program that opened it without
// checking its type could hang here instead of failing.
void MakePreferencesAPipe(const fs::path& temp) {
    ::mkfifo((temp / "preferences.json").c_str(), 0600);
}

// Many number cases sit one past a limit: 8193 against 8192, 100001 against 100000, 257 against
// 256, and 2^64 against 2^64 - 1 for the seed. A whole number too long for 64 bits is still
// reported as too large, not as unreadable, and is quoted as typed. 1e400 lies beyond the largest
// double, about 1.8e308, and shares its message with nan and inf. 2147483648 is one past a 32-bit
// int and must not wrap to a negative level. The texts are compared whole, so a changed limit or
// wording must be changed here too.
INSTANTIATE_TEST_SUITE_P(
    Table, BadCommandLine,
    testing::Values(
        // Built without the window (as this test is), a window is refused.
        UsageCase{"NoCommandWithoutAWindow",
                  {},
                  "zuva: this program has no window; the headless commands are `zuva simulate` "
                  "and `zuva run --script FILE`"},
        UsageCase{"ScreenshotWithoutAWindow",
                  {"screenshot", "--out", "a.png"},
                  "zuva: this program has no window; the headless commands are `zuva simulate` "
                  "and `zuva run --script FILE`"},
        UsageCase{"WindowTooNarrow",
                  {"play", "--window", "63x960"},
                  "zuva: --window: \"63x960\": each side must be at least 64, got 63"},
        UsageCase{"WindowTooLarge",
                  {"play", "--window", "540x8193"},
                  "zuva: --window: \"540x8193\": each side must be at most 8192, got 8193"},
        UsageCase{"WindowWithoutTwoSides",
                  {"play", "--window", "540"},
                  "zuva: --window: must be WIDTHxHEIGHT, got \"540\""},
        UsageCase{"WindowSideNotANumber",
                  {"play", "--window", "540xtall"},
                  "zuva: --window: \"540xtall\": each side must be a whole number, got \"tall\""},
        UsageCase{"PlaySeedNegative",
                  {"play", "--seed", "-1"},
                  "zuva: --seed: must be at least 0, got -1"},
        UsageCase{
            "UnknownCommand", {"bogus"}, "zuva: The following argument was not expected: bogus"},
        UsageCase{"UnknownOption",
                  {"simulate", "--bogus"},
                  "zuva: The following argument was not expected: --bogus"},
        UsageCase{"MissingValue", {"simulate", "--runs"}, "zuva: --runs: 1 required N missing"},
        UsageCase{"RepeatedOption",
                  {"simulate", "--runs", "1", "--runs", "2"},
                  "zuva: --runs: At Most 1 required but received 2"},
        UsageCase{"UnknownPolicy",
                  {"simulate", "--policy", "lazy"},
                  "zuva: --policy: lazy not in {greedy,idle}"},
        UsageCase{
            "RunsZero", {"simulate", "--runs", "0"}, "zuva: --runs: must be at least 1, got 0"},
        UsageCase{"RunsNegative",
                  {"simulate", "--runs", "-3"},
                  "zuva: --runs: must be at least 1, got -3"},
        UsageCase{"RunsFraction",
                  {"simulate", "--runs", "1.5"},
                  "zuva: --runs: must be a whole number, got \"1.5\""},
        UsageCase{"RunsPastTheLimit",
                  {"simulate", "--runs", "100001"},
                  "zuva: --runs: must be at most 100000, got 100001"},
        UsageCase{"RunsPastSixtyFourBits",
                  {"simulate", "--runs", "99999999999999999999"},
                  "zuva: --runs: must be at most 100000, got 99999999999999999999"},
        UsageCase{"SeedNegative",
                  {"simulate", "--seed", "-1"},
                  "zuva: --seed: must be at least 0, got -1"},
        UsageCase{"SeedWithPlusSign",
                  {"simulate", "--seed", "+7"},
                  "zuva: --seed: must be a whole number, got \"+7\""},
        UsageCase{"SeedInHex",
                  {"simulate", "--seed", "0x10"},
                  "zuva: --seed: must be a whole number, got \"0x10\""},
        UsageCase{"SeedPastSixtyFourBits",
                  {"simulate", "--seed", "18446744073709551616"},
                  "zuva: --seed: must be at most 18446744073709551615, got 18446744073709551616"},
        UsageCase{"MaxGameSecondsNan",
                  {"simulate", "--max-game-seconds", "nan"},
                  "zuva: --max-game-seconds: must be a finite number greater than 0, got nan"},
        UsageCase{"MaxGameSecondsInfinite",
                  {"simulate", "--max-game-seconds", "inf"},
                  "zuva: --max-game-seconds: must be a finite number greater than 0, got inf"},
        UsageCase{"MaxGameSecondsPastDouble",
                  {"simulate", "--max-game-seconds", "1e400"},
                  "zuva: --max-game-seconds: must be a finite number greater than 0, got 1e400"},
        UsageCase{"MaxGameSecondsZero",
                  {"simulate", "--max-game-seconds", "0"},
                  "zuva: --max-game-seconds: must be greater than 0, got 0"},
        UsageCase{"MaxGameSecondsNegative",
                  {"simulate", "--max-game-seconds", "-5"},
                  "zuva: --max-game-seconds: must be greater than 0, got -5"},
        UsageCase{"MaxGameSecondsText",
                  {"simulate", "--max-game-seconds", "10s"},
                  "zuva: --max-game-seconds: must be a number, got \"10s\""},
        UsageCase{"SeedsReversed",
                  {"simulate", "--seeds", "3-1"},
                  "zuva: --seeds: the first seed must not be above the last, got 3-1"},
        UsageCase{"SeedsNotARange",
                  {"simulate", "--seeds", "1to4"},
                  "zuva: --seeds: must be a whole number, got \"1to4\""},
        UsageCase{"SeedsWithSeed",
                  {"simulate", "--seeds", "1-4", "--seed", "2"},
                  "zuva: --seed excludes --seeds"},
        UsageCase{"SeedsRangeSharingADataFolder",
                  {"--data-dir", "{tmp}", "simulate", "--seeds", "1-2"},
                  "zuva: --seeds: a range of seeds cannot share one --data-dir; without it each "
                  "seed plays as a new player"},
        UsageCase{"JobsZero",
                  {"simulate", "--seeds", "1-4", "--jobs", "0"},
                  "zuva: --jobs: must be at least 1, got 0"},
        UsageCase{"JobsPastTheLimit",
                  {"simulate", "--seeds", "1-4", "--jobs", "257"},
                  "zuva: --jobs: must be at most 256, got 257"},
        UsageCase{"JobsNotANumber",
                  {"simulate", "--seeds", "1-4", "--jobs", "all"},
                  "zuva: --jobs: must be a whole number, got \"all\""},
        UsageCase{"JobsWithoutSeeds", {"simulate", "--jobs", "2"}, "zuva: --jobs requires --seeds"},
        UsageCase{"LevelsPastTheLimit",
                  {"upgrades", "--levels", "1-100001"},
                  "zuva: --levels: need 1 <= FROM <= TO <= 100000, got 1-100001"},
        UsageCase{"LevelsPastInt",
                  {"upgrades", "--levels", "1-2147483648"},
                  "zuva: --levels: need 1 <= FROM <= TO <= 100000, got 1-2147483648"},
        UsageCase{"LevelsReversed",
                  {"upgrades", "--levels", "3-1"},
                  "zuva: --levels: need 1 <= FROM <= TO <= 100000, got 3-1"},
        UsageCase{"LevelsFromZero",
                  {"upgrades", "--levels", "0-3"},
                  "zuva: --levels: need 1 <= FROM <= TO <= 100000, got 0-3"},
        UsageCase{"LevelsWithoutDash",
                  {"upgrades", "--levels", "3"},
                  "zuva: --levels: expected FROM-TO, e.g. 1-10, got \"3\""},
        UsageCase{
            "DataDirEmpty", {"--data-dir", "", "simulate"}, "zuva: --data-dir: must not be empty"},
        UsageCase{"DataDirEmptyAfterTheCommand",
                  {"simulate", "--data-dir", ""},
                  "zuva: --data-dir: must not be empty"},
        UsageCase{"DataDirBeforeAndAfterTheCommand",
                  {"--data-dir", "{tmp}/a", "simulate", "--data-dir", "{tmp}/b"},
                  "zuva: --data-dir: At Most 1 required but received 2"},
        UsageCase{"DataDirAfterTheCommandIsAFile",
                  {"simulate", "--data-dir", "{tmp}/file"},
                  "zuva: cannot create data folder '{tmp}/file': Not a directory",
                  MakeFile},
        UsageCase{"DataDirIsAFile",
                  {"--data-dir", "{tmp}/file", "simulate"},
                  "zuva: cannot create data folder '{tmp}/file': Not a directory",
                  MakeFile},
        UsageCase{"DataDirInsideAFile",
                  {"--data-dir", "{tmp}/file/zuva", "simulate"},
                  "zuva: cannot create data folder '{tmp}/file/zuva': Not a directory",
                  MakeFile},
        UsageCase{"DataDirNotWritable",
                  {"--data-dir", "{tmp}/locked", "simulate"},
                  "zuva: data folder '{tmp}/locked' is not writable: Permission denied",
                  MakeLockedFolder,
                  true},
        UsageCase{"SaveFileIsAFolder",
                  {"--data-dir", "{tmp}", "simulate"},
                  "zuva: '{tmp}/general.json' is a directory, not a regular file",
                  MakeSaveFileAFolder},
        UsageCase{"PreferencesIsANamedPipe",
                  {"--data-dir", "{tmp}", "simulate"},
                  "zuva: '{tmp}/preferences.json' is a named pipe, not a regular file",
                  MakePreferencesAPipe}),
    CaseName());

// Help counts as success: status 0, the text on stdout and nothing on stderr. The loop asks once
// for the program's help and once for that of a single command.
TEST(CommandLine, HelpPrintsItsTextAndSucceeds) {
    const TempFolder temp;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"simulate", "--help"}}) {
        // The first word differs between the two command lines, so a failure shows which one was
        // running.
        SCOPED_TRACE(args.front());
        const Result result = RunZuva(args, temp.Path());
        EXPECT_EQ(result.status, 0);
        EXPECT_THAT(result.out, HasSubstr("Usage:"));
        EXPECT_EQ(result.errors, "");
    }
}

// The temporary folder is empty, so as an assets folder it lacks the files that upgrades needs.
// Status 2 sets this apart from a faulty command line, which gives 1.
TEST(CommandLine, ABadAuthoredFileIsStatusTwoAndOneLine) {
    const TempFolder temp;
    const Result result = RunZuva({"--assets-dir", "{tmp}", "upgrades"}, temp.Path());
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(LineCount(result.errors), 1u);
    // The message must contain the folder's path, so that the user can tell which assets were
    // meant.
    EXPECT_THAT(result.errors, HasSubstr(temp.Path().string()));
    EXPECT_EQ(result.out, "");
}

// The global options work on either side of the command.
TEST(CommandLine, GlobalOptionsMayFollowTheCommand) {
    const TempFolder temp;
    // Half a second of game time keeps both runs short. The two data folders differ, so the second
    // run cannot pass on the save left by the first.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--data-dir", "{tmp}/before", "simulate", "--max-game-seconds",
                                   "0.5"},
          std::vector<std::string>{"simulate", "--max-game-seconds", "0.5", "--data-dir",
                                   "{tmp}/after"}}) {
        SCOPED_TRACE(args.front());
        const Result result = RunZuva(args, temp.Path());
        EXPECT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(LineCount(result.out), 2u);  // one run, the summary
    }
    // Nothing created these folders beforehand, so the saves show that the option was obeyed in
    // both places and that a missing folder is made.
    EXPECT_TRUE(fs::exists(temp / "before/general.json"));
    EXPECT_TRUE(fs::exists(temp / "after/general.json"));

    // An assets folder without the authored files is a bad authored file.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--assets-dir", "{tmp}", "upgrades"},
          std::vector<std::string>{"upgrades", "--assets-dir", "{tmp}"}}) {
        SCOPED_TRACE(args.front());
        const Result result = RunZuva(args, temp.Path());
        // Status 2 together with the folder's path shows that the given assets folder was really
        // used, whichever side of the command it was named on.
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(LineCount(result.errors), 1u);
        EXPECT_THAT(result.errors, HasSubstr(temp.Path().string()));
    }
}

// The edges of every range are accepted and run.
TEST(CommandLine, TheLargestAllowedValuesRun) {
    const TempFolder temp;
    // FROM and TO both stand at the limit, which tries the largest level without printing a table
    // of all levels from 1 upwards.
    const Result table = RunZuva({"upgrades", "--levels", "100000-100000", "--csv"}, temp.Path());
    EXPECT_EQ(table.status, 0) << table.errors;
    EXPECT_THAT(table.out, StartsWith("upgradeType,level,value,goldCost,expCost\n"));
    // The commas on both sides make the match a whole field rather than a piece of a longer
    // number.
    EXPECT_THAT(table.out, HasSubstr(",100000,"));

    // The seed is 2^64 - 1, one below the value that the table of refusals rejects. The data
    // folder is two levels deep, and neither level exists yet.
    const Result run = RunZuva({"--data-dir", "{tmp}/new/folder", "simulate", "--seed",
                                "18446744073709551615", "--max-game-seconds", "0.5"},
                               temp.Path());
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(LineCount(run.out), 2u);  // one run, the summary
    // Both new and folder must have been created for the save to be found here.
    EXPECT_TRUE(fs::exists(temp / "new/folder/general.json"));
}

}  // namespace
