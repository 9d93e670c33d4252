#include "commands/simulate_command.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/case_name.h"
#include "platform/io/atomic_file.h"
#include "platform/io/json_parse.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing::EndsWith;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::StartsWith;

struct Printed {
    int status = -1;
    std::vector<std::string> runLines;  // without the summary
    std::string summary;
    std::string errors;
};

Printed Simulate(const SimulationOptions& options, const GameAssets& assets = RealAssets()) {
    std::ostringstream out;
    std::ostringstream errors;
    Printed printed;
    printed.status = RunSimulation(assets, options, out, errors);
    printed.errors = errors.str();
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("{\"runs\"", 0) == 0) {
            printed.summary = line;
        } else {
            printed.runLines.push_back(line);
        }
    }
    return printed;
}

std::vector<std::string> RunLines(std::uint64_t seed) {
    SimulationOptions options;
    options.runs = 2;
    options.seed = seed;
    options.maxGameSeconds = 1800.0;
    const Printed printed = Simulate(options);
    EXPECT_EQ(printed.status, 0);
    // The summary's wall time differs from run to run, so only run lines compare.
    return printed.runLines;
}

TEST(Simulation, TheSameSeedPrintsTheSameLines) {
    const auto first = RunLines(11);
    const auto second = RunLines(11);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first, second);
    EXPECT_NE(first[0].find("\"run\":1"), std::string::npos);
    EXPECT_NE(first[0].find("\"timedOut\":false"), std::string::npos);
}

// A run cut short still prints its line, and stderr says what held it.
TEST(Simulation, ARunPastItsTimeLimitIsReportedAndExplained) {
    SimulationOptions options;
    options.seed = 3;
    options.maxGameSeconds = 5.0;
    const Printed printed = Simulate(options);
    EXPECT_EQ(printed.status, 0);
    ASSERT_EQ(printed.runLines.size(), 1u);
    EXPECT_THAT(printed.runLines[0], HasSubstr("\"timedOut\":true"));
    EXPECT_THAT(printed.summary, StartsWith("{\"runs\":1,"));
    EXPECT_THAT(printed.errors, StartsWith("zuva simulate: run 1 timed out on level 1: timer "));
    EXPECT_THAT(printed.errors, HasSubstr(", changing level no, released "));
    EXPECT_THAT(printed.errors, HasSubstr(", hero hp "));
    EXPECT_THAT(printed.errors, HasSubstr(", free coins "));
    EXPECT_THAT(printed.errors, EndsWith("\n"));
}

// A run cut off at its limit ends as a death would: its best level is saved,
// so no line shows a best level below the level it reached, and the next
// run starts from it.
TEST(Simulation, ACutOffRunKeepsTheLevelItReachedAsItsBest) {
    TempFolder temp;
    SimulationOptions options;
    options.runs = 2;
    options.seed = 3;
    options.maxGameSeconds = 70.0;
    options.dataDir = temp.Path().string();
    const Printed printed = Simulate(options);
    EXPECT_EQ(printed.status, 0);
    ASSERT_EQ(printed.runLines.size(), 2u);
    int best = 0;
    for (const std::string& text : printed.runLines) {
        const platform::JsonValue line = platform::json::Parse(text, "run line");
        EXPECT_TRUE(line["timedOut"].get<bool>()) << text;
        const int reached = line["levelReached"].get<int>();
        EXPECT_GE(reached, 2) << "the limit should fall past the first level: " << text;
        best = std::max(best, reached);
        EXPECT_EQ(line["maxLevel"].get<int>(), best) << text;
    }
    const platform::JsonValue save = platform::json::LoadFile(temp / "general.json");
    EXPECT_EQ(save["maxLevel"].get<int>(), best);
}

// Prices that never climb out of reach: the player still buys one level per
// click, so a run lasts its frames and a menu visit stops at its bound.
struct EndlessPrices {
    const char* name;
    float initialValue;
    float rate;  // Geometric: each level's cost is the last one's times this
};

// The case's name in test listings, not its bytes.
void PrintTo(const EndlessPrices& prices, std::ostream* os) { *os << prices.name; }

class BuyingStaysBounded : public testing::TestWithParam<EndlessPrices> {};

TEST_P(BuyingStaysBounded, EveryRunEndsAndEachMenuStopsAtItsBound) {
    GameAssets assets = RealAssets();
    auto catalogue = std::make_shared<UpgradeCatalogue>(*assets.upgradeCatalogue);
    for (UpgradeSO& upgrade : catalogue->upgrades) {
        for (UpgradeValuePair& row : upgrade.upgradeValuePairs) {
            if (row.upgradeValueType == UpgradeValueType::UpgradeValue) continue;
            row.balanceCalculationType = BalanceCalculationType::Geometric;
            row.initialValue = GetParam().initialValue;
            row.rates = {GetParam().rate};
        }
    }
    assets.upgradeCatalogue = catalogue;

    SimulationOptions options;
    options.runs = 2;
    options.seed = 5;
    options.maxGameSeconds = 40.0;
    const Printed printed = Simulate(options, assets);
    EXPECT_EQ(printed.status, 0);
    ASSERT_EQ(printed.runLines.size(), 2u);
    for (const std::string& text : printed.runLines) {
        const platform::JsonValue line = platform::json::Parse(text, "run line");
        // One purchase a frame at most; at prices like these there is always one to make.
        EXPECT_GT(line["runPurchases"].get<int>(), 0) << text;
        EXPECT_LE(line["runPurchases"].get<std::int64_t>(), line["frames"].get<std::int64_t>())
            << text;
    }
    // The second menu visit, with the first run's gold, buys up to the bound.
    const platform::JsonValue second = platform::json::Parse(printed.runLines[1], "run line");
    EXPECT_EQ(second["permanentPurchases"].get<int>(), 3600);
    EXPECT_THAT(
        printed.errors,
        HasSubstr("zuva simulate: run 2: stopped buying permanent upgrades after 3600 "
                  "purchases in the menu (one a frame); the cheapest is still affordable\n"));
}

INSTANTIATE_TEST_SUITE_P(Prices, BuyingStaysBounded,
                         testing::Values(EndlessPrices{"Free", 0.0f, 1.0f},
                                         EndlessPrices{"FallingWithTheLevel", 0.4f, 0.5f}),
                         CaseName{});

// The player buys by clicking the rows' buttons, so every purchase a line
// counts is a level in the save: the permanent ones of every run, and the
// run levels of the last run (the save keeps the run's own).
TEST(Simulation, EveryCountedPurchaseIsALevelBoughtThroughTheScreens) {
    TempFolder temp;
    SimulationOptions options;
    options.runs = 3;
    options.seed = 4;
    options.dataDir = temp.Path().string();
    const Printed printed = Simulate(options);
    ASSERT_EQ(printed.status, 0) << printed.errors;
    ASSERT_EQ(printed.runLines.size(), 3u);
    int permanent = 0;
    int lastRun = 0;
    for (const std::string& text : printed.runLines) {
        const platform::JsonValue line = platform::json::Parse(text, "run line");
        permanent += line["permanentPurchases"].get<int>();
        lastRun = line["runPurchases"].get<int>();
    }
    EXPECT_GT(permanent, 0);
    EXPECT_GT(lastRun, 0);
    const platform::JsonValue save = platform::json::LoadFile(temp / "general.json");
    const auto levelsBought = [&save](const char* side) {
        int bought = 0;
        for (const platform::JsonValue& entity : save.at(side).at("upgradeEntities"))
            bought += entity["upgradeLevel"].get<int>() - 1;
        return bought;
    };
    EXPECT_EQ(levelsBought("permanentUpgradesData"), permanent);
    EXPECT_EQ(levelsBought("levelUpgradesData"), lastRun);
}

// A chosen upgrade whose chapter has no tab cannot be reached by a click:
// the simulation stops with the run, the element and the reason.
struct UnreachableChoice {
    const char* name;
    UpgradeValueType freeCost;  // makes the tabless upgrade the cheapest
    const char* line;
};

void PrintTo(const UnreachableChoice& c, std::ostream* os) { *os << c.name; }

class UnreachableUpgrade : public testing::TestWithParam<UnreachableChoice> {};

TEST_P(UnreachableUpgrade, StopsWithTheRunTheElementAndTheReason) {
    GameAssets assets = RealAssets();
    auto catalogue = std::make_shared<UpgradeCatalogue>(*assets.upgradeCatalogue);
    std::erase_if(catalogue->chapters, [](const UpgradesChapterSO& chapter) {
        return chapter.upgradeChapterType == UpgradeChapterType::ExperienceGain;
    });
    for (UpgradeSO& upgrade : catalogue->upgrades) {
        if (upgrade.upgradeType != UpgradeType::ExperiencePerEnemy) continue;
        for (UpgradeValuePair& row : upgrade.upgradeValuePairs) {
            if (row.upgradeValueType != GetParam().freeCost) continue;
            row.balanceCalculationType = BalanceCalculationType::Geometric;
            row.initialValue = 0.0f;
            row.rates = {1.0f};
        }
    }
    assets.upgradeCatalogue = catalogue;

    SimulationOptions options;
    options.runs = 2;
    const Printed printed = Simulate(options, assets);
    EXPECT_EQ(printed.status, 2);
    EXPECT_TRUE(printed.runLines.empty());
    EXPECT_TRUE(printed.summary.empty());
    EXPECT_EQ(printed.errors, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, UnreachableUpgrade,
    testing::Values(
        UnreachableChoice{"InTheMenu", UpgradeValueType::UpgradeCostPermanent,
                          "zuva simulate: run 1: click MenuPart/ChapterTab_ExperienceGain: no "
                          "element of the screen has that name\n"},
        UnreachableChoice{"DuringARun", UpgradeValueType::UpgradeCost,
                          "zuva simulate: run 1: click GamePart/ChapterTab_ExperienceGain: no "
                          "element of the screen has that name\n"}),
    CaseName());

TEST(Simulation, AnUnusableDataFolderStopsBeforeAnyRun) {
    TempFolder temp;
    WriteText(temp / "file", "not a folder");
    SimulationOptions options;
    options.dataDir = (temp / "file").string();
    const Printed printed = Simulate(options);
    EXPECT_EQ(printed.status, 1);
    EXPECT_TRUE(printed.runLines.empty());
    EXPECT_TRUE(printed.summary.empty());
    EXPECT_THAT(printed.errors, StartsWith("zuva: cannot create data folder '"));
    EXPECT_THAT(printed.errors, EndsWith("Not a directory\n"));
}

TEST(Simulation, AnEmptyDataFolderNameIsRefusedNotTheRealFolder) {
    SimulationOptions options;
    options.dataDir = "";
    const Printed printed = Simulate(options);
    EXPECT_EQ(printed.status, 1);
    EXPECT_TRUE(printed.runLines.empty());
    EXPECT_EQ(printed.errors, "zuva: the data folder given on the command line is empty\n");
}

// A save that fails (a full disk, a lost folder) stops the simulation at
// once: a next run would start from the old file. The old file is kept.
struct SaveFault {
    const char* name;
    platform::AtomicWriteStep step;
};

void PrintTo(const SaveFault& c, std::ostream* os) { *os << c.name; }

class FailedSave : public testing::TestWithParam<SaveFault> {};

TEST_P(FailedSave, StopsWithTheRunAndTheReason) {
    TempFolder temp;
    SimulationOptions options;
    options.dataDir = temp.Path().string();
    options.seed = 2;
    ASSERT_EQ(Simulate(options).status, 0);
    const std::string saved = ReadText(temp / "general.json");
    ASSERT_FALSE(saved.empty());

    options.runs = 2;
    Printed printed;
    {
        const platform::AtomicWriteFault fault(GetParam().step);
        printed = Simulate(options);
    }
    EXPECT_EQ(printed.status, 3);
    EXPECT_EQ(printed.runLines.size(), 1u) << "no run after the failed save";
    EXPECT_TRUE(printed.summary.empty());
    EXPECT_THAT(printed.errors,
                StartsWith("zuva simulate: run 1's results were not saved: Save failed, the "
                           "previous file is kept: "));
    EXPECT_THAT(printed.errors, HasSubstr("general.json"));
    EXPECT_THAT(printed.errors, EndsWith("Input/output error\n"));
    EXPECT_EQ(std::count(printed.errors.begin(), printed.errors.end(), '\n'), 1);
    EXPECT_EQ(ReadText(temp / "general.json"), saved);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FailedSave,
    testing::Values(SaveFault{"DiskFullWhileWriting", platform::AtomicWriteStep::Write},
                    SaveFault{"RenameRefused", platform::AtomicWriteStep::Rename}),
    CaseName());

// The real program, killed mid-simulation: it removes its temporary folder
// and then dies by the same signal, as a shell expects.
struct SignalCase {
    const char* name;
    int signal;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class InterruptedSimulation : public testing::TestWithParam<SignalCase> {};

TEST_P(InterruptedSimulation, RemovesItsFolderAndDiesByTheSignal) {
    const int signal = GetParam().signal;
    const TempFolder tmp;   // the program's TMPDIR
    const TempFolder logs;  // its stderr
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, "TMPDIR=", 7) != 0) env.emplace_back(*entry);
    }
    env.push_back("TMPDIR=" + tmp.Path().string());
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = ZUVA_PROGRAM;
    std::vector<std::string> args = {program, "simulate", "--runs", "100000"};
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string errorFile = (logs / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT, 0600);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);

    // The run is under way once the new player's preferences are written.
    fs::path folder;
    int status = 0;
    bool exited = false;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (folder.empty() && !exited && std::chrono::steady_clock::now() < giveUp) {
        for (const std::string& name : tmp.Entries()) {
            if (fs::exists(tmp / name / "preferences.json")) folder = tmp / name;
        }
        exited = ::waitpid(pid, &status, WNOHANG) == pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (exited) FAIL() << "the program ended early: " << ReadText(errorFile);
    ::kill(pid, folder.empty() ? SIGKILL : signal);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_FALSE(folder.empty()) << "no simulation folder appeared";

    EXPECT_THAT(folder.filename().string(), MatchesRegex("zuva-simulate-[A-Za-z0-9]{6}"));
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : 0, signal);
    EXPECT_TRUE(tmp.Entries().empty());
    EXPECT_THAT(ReadText(errorFile),
                MatchesRegex("zuva simulate: stopped by a signal during run [0-9]+; its results "
                             "are not saved\n"));
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedSimulation,
                         testing::Values(SignalCase{"SIGINT", SIGINT},
                                         SignalCase{"SIGTERM", SIGTERM}),
                         CaseName());

}  // namespace
