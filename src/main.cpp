// Command line of the game. Without a command the game plays in a window;
// the commands run the same scene headless.
#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>
#include <string>

#include "commands/app_identity.h"
#include "commands/exit_status.h"
#include "commands/simulate_command.h"
#include "commands/upgrades_command.h"
#include "platform/io/json_error.h"
#include "platform/log/log.h"
#include "scene/assets/asset_folder.h"
#include "scene/game_context.h"

// Bad input and bad data are caught and reported where they arise; whatever
// else escapes (running out of memory) should end the program.
// NOLINTNEXTLINE(bugprone-exception-escape)
int main(int argc, char** argv) {
    platform::Log::SetName(kAppName);

    CLI::App app{"Zuva: ride through endless ruins, throw bolts, grow stronger."};
    app.require_subcommand(0, 1);

    std::optional<std::string> assetsDir;
    std::optional<std::string> dataDir;
    app.add_option("--assets-dir", assetsDir,
                   "Folder of the authored data (default: the source tree's assets)");
    app.add_option("--data-dir", dataDir, "Folder of the save file and preferences");

    UpgradesCommand upgrades(app);
    SimulateCommand simulate(app);

    CLI11_PARSE(app, argc, argv);

    GameAssets assets;
    try {
        assets = LoadGameAssets(ResolveAssetFolder(assetsDir));
    } catch (const platform::JsonError& error) {
        std::cerr << error.what() << '\n';
        return kExitBadData;
    }

    if (upgrades.IsChosen()) return upgrades.Run(assets, std::cout, std::cerr);
    if (simulate.IsChosen()) return simulate.Run(assets, dataDir, std::cout, std::cerr);

    std::cerr << "zuva: the windowed game is not built yet; see --help for the commands.\n";
    return kExitUsage;
}
