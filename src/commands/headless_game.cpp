/*
 * Sets up the game for play without a window: it settles on a data folder, fills the context from
 * it and the options, then builds the engine and the driver on top. A failure before the engine
 * exists returns null with the reason, and whatever was made so far is cleaned up by the
 * destructors.
 */
#include "commands/headless_game.h"

#include <stdlib.h>

#include <cerrno>
#include <system_error>

#include "commands/app_identity.h"
#include "platform/io/data_folder.h"
#include "scene/game_scene.h"

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) {
        error = "no temporary folder: " + ec.message();
        return;
    }
    // mkdtemp writes the final name over the six X in place, so it needs this modifiable string
    // and not a temporary.
    std::string name = (base / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(name.data()) == nullptr) {
        error = "cannot make a temporary folder in '" + base.string() +
                "': " + std::generic_category().message(errno);
        return;
    }
    path = name;
}

ScratchFolder::~ScratchFolder() {
    // An empty path means the folder was never made, so there is nothing to remove.
    if (path.empty()) return;
    // The overload with an error code reports a failed removal here instead of throwing out of a
    // destructor.
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

std::unique_ptr<HeadlessGame> HeadlessGame::Start(const GameAssets& assets,
                                                  const HeadlessGameOptions& options,
                                                  std::string& error) {
    std::unique_ptr<HeadlessGame> game(new HeadlessGame());
    fs::path folder;
    if (options.dataDir || options.playerFolder) {
        const platform::DataFolderResult resolved =
            platform::DataFolder::Resolve(kDataFolderNames, options.dataDir);
        if (!resolved.Ok()) {
            error = resolved.error;
            return nullptr;
        }
        folder = resolved.path;
    } else {
        game->_temp.emplace(options.tempPrefix);
        if (!game->_temp->error.empty()) {
            error = game->_temp->error;
            return nullptr;
        }
        folder = game->_temp->path;
    }

    // The scene builder below captures this reference, which stays valid after the return because
    // the context lives in the heap object that the caller receives.
    GameContext& context = game->_context;
    context.assets = assets;
    context.dataFolder = folder;
    context.preferences = std::make_shared<platform::Preferences>(folder);
    context.services = options.services;
    game->_engine = std::make_unique<platform::Engine>(
        [&context](platform::Scene& scene) { BuildGameScene(scene, context); },
        platform::EngineOptions{.seed = options.seed});
    game->_driver = std::make_unique<platform::HeadlessDriver>(*game->_engine);
    return game;
}
