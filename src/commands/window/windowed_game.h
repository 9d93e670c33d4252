#pragma once
// WindowedGame: the game with a window: the window and its GL context, the
// renderer with its resources, and the game (engine, scene, data folder),
// made in that order so that a missing display or font stops the program
// before anything is written, and torn down in the reverse order (the
// engine before the renderer it draws with, that before the context).

#include <filesystem>
#include <iosfwd>
#include <memory>

#include "commands/headless_game.h"
#include "platform/app/sdl_window.h"
#include "platform/models/model_library.h"
#include "platform/render/renderer.h"
#include "platform/sprites/sprite_library.h"

// The one font of every UI text (Debian's fonts-dejavu-core).
inline const std::filesystem::path kUiFontFile =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct WindowedGameSettings {
    platform::WindowSettings window;
    HeadlessGameOptions game;
    std::filesystem::path fontFile = kUiFontFile;
};

class WindowedGame {
public:
    // nullptr after one line on errors ("zuva: ...") and with status set:
    // kExitUsage for no display, no font, no GL 3.3 or an unusable data folder.
    static std::unique_ptr<WindowedGame> Open(const GameAssets& assets,
                                              const WindowedGameSettings& settings,
                                              std::ostream& errors, int& status);
    ~WindowedGame();
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    platform::SdlWindow& window() { return *_window; }
    platform::Renderer& renderer() { return *_renderer; }
    platform::Engine& engine() { return _game->engine(); }
    platform::HeadlessDriver& driver() { return _game->driver(); }
    const std::filesystem::path& folder() const { return _game->folder(); }

private:
    WindowedGame() = default;

    std::unique_ptr<platform::SdlWindow> _window;
    // Stand-ins where the assets carry no library (test assets may lack them).
    platform::SpriteLibrary _sprites;
    platform::ModelLibrary _models;
    std::unique_ptr<platform::Renderer> _renderer;
    std::unique_ptr<HeadlessGame> _game;
};

// The one line for a program that cannot open a window: where to go instead.
std::string NoDisplayMessage(const std::string& reason);
