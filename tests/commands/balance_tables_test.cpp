/*
 * Checks the CSV side of the balance reports in three parts: how one field is quoted, whether
 * records survive being written and read back, and how broken purchase tables are refused. The
 * readers return an error text, empty on success, and fill the records passed in. Quoting and
 * refusals are tables of named cases; the round trip is one test built on values that are easily
 * damaged in printing.
 */
#include "commands/report/balance_tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/case_name.h"

namespace {

using testing::HasSubstr;

struct FieldCase {
    const char* name;
    const char* text;
    const char* written;
};

// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class CsvFieldText : public testing::TestWithParam<FieldCase> {};

TEST_P(CsvFieldText, IsQuotedOnlyWhereItMustBe) {
    EXPECT_EQ(CsvField(GetParam().text), GetParam().written);
}

// A comma, a quote or a line break puts quotes around the field, and inner quotes are doubled: say
// "hi" becomes "say ""hi""". An empty text stays empty rather than turning into a pair of quotes.
INSTANTIATE_TEST_SUITE_P(Fields, CsvFieldText,
                         testing::Values(FieldCase{"Plain", "Damage", "Damage"},
                                         FieldCase{"Empty", "", ""},
                                         FieldCase{"Comma", "a,b", "\"a,b\""},
                                         FieldCase{"Quote", "say \"hi\"", "\"say \"\"hi\"\"\""},
                                         FieldCase{"LineBreak", "a\nb", "\"a\nb\""}),
                         CaseName());

// What a seed's process writes, the command over all seeds reads back to
// the same rows, to the last bit.
TEST(BalanceTables, ReadBackWhatWasWritten) {
    BalanceRecords written;
    // The seed is 2^64 - 1, which a double cannot hold, so a reader going through floating point
    // would change it. As a double, 0.1 + 0.2 is 0.30000000000000004 and would come back as 0.3 if
    // written with fewer than 17 digits.
    written.runs.push_back({.seed = 18446744073709551615u,
                            .run = 2,
                            .levelReached = 7,
                            .maxLevel = 9,
                            .goldEarned = 120.0,
                            .gold = 0.1 + 0.2,
                            .expEarned = 1.0 / 3.0,
                            .gameSeconds = 301.5,
                            .frames = 18090,
                            .kills = 140,
                            .runPurchases = 12,
                            .permanentPurchases = 3,
                            .timedOut = true});
    // 1e-7 and 1e20 try very small and very large numbers, and heroHp is a float, whose 0.1f
    // differs from the double 0.1.
    written.levels.push_back({.seed = 3,
                              .run = 1,
                              .level = 4,
                              .startSecond = 1e-7,
                              .seconds = 33.25,
                              .kills = 20,
                              .goldEarned = 20.0,
                              .expEarned = 1e20,
                              .heroHp = 0.1f});
    // A purchase with neither second nor level: both must come back as absent, not as 0. The
    // negative balance must keep its sign.
    written.purchases.push_back({.seed = 3,
                                 .run = 1,
                                 .second = std::nullopt,
                                 .level = std::nullopt,
                                 .upgrade = UpgradeType::AttackSpeed,
                                 .isPermanent = true,
                                 .levelBought = 2,
                                 .cost = 10.4,
                                 .balanceAfter = -0.4});
    written.purchases.push_back({.seed = 3,
                                 .run = 1,
                                 .second = 2.5,
                                 .level = 1,
                                 .upgrade = UpgradeType::ExperiencePerLevel,
                                 .isPermanent = false,
                                 .levelBought = 5,
                                 .cost = 7.0,
                                 .balanceAfter = 0.0});
    // One object takes all three tables, so each reader must leave the rows of the others in
    // place.
    BalanceRecords read;
    ASSERT_EQ(ReadRunsCsv(RunsCsv(written), read), "");
    ASSERT_EQ(ReadLevelsCsv(LevelsCsv(written), read), "");
    ASSERT_EQ(ReadPurchasesCsv(PurchasesCsv(written), read), "");
    // The sizes are asserted before the rows are indexed, since indexing a missing row would be
    // undefined behaviour.
    ASSERT_EQ(read.runs.size(), 1u);
    EXPECT_EQ(read.runs[0].seed, written.runs[0].seed);
    // EXPECT_EQ compares doubles exactly, with no tolerance, so a single lost bit fails the test.
    EXPECT_EQ(read.runs[0].gold, written.runs[0].gold);
    EXPECT_EQ(read.runs[0].expEarned, written.runs[0].expEarned);
    EXPECT_TRUE(read.runs[0].timedOut);
    ASSERT_EQ(read.levels.size(), 1u);
    EXPECT_EQ(read.levels[0].startSecond, 1e-7);
    EXPECT_EQ(read.levels[0].heroHp, 0.1f);
    ASSERT_EQ(read.purchases.size(), 2u);
    EXPECT_FALSE(read.purchases[0].second.has_value());
    EXPECT_TRUE(read.purchases[0].isPermanent);
    EXPECT_EQ(read.purchases[0].upgrade, UpgradeType::AttackSpeed);
    EXPECT_EQ(read.purchases[0].balanceAfter, -0.4);
    EXPECT_EQ(read.purchases[1].second, 2.5);
    EXPECT_EQ(read.purchases[1].level, 1);
    EXPECT_EQ(read.purchases[1].upgrade, UpgradeType::ExperiencePerLevel);
    // Writing the read rows again covers the purchase fields not checked by name, such as cost and
    // levelBought.
    EXPECT_EQ(PurchasesCsv(read), PurchasesCsv(written));
}

struct BrokenCase {
    const char* name;
    const char* text;
    // A part of the expected message, not the whole of it.
    const char* says;
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenPurchases : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenPurchases, AreRefusedWithTheRow) {
    BalanceRecords records;
    EXPECT_THAT(ReadPurchasesCsv(GetParam().text, records), HasSubstr(GetParam().says));
}

// The header counts as row 1, so the first data row is reported as row 2. The row cases each break
// one thing: NotANumber puts x in the run column, and UnknownUpgrade is complete but for the name
// Luck.
INSTANTIATE_TEST_SUITE_P(
    Tables, BrokenPurchases,
    testing::Values(
        BrokenCase{"Empty", "", "the header is not"},
        BrokenCase{"OtherHeader", "seed,run\n1,1\n", "the header is not"},
        BrokenCase{"ShortRow",
                   "seed,run,second,level,upgrade,side,levelBought,cost,balanceAfter\n1,1\n",
                   "row 2: 2 fields, 9 expected"},
        BrokenCase{"NotANumber",
                   "seed,run,second,level,upgrade,side,levelBought,cost,balanceAfter\n"
                   "1,x,,,Damage,run,2,1,0\n",
                   "row 2: cannot read \"x\""},
        BrokenCase{"UnknownUpgrade",
                   "seed,run,second,level,upgrade,side,levelBought,cost,balanceAfter\n"
                   "1,1,,,Luck,run,2,1,0\n",
                   "\"Luck\" is neither"},
        BrokenCase{"OpenQuote",
                   "seed,run,second,level,upgrade,side,levelBought,cost,balanceAfter\n\"1,1\n",
                   "not closed"}),
    CaseName());

}  // namespace
