#include "commands/simulate_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/case_name.h"
#include "platform/io/json_parse.h"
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
