#include "commands/simulate_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/game_fixture.h"

namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

struct Printed {
    int status = -1;
    std::vector<std::string> runLines;  // without the summary
    std::string summary;
    std::string errors;
};

Printed Simulate(const SimulationOptions& options) {
    std::ostringstream out;
    std::ostringstream errors;
    Printed printed;
    printed.status = RunSimulation(RealAssets(), options, out, errors);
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

TEST(Simulation, AnUnusableDataFolderStopsBeforeAnyRun) {
    TempFolder temp;
    WriteText(temp / "file", "not a folder");
    SimulationOptions options;
    options.dataDir = (temp / "file").string();
    const Printed printed = Simulate(options);
    EXPECT_EQ(printed.status, 1);
    EXPECT_TRUE(printed.runLines.empty());
    EXPECT_TRUE(printed.summary.empty());
    EXPECT_THAT(printed.errors, StartsWith("zuva simulate: cannot create data folder '"));
    EXPECT_THAT(printed.errors, EndsWith("Not a directory\n"));
}

}  // namespace
