#pragma once
// Where the authored data lives: --assets-dir, else $ZUVA_ASSETS_DIR, else
// the assets folder of the source tree the program was built from.

#include <filesystem>
#include <optional>
#include <string>

std::filesystem::path ResolveAssetFolder(const std::optional<std::string>& commandLineDir);
