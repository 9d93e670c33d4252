/*
 * Plays an optional script without drawing, then draws one frame into an offscreen target and
 * saves it as a PNG. The script and the output folder are checked first, then the hidden window
 * opens with the game, and the target is made last. Drawing is off on the surface while the menu's
 * first frame and the script run, and is switched on just for the frame that becomes the picture.
 */
#include <filesystem>
#include <optional>
#include <ostream>
#include <system_error>

#include "commands/exit_status.h"
#include "commands/interrupt_signals.h"
#include "commands/run_command.h"
#include "commands/script/script_runner.h"
#include "commands/window/window_command_table.h"
#include "platform/app/offscreen_target.h"
#include "platform/app/surface_service.h"
#include "platform/log/log.h"

int TakeScreenshot(const GameAssets& assets, const ScreenshotOptions& options, std::ostream& out,
                   std::ostream& errors) {
    // As `zuva run`: out holds only the script's state lines.
    platform::Log::SetConsoleLevel(platform::LogLevel::Error);
    int status = kExitOk;
    std::optional<ParsedScript> script;
    if (!options.scriptFile.empty()) {
        script = LoadScript(options.scriptFile, errors, status);
        if (!script) return status;
    }

    // Known before a long script plays, not after.
    const std::filesystem::path outFolder =
        std::filesystem::absolute(options.outFile).parent_path();
    std::error_code ec;
    // For a bare name such as shot.png, parent_path() alone would be empty; absolute() makes it
    // the current folder. With ec, a failed lookup counts as no folder instead of throwing.
    if (!std::filesystem::is_directory(outFolder, ec)) {
        errors << "zuva: --out: '" << options.outFile << "': there is no folder '"
               << outFolder.string() << "'\n";
        return kExitUsage;
    }

    const InterruptSignals interrupts;
    WindowedGameSettings settings;
    settings.window = platform::WindowSettings{
        .width = options.size.width, .height = options.size.height, .hidden = true};
    settings.game = HeadlessGameOptions{.dataDir = options.dataDir,
                                        .tempPrefix = "zuva-screenshot",
                                        .seed = options.seed,
                                        .services = options.services};
    const std::unique_ptr<WindowedGame> game = WindowedGame::Open(assets, settings, errors, status);
    if (!game) return status;
    std::string error;
    // Declared after game, so it is released first, while the window and its GL context still
    // exist.
    const std::unique_ptr<platform::OffscreenTarget> target =
        platform::OffscreenTarget::Make(options.size.width, options.size.height, error);
    if (!target) {
        errors << "zuva: --size " << options.size.width << 'x' << options.size.height << ": "
               << error << '\n';
        return kExitUsage;
    }

    // The script plays as `zuva run` plays it, undrawn, on the picture's surface.
    auto& surface = game->engine().Service<platform::SurfaceService>();
    surface.SetSize(options.size.width, options.size.height);
    surface.SetDrawing(false);
    game->driver().StepFrames(1);  // the menu's first frame
    if (script) {
        ScriptRunner runner(game->engine(), game->driver(), out);
        const ScriptEnd end = PlayScriptLines(*script, runner, options.scriptFile, errors);
        // Tested before the status, so an interrupted script reports the signal in the shell's
        // manner: SIGINT, number 2, gives 130.
        if (end.interrupted) {
            errors << "zuva screenshot: stopped by a signal at " << options.scriptFile << ':'
                   << end.line << '\n';
            return 128 + InterruptSignals::Caught();
        }
        if (end.status != kExitOk) return end.status;
    }

    surface.SetDrawing(true);
    target->Bind();
    // This step also advances the game, so the picture shows the state one frame after the
    // script's end. It has to run between Bind() and Unbind() to land in the target.
    game->driver().StepFrames(1);
    target->Unbind();
    if (!platform::WritePng(options.outFile, options.size.width, options.size.height,
                            target->Read(), error)) {
        errors << "zuva: --out: " << error << '\n';
        return kExitUsage;
    }
    return kExitOk;
}
