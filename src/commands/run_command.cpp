/*
 * Runs a script against the real game without a window. RunCommand gathers the options and hands
 * them to RunScript, which loads the script, starts a HeadlessGame and lets PlayScriptLines feed
 * the lines to a ScriptRunner one by one. The first line that does not return Next ends the play,
 * and ScriptEnd carries the outcome up to the exit status.
 */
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

// status is written on failure only, so RunScript starts it at kExitOk. The script is parsed whole
// here, so a line the parser refuses is reported before a game is started.
std::optional<ParsedScript> LoadScript(const std::string& scriptFile, std::ostream& errors,
                                       int& status) {
    std::string readError;
    const std::optional<std::string> text = platform::ReadWholeFile(scriptFile, &readError);
    if (!text) {
        errors << "zuva: --script: " << readError << '\n';
        status = kExitUsage;
        return std::nullopt;
    }
    ParsedScript script = ParseScript(*text);
    if (!script.error.empty()) {
        errors << scriptFile << ':' << script.errorLine << ": " << script.error << '\n';
        status = kExitBadData;
        return std::nullopt;
    }
    return script;
}

ScriptEnd PlayScriptLines(const ParsedScript& script, ScriptRunner& runner,
                          const std::string& scriptFile, std::ostream& errors) {
    ScriptEnd end;
    for (const ScriptLine& line : script.lines) {
        // Set before the signal check, so the message names the line that was about to be played.
        end.line = line.number;
        if (InterruptSignals::Caught() != 0) {
            end.interrupted = true;
            return end;
        }
        std::string reason;
        const LineResult result = runner.Run(line, reason);
        if (result == LineResult::Next) continue;
        if (result == LineResult::Quit) {
            end.quit = true;
            return end;
        }
        if (result == LineResult::Interrupted) {
            end.interrupted = true;
            return end;
        }
        // The results left over at this point are failures; the first one ends the script, and
        // later lines are not played.
        errors << scriptFile << ':' << line.number << ": " << reason << '\n';
        end.status = result == LineResult::NotSaved ? kExitNotSaved : kExitBadData;
        return end;
    }
    // The loop looks for a signal before a line, not after the last one, so one caught during that
    // line is picked up here. A quit has returned by now and is not affected.
    end.interrupted = InterruptSignals::Caught() != 0;
    return end;
}

int RunScript(const GameAssets& assets, const ScriptOptions& options, std::ostream& out,
              std::ostream& errors) {
    int status = kExitOk;
    const std::optional<ParsedScript> script = LoadScript(options.scriptFile, errors, status);
    if (!script) return status;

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
    const ScriptEnd end = PlayScriptLines(*script, runner, options.scriptFile, errors);
    if (end.interrupted) {
        errors << "zuva run: stopped by a signal at " << options.scriptFile << ':' << end.line
               << '\n';
        // Follows the shell's convention for death by a signal: SIGINT is 2 and gives 130, SIGTERM
        // is 15 and gives 143.
        return 128 + InterruptSignals::Caught();
    }
    return end.status;
}

RunCommand::RunCommand(CLI::App& app)
    : Subcommand(app, "run", "Play the game headless from a script; state lines on stdout") {
    options()
        .add_option("--script", _options.scriptFile, "The script to play, one command a line")
        ->required()
        ->type_name("FILE");
    // The callback runs when the command line is parsed, not here, so this object has to stay at
    // its address until then. The exception is how CLI11 is told of a bad value; without the
    // option the seed stays 1.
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
    // Comes first, so that the level already holds while the settings are read and the game
    // starts.
    platform::Log::SetConsoleLevel(platform::LogLevel::Error);
    _options.dataDir = dataDir;
    if (const std::string error = ReadServicesSettings(_options.services); !error.empty()) {
        errors << "zuva: " << error << '\n';
        return kExitUsage;
    }
    return RunScript(assets, _options, out, errors);
}
