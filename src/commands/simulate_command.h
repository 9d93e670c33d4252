#pragma once
// `zuva simulate`: plays consecutive runs of the real scene headless at a
// fixed real frame time of 1/60 s, with a buying policy standing in for the
// player, and prints one JSON line per run and a summary line.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "commands/report/balance_report.h"
#include "commands/simulate_seeds.h"
#include "commands/subcommand.h"
#include "scene/game_context.h"

class BalanceRecorder;

enum class SimulationPolicy { Greedy, Idle };

// More runs than any balance study waits for; keeps counts well inside int.
constexpr int kMaxSimulationRuns = 100000;

// Checked by the command line: 1 <= runs <= kMaxSimulationRuns, a finite
// maxGameSeconds above 0.
struct SimulationOptions {
    int runs = 1;
    std::uint64_t seed = 1;
    // Empty: a fresh temporary folder (a new player), removed afterwards.
    std::optional<std::string> dataDir;
    SimulationPolicy policy = SimulationPolicy::Greedy;
    double maxGameSeconds = 3600.0;
    // How the local ad service and online services behave (ZUVA_ADS, ...).
    ServicesSettings services;
};

// Returns the process exit status; errors go to `errors` as one line. A
// failed save stops the simulation at once (kExitNotSaved). SIGINT and
// SIGTERM stop it at the next frame, after which the temporary folder is
// removed and 128 + the signal returned; InterruptSignals::Caught() tells
// the caller to die by it.
// A recorder, when given, watches every run for the balance report.
int RunSimulation(const GameAssets& assets, const SimulationOptions& options, std::ostream& out,
                  std::ostream& errors, BalanceRecorder* recorder = nullptr);

// `zuva simulate [--runs N] [--seed S | --seeds A-B [--jobs N]] [--policy greedy|idle]
// [--max-game-seconds T] [--report DIR]`.
class SimulateCommand final : public Subcommand {
public:
    explicit SimulateCommand(CLI::App& app);

    // Runs the simulation over dataDir (the command line's --data-dir) with
    // the console log down to errors, so that out holds only the JSON lines.
    // With --seeds, each seed runs in a program of its own (this one, reading
    // assetsFolder), and a range of more than one seed refuses a data folder.
    int Run(const GameAssets& assets, const std::filesystem::path& assetsFolder,
            const std::optional<std::string>& dataDir, std::ostream& out, std::ostream& errors);

private:
    // The simulation of one seed, and its report or tables when asked for.
    int RunOneSeed(const GameAssets& assets, std::ostream& out, std::ostream& errors);
    // --seeds: each seed's tables in a folder of their own under DIR, merged
    // in seed order once every seed is done; the report only if all went well.
    int RunSeedsWithReport(const GameAssets& assets, const std::filesystem::path& assetsFolder,
                           const std::optional<std::string>& dataDir, int jobs, std::ostream& out,
                           std::ostream& errors);
    ReportSettings Settings() const;

    // What one seed's program is given: the options of this command line.
    // tablesFolder: where the seed writes its report tables, if anywhere.
    std::vector<std::string> SeedArguments(
        std::uint64_t seed, const std::filesystem::path& assetsFolder,
        const std::optional<std::string>& dataDir,
        const std::optional<std::filesystem::path>& tablesFolder) const;

    SimulationOptions _options;
    std::string _policy = "greedy";
    // As typed, so that each seed's program reads the very same number.
    std::optional<std::string> _maxGameSecondsText;
    std::optional<SeedRange> _seeds;
    int _jobs = 0;  // 0: DefaultSimulationJobs()
    // --report DIR, as typed.
    std::optional<std::string> _reportDir;
    // A seed's own process under --seeds: its tables only, for the command
    // over all seeds to merge.
    bool _reportTablesOnly = false;
    // Set per seed while RunSeeds starts them: where that seed's tables go.
};
