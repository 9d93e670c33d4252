/*
 * Plays the game in a window, after an optional script, and turns the way it ended into an exit
 * status. The script is read before the window opens, so a bad one costs no start of the game. The
 * script's frames and the free play after it go through the same WindowLoop, which also carries
 * the hooks for signals and for the back action.
 */
#include <chrono>
#include <optional>
#include <ostream>

#include "commands/exit_status.h"
#include "commands/interrupt_signals.h"
#include "commands/run_command.h"
#include "commands/script/script_runner.h"
#include "commands/ui_click.h"
#include "commands/window/window_command_table.h"
#include "platform/app/window_loop.h"
#include "platform/log/log.h"

WindowCommands WindowCommandTable() { return WindowCommands{PlayInWindow, TakeScreenshot}; }

void CloseSettingsWindow(platform::Scene& scene) {
    UiClick click(scene, "SettingsCloseButton");
    // When the settings window is hidden or absent, the click is not aimed and nothing happens.
    // The result is not awaited: the tap is left in the input queue for the next frame.
    if (click.aimed()) click.Queue(scene.input());
}

int PlayInWindow(const GameAssets& assets, const PlayOptions& options, std::ostream& out,
                 std::ostream& errors) {
    int status = kExitOk;
    std::optional<ParsedScript> script;
    if (!options.scriptFile.empty()) {
        script = LoadScript(options.scriptFile, errors, status);
        if (!script) return status;
    }
    // Every session plays differently unless a seed is given.
    const std::uint64_t seed = options.seed.value_or(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));

    const InterruptSignals interrupts;
    WindowedGameSettings settings;
    settings.window = platform::WindowSettings{.width = options.window.width,
                                               .height = options.window.height,
                                               .fullscreen = options.fullscreen};
    settings.game = HeadlessGameOptions{.dataDir = options.dataDir,
                                        .playerFolder = true,
                                        .tempPrefix = "",
                                        .seed = seed,
                                        .services = options.services};
    const std::unique_ptr<WindowedGame> game = WindowedGame::Open(assets, settings, errors, status);
    if (!game) return status;
    platform::Log::Info("playing in {} with seed {}", game->folder().string(), seed);

    platform::Engine& engine = game->engine();
    platform::WindowLoop loop(engine, game->window());
    loop.stopRequested = [] { return InterruptSignals::Caught() != 0; };
    // Asks the engine for its scene at each call, because a frame can rebuild the scene and a kept
    // reference would dangle.
    loop.onBack = [&engine] { CloseSettingsWindow(engine.scene()); };

    // One frame runs before the script's first line. If StepFrame() returns false, the script is
    // skipped and control goes on to Run().
    if (loop.StepFrame() && script) {
        ScriptRunner runner(
            engine, [&loop] { return loop.StepFrame(); }, out);
        const ScriptEnd end = PlayScriptLines(*script, runner, options.scriptFile, errors);
        // `quit` has saved and left; a failing line leaves as closing does.
        if (end.quit) return end.status;
        if (end.status != kExitOk) {
            loop.Quit();
            InterruptSignals::Clear();
            return end.status;
        }
    }
    // Also reached after a script that ended well, so play goes on from the state the script left.
    loop.Run();
    // A signal is a request to leave, answered like closing the window.
    InterruptSignals::Clear();
    for (const std::string& line : loop.quitErrors()) {
        errors << "zuva: the game could not be saved: " << line << '\n';
    }
    return loop.quitErrors().empty() ? kExitOk : kExitNotSaved;
}
