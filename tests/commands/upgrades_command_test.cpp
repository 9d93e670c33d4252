/*
 * Tests the upgrades table built from the real asset catalogue, from its text layout up to the
 * command line. The expected sizes come from the catalogue itself, one header line plus a row for
 * each upgrade at each level, so adding an upgrade to the assets does not break the counts. The
 * range parser is tried with literal texts, and the last test sends arguments through a CLI::App
 * into the command and counts the lines it writes.
 */
#include <gtest/gtest.h>
#include <CLI/CLI.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "commands/upgrades_command.h"
#include "support/game_fixture.h"

namespace {

// A newline at the end of the text gives no extra empty line, so the count is the header plus the
// rows whether or not the last row ends in one. An empty line in the middle would be counted.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(UpgradesTable, CsvRowsReadBackToTheFormulaValues) {
    const auto& catalogue = RealAssets().upgradeCatalogue;
    UpgradeTableOptions options;
    options.fromLevel = 2;
    options.toLevel = 4;
    options.csv = true;
    const auto lines = Lines(FormatUpgradeTable(catalogue, options));
    // Levels 2 to 4 include both ends, so each upgrade has three rows. This is an ASSERT because
    // the lines are indexed below.
    ASSERT_EQ(lines.size(), 1 + catalogue->upgrades.size() * 3);
    EXPECT_EQ(lines[0], "upgradeType,level,value,goldCost,expCost");

    // Row of the first upgrade at level 3, checked against the formulas.
    const UpgradeSO& first = catalogue->upgrades[0];
    std::istringstream row(lines[2]);
    std::string type, level, value, gold, exp;
    std::getline(row, type, ',');
    std::getline(row, level, ',');
    std::getline(row, value, ',');
    std::getline(row, gold, ',');
    std::getline(row, exp, ',');
    EXPECT_EQ(type, std::string(ToString(first.upgradeType)));
    EXPECT_EQ(level, "3");
    // Finds the upgrade's pair of the wanted type and evaluates it at level 3, the level of the
    // row being read.
    const auto formula = [&first](UpgradeValueType t) {
        for (const auto& pair : first.upgradeValuePairs) {
            if (pair.upgradeValueType == t)
                return UpgradesManager::CalculateValue(pair.balanceCalculationType,
                                                       pair.initialValue, pair.rates, 3);
        }
        // Reached when the upgrade has no pair of that type; the comparison then fails unless the
        // row holds -1 as well.
        return -1.0f;
    };
    // The comparison is exact, so the CSV has to print enough digits for a float to survive the
    // trip through text. Note the pairing below: goldCost is the permanent cost, expCost the plain
    // one.
    EXPECT_EQ(std::stof(value), formula(UpgradeValueType::UpgradeValue));
    EXPECT_EQ(std::stof(gold), formula(UpgradeValueType::UpgradeCostPermanent));
    EXPECT_EQ(std::stof(exp), formula(UpgradeValueType::UpgradeCost));
}

TEST(UpgradesTable, LevelRangeParsing) {
    struct Case {
        const char* text;
        bool ok;
        int from;
        int to;
    };
    // The edges are what matter: 100000 is the highest level taken and 100001 is refused,
    // 2147483647 still fits a 32-bit int while 99999999999 does not, and "-1-3" starts with the
    // separator itself.
    for (const Case c :
         {Case{"1-10", true, 1, 10}, Case{"5-5", true, 5, 5}, Case{"1-100000", true, 1, 100000},
          Case{"0-3", false, 0, 0}, Case{"4-2", false, 0, 0}, Case{"1-100001", false, 0, 0},
          Case{"1-2147483647", false, 0, 0}, Case{"1-99999999999", false, 0, 0},
          Case{"3", false, 0, 0}, Case{"a-b", false, 0, 0}, Case{"1-2x", false, 0, 0},
          Case{"-1-3", false, 0, 0}}) {
        // Fresh options for each case, so that a refused range can be seen to leave 1 and 10
        // untouched.
        UpgradeTableOptions options;
        std::string error;
        EXPECT_EQ(ParseLevelRange(c.text, options, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(options.fromLevel, c.from);
            EXPECT_EQ(options.toLevel, c.to);
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
            EXPECT_EQ(options.fromLevel, 1) << "a refused range leaves the default";
            EXPECT_EQ(options.toLevel, 10);
        }
    }
}

// Streaming the table gives, row for row, what the string form gives, in
// both layouts: the aligned one measures its columns over every row first.
TEST(UpgradesTable, StreamedTableMatchesTheWholeOne) {
    const auto& catalogue = RealAssets().upgradeCatalogue;
    for (const bool csv : {false, true}) {
        UpgradeTableOptions options;
        options.fromLevel = 1;
        // Sixty levels mix one-digit and two-digit level numbers, so the aligned layout has cells
        // of unequal length to pad.
        options.toLevel = 60;
        options.csv = csv;
        std::ostringstream streamed;
        WriteUpgradeTable(catalogue, options, streamed);
        const std::string whole = FormatUpgradeTable(catalogue, options);
        EXPECT_EQ(streamed.str(), whole);
        const auto lines = Lines(whole);
        ASSERT_EQ(lines.size(), 1 + catalogue->upgrades.size() * 60);
        if (!csv) {
            // Every row as wide as the header: the widths cover all rows.
            for (const std::string& line : lines) EXPECT_EQ(line.size(), lines[0].size()) << line;
        }
    }
}

// The command as the command line runs it: options parsed, then Run.
TEST(UpgradesCommand, PrintsTheTable) {
    struct Case {
        std::vector<std::string> args;
        std::size_t outLines;
    };
    const std::size_t upgrades = RealAssets().upgradeCatalogue->upgrades.size();
    // The first case gives no range and so relies on the default of levels 1 to 10; the second
    // covers levels 2 and 3, two rows per upgrade.
    const Case cases[] = {
        {{"upgrades"}, 1 + upgrades * 10},
        {{"upgrades", "--levels", "2-3", "--csv"}, 1 + upgrades * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        CLI::App app;
        UpgradesCommand command(app);
        // CLI11 takes a vector of arguments last one first, so the subcommand's name has to end up
        // at the back.
        std::vector<std::string> reversed(c.args.rbegin(), c.args.rend());
        app.parse(reversed);
        ASSERT_TRUE(command.IsChosen());
        std::ostringstream out;
        EXPECT_EQ(command.Run(RealAssets(), out), 0);
        EXPECT_EQ(Lines(out.str()).size(), c.outLines);
    }
}

}  // namespace
