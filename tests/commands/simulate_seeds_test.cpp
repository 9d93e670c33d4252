/*
 * Checks playing several seeds side by side against playing them one at a time: the same lines in
 * seed order, then one summary over all of them. Some tests start the real program, while others
 * call RunSeeds or ParseSeedRange directly, which lets one seed's command be swapped for a failing
 * one. The stop tests send a signal to the parent program and watch its temporary folder until the
 * seeds' folders are gone. Comparisons leave out wall times, and sort stderr where seeds may
 * interleave.
 */
#include "commands/simulate_seeds.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "commands/program_run.h"
#include "common/case_name.h"
#include "common/temp_folder.h"
#include "platform/io/json_parse.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::StartsWith;

// Short runs keep the test fast; each one times out, so stderr has lines too.
const std::vector<std::string> kShortRuns = {"--runs", "2", "--max-game-seconds", "15"};

// The command for one seed alone. It shares kShortRuns with the command for all seeds, as the two
// outputs can be compared only if both play the same runs.
std::vector<std::string> Simulate(std::uint64_t seed) {
    std::vector<std::string> args = {ZUVA_PROGRAM, "simulate", "--seed", std::to_string(seed)};
    args.insert(args.end(), kShortRuns.begin(), kShortRuns.end());
    return args;
}

TEST(SimulateSeeds, PrintsEachSeedAsItsOwnRunDoesInSeedOrderThenASummary) {
    std::string sequential;
    std::vector<std::string> sequentialErrors;
    double gameSeconds = 0.0;
    // Plays the seeds one after another to get the expected output, joined in seed order. The
    // error lines get their "seed N: " prefix here, because a program playing a single seed
    // doesn't print it.
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        const Program alone = RunProgram(Simulate(seed));
        ASSERT_EQ(alone.status, 0) << alone.errors;
        sequential += alone.out;
        gameSeconds +=
            platform::json::Parse(LastLine(alone.out), "summary")["gameSeconds"].get<double>();
        for (const std::string& line : Lines(alone.errors, "seed " + std::to_string(seed) + ": "))
            sequentialErrors.push_back(line);
    }

    std::vector<std::string> args = {ZUVA_PROGRAM, "simulate", "--jobs", "3", "--seeds", "1-4"};
    args.insert(args.end(), kShortRuns.begin(), kShortRuns.end());
    const Program together = RunProgram(args);
    ASSERT_EQ(together.status, 0) << together.errors;

    const std::string summary = LastLine(together.out);
    // Cuts off the summary and the newline after it: of 1000 bytes with a summary of 200, the
    // first 799 stay, ending with the newline of the last seed's own line.
    const std::string seedLines = together.out.substr(0, together.out.size() - summary.size() - 1);
    EXPECT_EQ(WithoutWallTimes(seedLines), WithoutWallTimes(sequential));
    EXPECT_THAT(summary, StartsWith("{\"seeds\":4,\"jobs\":3,\"runs\":8,\"wallSeconds\":"));
    const platform::JsonValue total = platform::json::Parse(summary, "summary");
    // Compared to the bit, so the program has to add the seeds' seconds in the same order as the
    // loop above; a sum of doubles can change with the order of its terms.
    EXPECT_EQ(total["gameSeconds"].get<double>(), gameSeconds);
    EXPECT_GT(total["speedup"].get<double>(), 0.0);
    // Seeds side by side interleave their stderr, but only by whole lines.
    ASSERT_FALSE(sequentialErrors.empty()) << "the short runs should time out and say so";
    std::vector<std::string> errors = Lines(together.errors);
    std::sort(errors.begin(), errors.end());
    std::sort(sequentialErrors.begin(), sequentialErrors.end());
    EXPECT_EQ(errors, sequentialErrors);
}

// Seed 2's program fails in some way; seeds 1 and 3 still print, in order.
struct FailingSeed {
    const char* name;
    // Seed 2's command; "{tmp}" stands for a temporary folder holding "file".
    std::vector<std::string> command;
    std::string report;  // the line naming seed 2 and how it failed
    // What RunSeeds returns: 1 where the seed's program itself exited with 1, and 4 where it was
    // killed, could not start or printed no summary.
    int status = 0;
};

void PrintTo(const FailingSeed& c, std::ostream* os) { *os << c.name; }

class FailingSeedRun : public testing::TestWithParam<FailingSeed> {
protected:
    // Seeds other than 2 get their normal command. The placeholder is replaced when it is the
    // whole argument, so a longer argument that contains it would pass through unchanged.
    std::vector<std::string> Command(std::uint64_t seed) const {
        if (seed != 2) return Simulate(seed);
        std::vector<std::string> args = GetParam().command;
        for (std::string& arg : args) {
            if (arg == "{tmp}/file") arg = (temp / "file").string();
        }
        return args;
    }

    // Made anew for each case. The table of cases is built before this folder exists, which is why
    // its commands carry a placeholder instead of a path.
    TempFolder temp;
};

TEST_P(FailingSeedRun, IsReportedBySeedWhileTheOthersStillPrint) {
    WriteText(temp / "file", "not a folder");
    std::string expected;
    // Seed 2's command is run here too, so whatever it prints before failing is part of the
    // expected output: "partial" in the killed case, or the long table in the one without a
    // summary.
    for (std::uint64_t seed = 1; seed <= 3; ++seed) expected += RunProgram(Command(seed)).out;

    std::ostringstream out;
    std::ostringstream errors;
    const int status = RunSeeds(
        SeedRange{.first = 1, .last = 3}, 3, [this](std::uint64_t seed) { return Command(seed); },
        out, errors);

    EXPECT_EQ(status, GetParam().status);
    EXPECT_EQ(WithoutWallTimes(out.str()), WithoutWallTimes(expected)) << "no summary over seeds";
    // The leading newline makes the report start a line of its own and rules out its being the
    // first; the time-limit messages of another seed come before it.
    EXPECT_THAT(errors.str(), HasSubstr("\n" + GetParam().report + "\n"));
    EXPECT_THAT(errors.str(), HasSubstr("\nzuva simulate: 1 of 3 seeds failed; no summary over "
                                        "the seeds\n"));
    for (const std::string& line : Lines(errors.str())) {
        EXPECT_THAT(line, MatchesRegex("(seed [123]: |zuva simulate: ).*")) << "unprefixed";
    }
}

// The failures differ in how far seed 2 gets: refused by its own program, finished with the wrong
// output, killed after printing a line, or never started. In the shell command, $$ is the shell's
// own process id, so it kills itself.
INSTANTIATE_TEST_SUITE_P(
    Ways, FailingSeedRun,
    testing::Values(
        FailingSeed{"UnusableDataFolder",
                    {ZUVA_PROGRAM, "simulate", "--seed", "2", "--data-dir", "{tmp}/file"},
                    "zuva simulate: seed 2 failed: exited with status 1",
                    1},
        // A long output (past any pipe's buffer) that is not a simulation's.
        FailingSeed{"NoSummaryLine",
                    {ZUVA_PROGRAM, "upgrades", "--levels", "1-3000", "--csv"},
                    "zuva simulate: seed 2 failed: its output did not end with a summary line",
                    4},
        FailingSeed{"KilledBySignal",
                    {"/bin/sh", "-c", "echo partial; kill -SEGV $$"},
                    "zuva simulate: seed 2 failed: killed by signal 11 (Segmentation fault)",
                    4},
        FailingSeed{"CannotStart",
                    {"/nonexistent/zuva", "simulate"},
                    "zuva simulate: seed 2 failed: cannot run /nonexistent/zuva: No such file or "
                    "directory",
                    4}),
    CaseName());

// The whole program: a seed's own refusal reaches stderr with its seed.
TEST(SimulateSeeds, ASeedsOwnErrorLinesArePrefixedWithTheSeed) {
    const TempFolder temp;
    WriteText(temp / "file", "not a folder");
    const Program program = RunProgram(
        {ZUVA_PROGRAM, "simulate", "--seeds", "7", "--data-dir", (temp / "file").string()});
    EXPECT_EQ(program.status, 1);
    EXPECT_EQ(program.out, "");
    // The whole of stderr is compared, which fixes the order too: the seed's own message, then how
    // that seed failed, then the count, with "seed" in the singular for one.
    EXPECT_EQ(program.errors, "seed 7: zuva: cannot create data folder '" +
                                  (temp / "file").string() +
                                  "': Not a directory\nzuva simulate: seed 7 failed: exited with "
                                  "status 1\nzuva simulate: 1 of 1 seed failed; no summary over "
                                  "the seeds\n");
}

// The program stopped while its seeds play: every seed's program stops too
// and removes its folder (none is left playing), even when the program
// itself is killed outright and cannot pass the stop on.
struct StopCase {
    const char* name;
    int signal;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StoppedSeeds : public testing::TestWithParam<StopCase> {};

TEST_P(StoppedSeeds, StopEverySeedsProgram) {
    const int signal = GetParam().signal;
    const TempFolder tmp;   // the programs' TMPDIR
    // Kept apart from the programs' TMPDIR, because the test takes an empty TMPDIR as proof that
    // the seeds cleaned up.
    const TempFolder logs;  // the program's stderr
    const std::string errorFile = (logs / "stderr").string();
    // Three of the six seeds can play at a time, and with so many runs none of them finishes, so
    // seeds 4 to 6 don't get a turn and the count of playing seeds settles at three.
    const pid_t pid =
        Spawn({ZUVA_PROGRAM, "simulate", "--seeds", "1-6", "--jobs", "3", "--runs", "100000"},
              Environment(tmp.Path().string()), "/dev/null", errorFile);
    ASSERT_NE(pid, 0);

    // All three seeds play once each new player's preferences are written.
    const auto playing = [&tmp] {
        const std::set<std::string> names = tmp.Entries();
        return std::count_if(names.begin(), names.end(), [&tmp](const std::string& name) {
            return fs::exists(tmp / name / "preferences.json");
        });
    };
    int status = 0;
    bool exited = false;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (playing() < 3 && !exited && std::chrono::steady_clock::now() < giveUp) {
        // With WNOHANG, waitpid returns 0 while the program is still running, so the loop goes on
        // polling. It returns the pid once, when the program has ended, and fills in status.
        exited = ::waitpid(pid, &status, WNOHANG) == pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Leaves before the kill below: the program has already been waited for, so its pid may by now
    // belong to another process.
    if (exited) FAIL() << "the program ended early: " << ReadText(errorFile);
    // If the seeds didn't all start in time, the program is killed outright so that the waitpid
    // below cannot hang, and the test fails after it.
    const bool started = playing() == 3;
    ::kill(pid, started ? signal : SIGKILL);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(started) << "three seeds did not start";
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : 0, signal);

    // Killed outright, the program cannot wait for its seeds: they stop alone.
    const auto cleanedBy = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // The seeds' programs are children of the program, not of this test, so it cannot wait for
    // them by pid; their folders disappearing is the sign that they ended.
    while (!tmp.Entries().empty() && std::chrono::steady_clock::now() < cleanedBy)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(tmp.Entries().empty()) << "a seed's program played on or left its folder behind";
    // SIGKILL cannot be caught, so the program had no chance to print its closing line and there
    // is no fixed stderr to compare.
    if (signal == SIGKILL) return;
    std::vector<std::string> errors = Lines(ReadText(errorFile));
    // One line from each of the three seeds playing, and the program's own, which must come last.
    ASSERT_EQ(errors.size(), 4u) << ReadText(errorFile);
    EXPECT_EQ(
        errors.back(),
        "zuva simulate: stopped by a signal in seed 1; nothing of the later seeds is printed");
    errors.pop_back();
    std::sort(errors.begin(), errors.end());
    // With the program's own line removed and the rest sorted, index 0 holds seed 1, index 1 seed
    // 2 and so on. Sorting by text gives seed order here because the seeds have one digit.
    for (std::size_t i = 0; i < errors.size(); ++i) {
        EXPECT_THAT(errors[i], MatchesRegex("seed " + std::to_string(i + 1) +
                                            ": zuva simulate: stopped by a signal during run "
                                            "[0-9]+; its results are not saved"));
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedSeeds,
                         testing::Values(StopCase{"SIGINT", SIGINT}, StopCase{"SIGTERM", SIGTERM},
                                         StopCase{"SIGKILL", SIGKILL}),
                         CaseName());

// The range's form and limits.
struct RangeCase {
    const char* name;
    const char* text;
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    const char* error = "";
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class SeedRangeText : public testing::TestWithParam<RangeCase> {};

TEST_P(SeedRangeText, ReadsOrSaysWhatIsWrong) {
    // No row expects 77, so finding it afterwards proves that a refused text left the range alone,
    // and finding other values that an accepted one set both ends.
    SeedRange range{.first = 77, .last = 77};
    const std::string error = ParseSeedRange(GetParam().text, range);
    EXPECT_EQ(error, GetParam().error);
    if (!error.empty()) {
        EXPECT_EQ(range.first, 77u) << "left as it was";
        return;
    }
    EXPECT_EQ(range.first, GetParam().first);
    EXPECT_EQ(range.last, GetParam().last);
}

// The limit is tested from both sides. "0-100000" counts both ends, so it is 100001 seeds and
// refused; the range at the top of 64 bits is exactly 100000 and accepted, though adding one to
// its last seed would wrap to 0.
INSTANTIATE_TEST_SUITE_P(
    Table, SeedRangeText,
    testing::Values(
        RangeCase{"Range", "1-8", 1, 8}, RangeCase{"OneSeed", "5", 5, 5},
        RangeCase{"OneSeedAsARange", "5-5", 5, 5},
        RangeCase{"AtTheTopOfSixtyFourBits", "18446744073709451616-18446744073709551615",
                  18446744073709451616u, 18446744073709551615u},
        RangeCase{"Reversed", "3-1", 0, 0, "the first seed must not be above the last, got 3-1"},
        RangeCase{"OneSeedTooMany", "0-100000", 0, 0, "at most 100000 seeds, got 0-100000"},
        RangeCase{"Negative", "-1", 0, 0, "must be at least 0, got -1"},
        RangeCase{"Word", "x", 0, 0, "must be a whole number, got \"x\""},
        RangeCase{"OpenEnd", "1-", 0, 0,
                  "expected A-B, two whole numbers from 0 to 18446744073709551615, got \"1-\""},
        RangeCase{"ThreeParts", "1-2-3", 0, 0,
                  "expected A-B, two whole numbers from 0 to 18446744073709551615, got "
                  "\"1-2-3\""},
        RangeCase{"PastSixtyFourBits", "1-18446744073709551616", 0, 0,
                  "expected A-B, two whole numbers from 0 to 18446744073709551615, got "
                  "\"1-18446744073709551616\""}),
    CaseName());

}  // namespace
