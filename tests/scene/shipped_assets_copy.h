#pragma once
// The shipped asset folder copied into a test's folder, to be damaged and
// loaded: the load must stop with one line naming the file and the problem.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/io/json_error.h"
#include "scene/assets/asset_folder.h"
#include "scene/game_context.h"

// parent/assets, holding a copy of every shipped file.
inline std::filesystem::path CopyShippedAssets(const std::filesystem::path& parent) {
    std::filesystem::path folder = parent / "assets";
    std::filesystem::copy(ResolveAssetFolder(std::nullopt), folder,
                          std::filesystem::copy_options::recursive);
    return folder;
}

// What loading folder stops with, or nullopt when it loads.
inline std::optional<std::string> LoadError(const std::filesystem::path& folder) {
    try {
        LoadGameAssets(folder);
    } catch (const platform::JsonError& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}
