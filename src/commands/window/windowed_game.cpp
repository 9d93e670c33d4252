/*
 * Opens the window, checks the font, makes the renderer and starts the game, giving up at the
 * first step that fails. The renderer is attached to the game's surface service only once the game
 * has started; the destructor detaches it again before it takes down the game and then the
 * renderer.
 */
#include "commands/window/windowed_game.h"

#include <ostream>
#include <stdexcept>
#include <system_error>

#include "commands/exit_status.h"
#include "platform/app/surface_service.h"

std::string NoDisplayMessage(const std::string& reason) {
    return "zuva: no display to open a window on (" + reason +
           "); the headless commands need none: `zuva simulate`, `zuva run --script FILE`; "
           "`zuva screenshot` needs a display too: run it under xvfb-run";
}

std::unique_ptr<WindowedGame> WindowedGame::Open(const GameAssets& assets,
                                                 const WindowedGameSettings& settings,
                                                 std::ostream& errors, int& status) {
    // Set to failure first, so each early return below reports kExitUsage; only the last step sets
    // kExitOk.
    status = kExitUsage;
    std::unique_ptr<WindowedGame> game(new WindowedGame());
    platform::WindowOpenError windowError;
    game->_window = platform::SdlWindow::Open(settings.window, windowError);
    if (!game->_window) {
        errors << (windowError.noDisplay ? NoDisplayMessage(windowError.reason)
                                         : "zuva: " + windowError.reason)
               << '\n';
        return nullptr;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(settings.fontFile, ec)) {
        errors << "zuva: the font " << settings.fontFile.string()
               << " is missing (Debian package fonts-dejavu-core)\n";
        return nullptr;
    }
    try {
        game->_renderer = std::make_unique<platform::Renderer>(platform::RenderResources{
            .sprites = assets.sprites ? assets.sprites.get() : &game->_sprites,
            .models = assets.models ? assets.models.get() : &game->_models,
            .fontFile = settings.fontFile});
    } catch (const std::runtime_error& error) {
        errors << "zuva: cannot draw: " << error.what() << '\n';
        return nullptr;
    }
    std::string error;
    game->_game = HeadlessGame::Start(assets, settings.game, error);
    if (!game->_game) {
        errors << "zuva: " << error << '\n';
        return nullptr;
    }
    game->engine().Service<platform::SurfaceService>().SetRenderer(game->_renderer.get());
    status = kExitOk;
    return game;
}

WindowedGame::~WindowedGame() {
    // _game is null when Open gave up early. The window goes last, as the first member declared.
    if (_game) _game->engine().Service<platform::SurfaceService>().SetRenderer(nullptr);
    _game.reset();
    _renderer.reset();
}
