#pragma once
// The report's tables as CSV text: runs.csv, levels.csv and purchases.csv.
// A header row, then one row per record; fields quoted as RFC 4180 says
// where they hold a comma, a quote or a line break. Numbers are written
// without the process locale, as the shortest text that reads back to the
// same value (integers without a point), so every table agrees with the run
// lines to the last digit. A field that does not apply is empty.
//
// The reader takes back what the writer wrote (a seed's tables, merged by
// the command over all seeds) and refuses anything else with a reason.

#include <string>
#include <string_view>

#include "commands/report/balance_records.h"

inline constexpr const char* kRunsTable = "runs.csv";
inline constexpr const char* kLevelsTable = "levels.csv";
inline constexpr const char* kPurchasesTable = "purchases.csv";

std::string RunsCsv(const BalanceRecords& records);
std::string LevelsCsv(const BalanceRecords& records);
std::string PurchasesCsv(const BalanceRecords& records);

// One field, quoted only where it must be.
std::string CsvField(std::string_view text);

// Appends the rows of one table's text to records. Empty on success, else
// what is wrong, naming the row.
std::string ReadRunsCsv(std::string_view text, BalanceRecords& records);
std::string ReadLevelsCsv(std::string_view text, BalanceRecords& records);
std::string ReadPurchasesCsv(std::string_view text, BalanceRecords& records);
