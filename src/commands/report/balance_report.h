#pragma once
// The balance report of `zuva simulate --report DIR`: the three tables
// (balance_tables.h), one SVG file per chart in DIR/charts/, and
// DIR/report.html, a page that holds the summary and every chart inline and
// refers to nothing outside itself. report.html is written last, so a
// report.html beside the tables always belongs to them.

#include <cstdint>
#include <filesystem>
#include <string>

#include "commands/report/balance_records.h"
#include "scene/game_context.h"

inline constexpr const char* kReportPage = "report.html";
inline constexpr const char* kChartsFolder = "charts";

// How the simulation was asked for, as the page says it.
struct ReportSettings {
    std::uint64_t firstSeed = 1;
    std::uint64_t lastSeed = 1;
    int runs = 1;
    std::string policy;
    double maxGameSeconds = 0.0;
};

// Creates folder (and its parents) if missing and checks that files can be
// made in it. Empty on success, else the reason, naming the path.
std::string PrepareReportFolder(const std::filesystem::path& folder);

// The three tables only (what a seed's own process hands to the command
// over all seeds). Empty on success, else the reason, naming the file.
std::string WriteBalanceTables(const std::filesystem::path& folder, const BalanceRecords& records);
// Appends the three tables of folder to records.
std::string ReadBalanceTables(const std::filesystem::path& folder, BalanceRecords& records);

// Tables, charts and page. Call with no game scene running (the charts'
// formulas make one of their own).
std::string WriteBalanceReport(const std::filesystem::path& folder, const BalanceRecords& records,
                               const GameAssets& assets, const ReportSettings& settings);
