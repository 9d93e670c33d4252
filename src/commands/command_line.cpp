/*
 * Turns argv into one command's run and its exit status. The command objects are built on the
 * parser before it parses, and afterwards each is asked in turn whether it was chosen; playing in
 * the window is what remains when none was. Help and a bad call end before the authored data is
 * loaded, and the headless commands return before the window or the services settings are looked
 * at.
 */
#include "commands/command_line.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "commands/exit_status.h"
#include "commands/run_command.h"
#include "commands/services_settings.h"
#include "commands/simulate_command.h"
#include "commands/upgrades_command.h"
#include "commands/window_commands.h"
#include "platform/io/json_error.h"
#include "scene/assets/asset_folder.h"
#include "scene/game_context.h"

namespace {

// The parser's message on one line: scripts read the first line of stderr.
std::string OneLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // The trailing breaks are gone by now, so only inner ones become spaces: "a\nb\n" gives "a b",
    // with no blank at the end.
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    return text;
}

}  // namespace

int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& errors,
                   const WindowCommands* window) {
    CLI::App app{"Zuva: ride through endless ruins, throw bolts, grow stronger."};
    // Zero commands must be allowed, because plain `zuva` falls through to play at the end; a
    // second command is refused by the parser.
    app.require_subcommand(0, 1);
    // The global options may follow the command too: a command hands what it
    // does not know back to the top level (commands made below inherit this).
    app.fallthrough();

    std::optional<std::string> assetsDir;
    std::optional<std::string> dataDir;
    app.add_option("--assets-dir", assetsDir,
                   "Folder of the authored data (default: the source tree's assets)");
    // An empty folder name would otherwise fall through to the player's real folder.
    app.add_option("--data-dir", dataDir, "Folder of the save file and preferences")
        ->check(CLI::Validator(
            [](const std::string& text) { return text.empty() ? "must not be empty" : ""; }, ""))
        ->type_name("DIR");

    UpgradesCommand upgrades(app);
    SimulateCommand simulate(app);
    RunCommand run(app);
    PlayCommand play(app);
    ScreenshotCommand screenshot(app);

    // The help exceptions derive from ParseError, so they must be caught before it, or --help
    // would be reported as a bad call.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help, out, errors);
    } catch (const CLI::CallForAllHelp& help) {
        return app.exit(help, out, errors);
    } catch (const CLI::ParseError& error) {
        errors << "zuva: " << OneLine(error.what()) << '\n';
        return kExitUsage;
    }

    const std::filesystem::path assetsFolder = ResolveAssetFolder(assetsDir);
    GameAssets assets;
    try {
        assets = LoadGameAssets(assetsFolder);
    } catch (const platform::JsonError& error) {
        errors << error.what() << '\n';
        return kExitBadData;
    }

    if (upgrades.IsChosen()) return upgrades.Run(assets, out);
    if (simulate.IsChosen()) return simulate.Run(assets, assetsFolder, dataDir, out, errors);
    if (run.IsChosen()) return run.Run(assets, dataDir, out, errors);

    const bool shooting = screenshot.IsChosen();
    // The pointer may be null, and either function inside it may be unset, so the one about to be
    // called is tested.
    if (!window ||
        !(shooting ? static_cast<bool>(window->screenshot) : static_cast<bool>(window->play))) {
        errors << "zuva: this program has no window; the headless commands are `zuva simulate` "
                  "and `zuva run --script FILE`\n";
        return kExitUsage;
    }
    ServicesSettings services;
    if (const std::string error = ReadServicesSettings(services); !error.empty()) {
        errors << "zuva: " << error << '\n';
        return kExitUsage;
    }
    // The data folder and services belong to the whole command line, so they are copied into the
    // chosen command's settings only here, after parsing has filled them.
    if (shooting) {
        screenshot.settings().dataDir = dataDir;
        screenshot.settings().services = services;
        return window->screenshot(assets, screenshot.settings(), out, errors);
    }
    play.settings().dataDir = dataDir;
    play.settings().services = services;
    return window->play(assets, play.settings(), out, errors);
}
