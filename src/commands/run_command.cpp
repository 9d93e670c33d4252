#include "commands/run_command.h"

#include <CLI/CLI.hpp>

#include <limits>
#include <memory>
#include <ostream>

#include "commands/exit_status.h"
#include "commands/headless_game.h"
#include "commands/interrupt_signals.h"
#include "commands/option_values.h"
#include "commands/script/script.h"
#include "commands/script/script_runner.h"
#include "commands/services_settings.h"
#include "platform/io/read_whole_file.h"
#include "platform/log/log.h"

int RunScript(const GameAssets& assets, const ScriptOptions& options, std::ostream& out,
              std::ostream& errors) {
    std::string readError;
    const std::optional<std::string> text = platform::ReadWholeFile(options.scriptFile, &readError);
    if (!text) {
        errors << "zuva: --script: " << readError << '\n';
        return kExitUsage;
    }
    const ParsedScript script = ParseScript(*text);
    if (!script.error.empty()) {
        errors << options.scriptFile << ':' << script.errorLine << ": " << script.error << '\n';
        return kExitBadData;
    }

    // Made before the temporary folder, so a signal's handler stays in place
    // until the folder is gone.
    const InterruptSignals interrupts;
    std::string error;
    const std::unique_ptr<HeadlessGame> game =
        HeadlessGame::Start(assets,
                            HeadlessGameOptions{.dataDir = options.dataDir,
                                                .tempPrefix = "zuva-run",
                                                .seed = options.seed,
                                                .services = options.services},
                            error);
    if (!game) {
        errors << "zuva: " << error << '\n';
        return kExitUsage;
    }
    game->driver().StepFrames(1);  // the menu's first frame
    if (options.testHook) options.testHook();

    ScriptRunner runner(game->engine(), game->driver(), out);
    int at = 0;
    for (const ScriptLine& line : script.lines) {
        at = line.number;
        if (InterruptSignals::Caught() != 0) break;
        std::string reason;
        const LineResult result = runner.Run(line, reason);
        if (result == LineResult::Next) continue;
        if (result == LineResult::Quit) return kExitOk;
        if (result == LineResult::Interrupted) break;
        errors << options.scriptFile << ':' << line.number << ": " << reason << '\n';
        return result == LineResult::NotSaved ? kExitNotSaved : kExitBadData;
    }
    if (InterruptSignals::Caught() != 0) {
        errors << "zuva run: stopped by a signal at " << options.scriptFile << ':' << at << '\n';
        return 128 + InterruptSignals::Caught();
    }
    return kExitOk;
}

RunCommand::RunCommand(CLI::App& app)
    : Subcommand(app, "run", "Play the game headless from a script; state lines on stdout") {
    options()
        .add_option("--script", _options.scriptFile, "The script to play, one command a line")
        ->required()
        ->type_name("FILE");
    options()
        .add_option_function<std::string>(
            "--seed",
            [this](const std::string& text) {
                const std::string error = ParseWholeNumber(
                    text, 0, std::numeric_limits<std::uint64_t>::max(), _options.seed);
                if (!error.empty()) throw CLI::ValidationError("--seed", error);
            },
            "Seed of every random draw (0 to 2^64-1)")
        ->type_name("S");
}

int RunCommand::Run(const GameAssets& assets, const std::optional<std::string>& dataDir,
                    std::ostream& out, std::ostream& errors) {
    platform::Log::SetConsoleLevel(platform::LogLevel::Error);
    _options.dataDir = dataDir;
    if (const std::string error = ReadServicesSettings(_options.services); !error.empty()) {
        errors << "zuva: " << error << '\n';
        return kExitUsage;
    }
    return RunScript(assets, _options, out, errors);
}
