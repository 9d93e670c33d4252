// `zuva simulate --report DIR`, through the real program: the tables agree
// with the run lines printed by the same invocation (no game number is
// pinned, since the physics decides them), the page holds every chart and
// nothing from outside, and a report is never left claiming to be complete
// when the simulation was not.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <map>
#include <thread>

#include "commands/program_run.h"
#include "commands/report/balance_tables.h"
#include "common/case_name.h"
#include "common/temp_folder.h"
#include "platform/io/json_parse.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Builds the argument list and runs nothing; the caller hands it to RunProgram, or to Spawn when
// the program is to be stopped part way. Options are appended as they come, so a flag and its
// value have to be two strings.
std::vector<std::string> Simulate(std::vector<std::string> options) {
    std::vector<std::string> args = {ZUVA_PROGRAM, "simulate"};
    args.insert(args.end(), options.begin(), options.end());
    return args;
}

// The run lines of a program's stdout, summaries left out.
std::vector<platform::JsonValue> RunLines(const std::string& out) {
    std::vector<platform::JsonValue> lines;
    for (const std::string& line : Lines(out)) {
        platform::JsonValue value = platform::json::Parse(line, "stdout");
        // Run lines are told from summaries by the "levelReached" key, so renaming that key in the
        // output would leave this list empty and trip the size checks in the tests.
        if (value.contains("levelReached")) lines.push_back(std::move(value));
    }
    return lines;
}

// A table as rows of named fields.
using Table = std::vector<std::map<std::string, std::string>>;

// The first line names the columns and each later line becomes one map keyed by those names, so
// the tests don't depend on column order. A file with no lines gives an empty table, which the
// size checks of ExpectTablesAgree then compare with the run lines.
Table ReadTable(const fs::path& file) {
    const std::vector<std::string> lines = Lines(ReadText(file));
    Table table;
    if (lines.empty()) return table;
    const auto split = [](const std::string& line) {
        // Starting with one empty field and opening another at each comma keeps empty cells:
        // "5,1,,permanent" gives four fields, the third one "". Quotes have no meaning here, so a
        // value holding a comma would be split in two.
        std::vector<std::string> fields(1);
        for (const char c : line) {
            if (c == ',') {
                fields.emplace_back();
            } else {
                fields.back() += c;
            }
        }
        return fields;
    };
    const std::vector<std::string> header = split(lines.front());
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> fields = split(lines[i]);
        // A row of the wrong width is reported but still read, which is why the loop below is
        // bounded by both sizes. Columns missing from a short row stay out of its map, and a later
        // at() on them throws. The row number counts the header as row 1.
        EXPECT_EQ(fields.size(), header.size()) << file << " row " << i + 1;
        auto& row = table.emplace_back();
        for (std::size_t f = 0; f < header.size() && f < fields.size(); ++f)
            row[header[f]] = fields[f];
    }
    return table;
}

// std::stod throws on empty text, so callers must pass cells that are filled; the level of a
// permanent purchase is empty and is compared as text instead.
double Number(const std::string& text) { return std::stod(text); }

// These names serve twice, as column names in the runs table and as keys of the printed JSON line,
// so a rename has to happen on both sides. The seed and timedOut are compared separately because
// the seed comes from the caller and timedOut is not a number.
const char* const kRunFields[] = {"run",   "levelReached", "maxLevel",          "goldEarned",
                                  "gold",  "expEarned",    "gameSeconds",       "frames",
                                  "kills", "runPurchases", "permanentPurchases"};

// Every table of one report against the run lines of the same invocation,
// seeds in the order given.
void ExpectTablesAgree(const fs::path& folder, const std::vector<platform::JsonValue>& lines,
                       const std::vector<std::uint64_t>& seedOfLine) {
    // The ASSERTs in this helper leave the helper alone, not the test that called it: the checks
    // after the call still run, though the test is already marked as failed.
    const Table runs = ReadTable(folder / kRunsTable);
    const Table levels = ReadTable(folder / kLevelsTable);
    const Table purchases = ReadTable(folder / kPurchasesTable);
    ASSERT_EQ(runs.size(), lines.size());
    // This cursor runs through the levels table across all runs and is never reset. If run 1
    // reached level 3 and run 2 level 2, they use rows 0 to 2 and 3 to 4, and the cursor ends at
    // 5, which must be the table's size.
    std::size_t level = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const platform::JsonValue& line = lines[i];
        const auto& row = runs[i];
        SCOPED_TRACE("run line " + std::to_string(i + 1));
        // The run line is matched to its table row by position alone, so seedOfLine needs an entry
        // for each line, in the order the lines were printed.
        EXPECT_EQ(row.at("seed"), std::to_string(seedOfLine[i]));
        // Both print the shortest text that reads back as the number: equal to the bit.
        for (const char* field : kRunFields)
            EXPECT_EQ(Number(row.at(field)), line.at(field).get<double>()) << field;
        EXPECT_EQ(row.at("timedOut"), line.at("timedOut").get<bool>() ? "true" : "false");

        // One row per level reached, in order, adding up to the run's totals.
        const int reached = line.at("levelReached").get<int>();
        int kills = 0;
        double gold = 0.0;
        double exp = 0.0;
        double end = 0.0;
        for (int l = 1; l <= reached; ++l, ++level) {
            // Stops before the index below passes the table's end, as happens when a run has fewer
            // level rows than the level it reached.
            ASSERT_LT(level, levels.size());
            const auto& lv = levels[level];
            EXPECT_EQ(lv.at("seed"), row.at("seed"));
            EXPECT_EQ(lv.at("run"), row.at("run"));
            EXPECT_EQ(lv.at("level"), std::to_string(l));
            // Levels must follow one another without a gap: level 1 starts at 0, and if it lasted
            // 30.5 seconds, level 2 has to start at 30.5. The margin absorbs the rounding of
            // repeated additions.
            EXPECT_NEAR(Number(lv.at("startSecond")), end, 1e-6) << "level " << l;
            end = Number(lv.at("startSecond")) + Number(lv.at("seconds"));
            kills += std::stoi(lv.at("kills"));
            gold += Number(lv.at("goldEarned"));
            exp += Number(lv.at("expEarned"));
        }
        EXPECT_EQ(kills, line.at("kills").get<int>());
        // Gold has to add up exactly, while experience may drift by rounding. Its margin grows
        // with the sum: at 999 experience it is 1e-9 * 1000, or one millionth.
        EXPECT_EQ(gold, line.at("goldEarned").get<double>());
        EXPECT_NEAR(exp, line.at("expEarned").get<double>(), 1e-9 * (1.0 + exp));
        EXPECT_NEAR(end, line.at("gameSeconds").get<double>(), 1e-6);

        int runSide = 0;
        int permanent = 0;
        for (const auto& p : purchases) {
            // Both columns are needed to pick out a run's purchases, since a report over several
            // seeds can hold the same run number under more than one seed.
            if (p.at("seed") != row.at("seed") || p.at("run") != row.at("run")) continue;
            EXPECT_GT(Number(p.at("cost")), 0.0);
            if (p.at("side") == "run") {
                ++runSide;
                EXPECT_LE(std::stoi(p.at("level")), reached);
                EXPECT_LE(Number(p.at("second")), line.at("gameSeconds").get<double>());
            } else {
                // A purchase is made either during a run or permanently, and a third kind of side
                // ends the check. A permanent one belongs to no level, so its cell must be empty
                // rather than 0.
                ASSERT_EQ(p.at("side"), "permanent");
                ++permanent;
                EXPECT_EQ(p.at("level"), "");
            }
        }
        EXPECT_EQ(runSide, line.at("runPurchases").get<int>());
        EXPECT_EQ(permanent, line.at("permanentPurchases").get<int>());
    }
    // Rows left over here would have passed unnoticed in the loop, which looks at no more rows
    // than the runs claim.
    EXPECT_EQ(level, levels.size()) << "level rows of no run";
}

// One short simulation of three runs shared by the tests that only read it.
class OneSeedReport : public testing::Test {
protected:
    // Runs once, before the first test of the suite. The two programs get the same seed and number
    // of runs and differ in --report alone, so a difference in their output comes from reporting.
    static void SetUpTestSuite() {
        folder = new TempFolder();
        const std::vector<std::string> options = {"--seed", "5", "--runs", "3"};
        std::vector<std::string> reported = options;
        reported.insert(reported.end(), {"--report", (*folder / "out").string()});
        withReport = new Program(RunProgram(Simulate(reported)));
        without = new Program(RunProgram(Simulate(options)));
    }
    static void TearDownTestSuite() {
        // Deleting here removes the folder as soon as the suite's last test is done, rather than
        // leaving it to the end of the whole test program.
        delete withReport;
        delete without;
        delete folder;
    }
    static fs::path Out() { return *folder / "out"; }

    // GoogleTest makes a new fixture object for each test, so results shared between tests have to
    // be static. The tests must leave them unchanged, as they may run in any order.
    static inline TempFolder* folder = nullptr;
    static inline Program* withReport = nullptr;
    static inline Program* without = nullptr;
};

TEST_F(OneSeedReport, PrintsTheSameLinesAsWithoutIt) {
    ASSERT_EQ(withReport->status, 0) << withReport->errors;
    ASSERT_EQ(without->status, 0) << without->errors;
    // Wall times differ between two invocations even with the same seed, so they are taken out
    // before comparing.
    EXPECT_EQ(WithoutWallTimes(withReport->out), WithoutWallTimes(without->out));
}

TEST_F(OneSeedReport, TablesAgreeWithTheRunLines) {
    ASSERT_EQ(withReport->status, 0) << withReport->errors;
    const std::vector<platform::JsonValue> lines = RunLines(withReport->out);
    ASSERT_EQ(lines.size(), 3u);
    ExpectTablesAgree(Out(), lines, {5, 5, 5});
}

TEST_F(OneSeedReport, PageHoldsEveryChartAndNothingFromOutside) {
    ASSERT_EQ(withReport->status, 0) << withReport->errors;
    const std::string page = ReadText(Out() / "report.html");
    ASSERT_THAT(page, HasSubstr("</html>"));
    for (const char* chart : {"level_per_run", "minutes_per_run", "gold_per_run",
                              "permanent_upgrades", "difficulty", "experience_and_prices"}) {
        // Each chart is written twice, as a file of its own in the charts folder and inline in the
        // page; this reads the file, and the count below covers the page.
        const std::string svg = ReadText(Out() / "charts" / (std::string(chart) + ".svg"));
        EXPECT_THAT(svg, HasSubstr("<svg")) << chart;
    }
    std::size_t charts = 0;
    for (std::size_t at = page.find("<svg"); at != std::string::npos;
         at = page.find("<svg", at + 1))
        ++charts;
    EXPECT_EQ(charts, 6u);
    for (const char* title : {"Level reached per run", "Length of each run", "Gold earned per run",
                              "Permanent upgrades", "Difficulty", "Experience per level"})
        EXPECT_THAT(page, HasSubstr("<h2>" + std::string(title))) << title;
    // Opens offline: no address, no file beside it, no script.
    for (const char* outside :
         {"http:", "https:", "src=", "href=", "<script", "<link", "@import", "file:"})
        EXPECT_THAT(page, testing::Not(HasSubstr(outside))) << outside;
    // The charts' clip paths are the page's own, one set per chart.
    for (std::size_t at = page.find("url("); at != std::string::npos;
         at = page.find("url(", at + 1))
        EXPECT_EQ(page.substr(at, 10), "url(#chart") << page.substr(at, 40);
    for (const char* id : {"id=\"chart1-", "id=\"chart6-"}) EXPECT_THAT(page, HasSubstr(id));

    // Whether a run hits the time limit is up to the game, so the expected answer is taken from
    // the run lines: one cut run is enough for the page to say NO.
    const bool anyCut = withReport->out.find("\"timedOut\":true") != std::string::npos;
    EXPECT_THAT(page, HasSubstr(anyCut ? "NO:" : "<td>yes</td>"));
}

TEST(SimulateReport, SaysWhenRunsWereCutOffByTheTimeLimit) {
    const TempFolder folder;
    // Three game seconds are too few for a run to end by itself, so both are cut off and the page
    // has to name them.
    const Program program = RunProgram(Simulate(
        {"--seed", "2", "--runs", "2", "--max-game-seconds", "3", "--report", folder.Path()}));
    ASSERT_EQ(program.status, 0) << program.errors;
    const std::vector<platform::JsonValue> lines = RunLines(program.out);
    ASSERT_EQ(lines.size(), 2u);
    ExpectTablesAgree(folder.Path(), lines, {2, 2});
    for (const auto& row : ReadTable(folder / kRunsTable)) EXPECT_EQ(row.at("timedOut"), "true");
    const std::string page = ReadText(folder / "report.html");
    EXPECT_THAT(page, HasSubstr("Some runs were cut off by the time limit"));
    EXPECT_THAT(page, HasSubstr("<td>2 runs: seed 2 run 1"));
    EXPECT_THAT(page, HasSubstr("NO: 2 runs were cut off after 3 game seconds"));
}

TEST(SimulateReport, MergesTheSeedsInSeedOrder) {
    const TempFolder folder;
    const fs::path out = folder / "new" / "report";  // made with its parent
    const Program program =
        RunProgram(Simulate({"--seeds", "7-9", "--jobs", "3", "--runs", "2", "--max-game-seconds",
                             "20", "--report", out.string()}));
    ASSERT_EQ(program.status, 0) << program.errors;
    const std::vector<platform::JsonValue> lines = RunLines(program.out);
    // Three seeds of two runs each. The seeds play side by side and may finish in any order, yet
    // lines and tables must both come out as 7, 7, 8, 8, 9, 9.
    ASSERT_EQ(lines.size(), 6u);
    ExpectTablesAgree(out, lines, {7, 7, 8, 8, 9, 9});
    // The seeds' own tables are gone; only the report is left.
    std::set<std::string> entries;
    for (const auto& entry : fs::directory_iterator(out)) entries.insert(entry.path().filename());
    EXPECT_EQ(entries, (std::set<std::string>{"charts", "levels.csv", "purchases.csv",
                                              "report.html", "runs.csv"}));
    EXPECT_THAT(ReadText(out / "report.html"), HasSubstr("seeds 7 to 9, 2 runs each"));
}

// A folder the report cannot go into is refused before anything is played.
struct BadFolder {
    const char* name;
    // A function rather than a string, because the temporary folder's path is not known until the
    // test runs, long after the table of cases is built.
    std::string (*make)(const TempFolder& tmp);  // the --report argument
    const char* says;
};

void PrintTo(const BadFolder& c, std::ostream* os) { *os << c.name; }

class BadReportFolder : public testing::TestWithParam<BadFolder> {};

TEST_P(BadReportFolder, IsAUsageErrorNamingIt) {
    const TempFolder tmp;
    WriteText(tmp / "file", "not a folder");
    const std::string dir = GetParam().make(tmp);
    // One seed and a range of seeds are started differently, so both forms must refuse the folder.
    // The value "1" is valid for either flag.
    for (const std::string seeds : {"--seed", "--seeds"}) {
        const Program program = RunProgram(Simulate({seeds, "1", "--runs", "1", "--report", dir}));
        EXPECT_EQ(program.status, 1) << seeds;
        EXPECT_EQ(program.out, "") << seeds;
        EXPECT_THAT(program.errors, HasSubstr("zuva: --report: ")) << seeds;
        EXPECT_THAT(program.errors, HasSubstr(GetParam().says)) << seeds;
        // An empty name is found in any text, so looking for it would prove nothing.
        if (!dir.empty()) {
            EXPECT_THAT(program.errors, HasSubstr(dir)) << seeds;
        }
    }
    // The refusal must leave no trace either: no report folder, and no parent made on the way to
    // it.
    EXPECT_EQ(tmp.Entries(), std::set<std::string>{"file"});
}

INSTANTIATE_TEST_SUITE_P(
    Folders, BadReportFolder,
    testing::Values(
        BadFolder{"AFile", [](const TempFolder& tmp) { return (tmp / "file").string(); },
                  "is not a folder"},
        BadFolder{"UnderAFile",
                  [](const TempFolder& tmp) { return (tmp / "file" / "report").string(); },
                  "cannot create the folder"},
        BadFolder{"Empty", [](const TempFolder&) { return std::string(); },
                  "the folder name is empty"}),
    CaseName());

// Stopped part way, the program writes no report at all: whatever was in the
// folder before stays as it was, and the seeds' own tables are removed.
struct StoppedCase {
    const char* name;
    std::vector<std::string> seeds;
};

void PrintTo(const StoppedCase& c, std::ostream* os) { *os << c.name; }

class StoppedReport : public testing::TestWithParam<StoppedCase> {};

TEST_P(StoppedReport, LeavesNoReport) {
    const TempFolder folder;
    const TempFolder logs;
    WriteText(folder / "report.html", "an older report");
    std::vector<std::string> options = GetParam().seeds;
    // So many runs cannot finish during the wait below, so the signal finds the program still
    // playing.
    options.insert(options.end(), {"--runs", "100000", "--report", folder.Path().string()});
    // The program's stderr goes to a separate folder, so that the listing of the report folder
    // below shows nothing but what the program left there.
    const pid_t pid = Spawn(Simulate(options), Environment(), "/dev/null", (logs / "err").string());
    ASSERT_NE(pid, 0);
    // Some runs played: the first gold is earned a few seconds of game time in.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ::kill(pid, SIGTERM);
    int status = 0;
    // Waiting for the program's end comes before looking at the folder, since it may still be
    // removing the seeds' own tables after the signal arrives.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status)) << ReadText(logs / "err");
    EXPECT_EQ(folder.Entries(), std::set<std::string>{"report.html"});
    EXPECT_EQ(ReadText(folder / "report.html"), "an older report");
    EXPECT_THAT(ReadText(logs / "err"), HasSubstr("no report written to"));
}

INSTANTIATE_TEST_SUITE_P(Runs, StoppedReport,
                         testing::Values(StoppedCase{"OneSeed", {"--seed", "1"}},
                                         StoppedCase{"Seeds", {"--seeds", "1-2", "--jobs", "2"}}),
                         CaseName());

}  // namespace
