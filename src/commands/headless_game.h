#pragma once
// HeadlessGame: the real game scene run without a window, as `zuva simulate`
// and `zuva run` play it: the data folder chosen (the --data-dir given, or a
// fresh temporary folder for a new player, removed with its content when the
// game goes), the engine seeded, the scene built and a driver that steps
// fixed 1/60 s real frames. The scene's first frame is left to the caller.
//
// Members are destroyed in reverse order, so the engine (whose scene may
// still hold files open) is gone before its temporary folder is removed.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "platform/time/headless_driver.h"
#include "scene/game_context.h"

// A fresh folder named `<prefix>-XXXXXX` in the system's temporary folder,
// so a user who finds one left behind (after a SIGKILL) knows what made it.
class ScratchFolder {
public:
    // Empty path, with error set, when no folder could be made.
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path path;
    std::string error;
};

struct HeadlessGameOptions {
    // Empty: a fresh temporary folder (a new player), removed afterwards,
    // or with playerFolder the player's own folder.
    std::optional<std::string> dataDir;
    // The window plays in the player's real folder, chosen as the data
    // folder rules say ($ZUVA_DATA_DIR, $XDG_DATA_HOME, ~/.local/share).
    bool playerFolder = false;
    // Names the temporary folder, e.g. "zuva-simulate".
    std::string tempPrefix;
    std::uint64_t seed = 1;
    ServicesSettings services;
};

class HeadlessGame {
public:
    // nullptr, with a one-line error (for "zuva: ..."), when the data folder
    // cannot be used or made.
    static std::unique_ptr<HeadlessGame> Start(const GameAssets& assets,
                                               const HeadlessGameOptions& options,
                                               std::string& error);

    platform::Engine& engine() { return *_engine; }
    platform::HeadlessDriver& driver() { return *_driver; }
    const std::filesystem::path& folder() const { return _context.dataFolder; }

private:
    HeadlessGame() = default;

    std::optional<ScratchFolder> _temp;
    GameContext _context;
    std::unique_ptr<platform::Engine> _engine;
    std::unique_ptr<platform::HeadlessDriver> _driver;
};
