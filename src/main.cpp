// Command line of the game. Without a command the game plays in a window;
// the commands run the same scene headless.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "platform/io/json_error.h"
#include "platform/log/log.h"
#include "scene/assets/asset_folder.h"
#include "scene/commands/simulation.h"
#include "scene/commands/upgrades_table.h"
#include "scene/game_context.h"

namespace {

constexpr int kExitUsage = 1;
constexpr int kExitBadData = 2;

int RunUpgrades(const GameAssets& assets, const std::string& levels, bool csv) {
    UpgradeTableOptions options;
    options.csv = csv;
    std::string error;
    if (!levels.empty() && !ParseLevelRange(levels, options, error)) {
        std::cerr << "zuva upgrades: " << error << '\n';
        return kExitUsage;
    }
    std::cout << FormatUpgradeTable(assets.upgradeCatalogue, options);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Zuva: ride through endless ruins, throw bolts, grow stronger."};
    app.require_subcommand(0, 1);

    std::optional<std::string> assetsDir;
    std::optional<std::string> dataDir;
    app.add_option("--assets-dir", assetsDir,
                   "Folder of the authored data (default: the source tree's assets)");
    app.add_option("--data-dir", dataDir, "Folder of the save file and preferences");

    CLI::App* upgrades = app.add_subcommand(
        "upgrades", "Print every upgrade's value, gold cost and experience cost per level");
    std::string levels;
    bool csv = false;
    upgrades->add_option("--levels", levels, "Levels FROM-TO (default 1-10)");
    upgrades->add_flag("--csv", csv, "Comma-separated output");

    CLI::App* simulate = app.add_subcommand(
        "simulate",
        "Play runs headless with a buying policy; one JSON line per run, then a summary");
    SimulationOptions simulation;
    std::string policy = "greedy";
    simulate->add_option("--runs", simulation.runs, "Number of consecutive runs")
        ->check(CLI::PositiveNumber);
    simulate->add_option("--seed", simulation.seed, "Seed of every random draw");
    simulate
        ->add_option("--policy", policy,
                     "greedy (buys whenever a button would allow) or idle (buys nothing)")
        ->check(CLI::IsMember({"greedy", "idle"}));
    simulate
        ->add_option("--max-game-seconds", simulation.maxGameSeconds,
                     "Stop a run after this much game time and report it as timed out")
        ->check(CLI::PositiveNumber);

    CLI11_PARSE(app, argc, argv);

    GameAssets assets;
    try {
        assets = LoadGameAssets(ResolveAssetFolder(assetsDir));
    } catch (const platform::JsonError& error) {
        std::cerr << error.what() << '\n';
        return kExitBadData;
    }

    if (upgrades->parsed()) return RunUpgrades(assets, levels, csv);
    if (simulate->parsed()) {
        platform::Log::SetConsoleLevel(platform::LogLevel::Error);
        simulation.dataDir = dataDir;
        simulation.policy = policy == "idle" ? SimulationPolicy::Idle : SimulationPolicy::Greedy;
        return RunSimulation(assets, simulation, std::cout, std::cerr);
    }

    std::cerr << "zuva: the windowed game is not built yet; see --help for the commands.\n";
    return kExitUsage;
}
