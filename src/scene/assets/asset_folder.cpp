/*
 * Tries three sources in turn, counting an empty argument or environment value as not given; the
 * path's existence is not checked.
 */
#include "scene/assets/asset_folder.h"

#include <cstdlib>

#ifndef ZUVA_SOURCE_ASSETS_DIR
#define ZUVA_SOURCE_ASSETS_DIR "assets"
#endif

std::filesystem::path ResolveAssetFolder(const std::optional<std::string>& commandLineDir) {
    if (commandLineDir && !commandLineDir->empty()) return *commandLineDir;
    if (const char* env = std::getenv("ZUVA_ASSETS_DIR"); env && *env) return env;
    return ZUVA_SOURCE_ASSETS_DIR;
}
