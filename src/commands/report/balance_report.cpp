/*
 * Writes a report folder and reads its tables back. WriteBalanceReport removes the old page, then
 * writes the tables, works out the model, draws the charts and writes the page last, so a page in
 * the folder means that the steps before it succeeded. Each function stops at its first failure
 * and returns its text; an empty string means success.
 */
#include "commands/report/balance_report.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fmt/format.h>

#include "commands/report/balance_charts.h"
#include "commands/report/balance_model.h"
#include "commands/report/balance_page.h"
#include "commands/report/balance_tables.h"
#include "platform/io/atomic_file.h"
#include "platform/io/read_whole_file.h"

namespace fs = std::filesystem;

std::string PrepareReportFolder(const fs::path& folder) {
    std::error_code error;
    // A path that doesn't exist yet passes this test and is created below, along with any missing
    // parents. A folder already there is no error for create_directories.
    if (fs::exists(folder, error) && !fs::is_directory(folder, error))
        return fmt::format("'{}' is not a folder", folder.string());
    fs::create_directories(folder, error);
    if (error)
        return fmt::format("cannot create the folder '{}': {}", folder.string(), error.message());
    // Being allowed to write is not enough (a read-only disk): make a file.
    std::string probe = (folder / ".zuva-report-probe-XXXXXX").string();
    // mkstemp overwrites the X's in the buffer with the name it chose, which is why probe is not
    // const and why the unlink below finds the right file.
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return fmt::format("cannot write in the folder '{}': {}", folder.string(),
                           std::strerror(errno));
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

std::string WriteBalanceTables(const fs::path& folder, const BalanceRecords& records) {
    // All three texts are made before the first file is written. If a write fails, the tables
    // written before it stay in the folder.
    const std::pair<const char*, std::string> tables[] = {
        {kRunsTable, RunsCsv(records)},
        {kLevelsTable, LevelsCsv(records)},
        {kPurchasesTable, PurchasesCsv(records)},
    };
    for (const auto& [name, text] : tables) {
        std::string error;
        if (!platform::AtomicFile::Write(folder / name, text, &error)) return error;
    }
    return {};
}

std::string ReadBalanceTables(const fs::path& folder, BalanceRecords& records) {
    using Reader = std::string (*)(std::string_view, BalanceRecords&);
    const std::pair<const char*, Reader> tables[] = {
        {kRunsTable, ReadRunsCsv},
        {kLevelsTable, ReadLevelsCsv},
        {kPurchasesTable, ReadPurchasesCsv},
    };
    for (const auto& [name, read] : tables) {
        std::string error;
        const std::optional<std::string> text = platform::ReadWholeFile(folder / name, &error);
        if (!text) return error;
        // The tables are read in turn into the same records, so after an error these may already
        // hold rows and should not be used.
        if (std::string problem = read(*text, records); !problem.empty())
            return fmt::format("{}: {}", (folder / name).string(), problem);
    }
    return {};
}

std::string WriteBalanceReport(const fs::path& folder, const BalanceRecords& records,
                               const GameAssets& assets, const ReportSettings& settings) {
    // An older page must not stand beside newer tables if this one is cut short.
    std::error_code removed;
    // Removing a page that isn't there is no error, so a first report passes here too.
    fs::remove(folder / kReportPage, removed);
    if (removed)
        return fmt::format("cannot replace '{}': {}", (folder / kReportPage).string(),
                           removed.message());
    if (std::string error = WriteBalanceTables(folder, records); !error.empty()) return error;
    const BalanceModel model = MakeBalanceModel(records, assets);
    const fs::path chartsFolder = folder / kChartsFolder;
    std::error_code made;
    fs::create_directories(chartsFolder, made);
    if (made)
        return fmt::format("cannot create the folder '{}': {}", chartsFolder.string(),
                           made.message());
    std::vector<PageChart> charts;
    // Each drawing is used twice, as a file in the charts folder and as text for the page, where
    // the charts keep the order of this loop. One that fails ends the report without a page.
    for (const NamedChart& chart : MakeBalanceCharts(model)) {
        std::string error;
        std::optional<std::string> svg =
            DrawSvgChart(chart.plan, chartsFolder / chart.fileName, error);
        if (!svg) return error;
        charts.push_back({chart.plan.title, std::move(*svg)});
    }
    std::string error;
    if (!platform::AtomicFile::Write(folder / kReportPage, BalancePage(model, settings, charts),
                                     &error))
        return error;
    return {};
}
