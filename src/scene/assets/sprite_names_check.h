#pragma once
// Every sprite name the authored data uses must be a sprite of the library,
// so a misspelt icon stops the start with its file and field instead of
// drawing nothing. Empty names (where the data allows them) are skipped.

#include <filesystem>

#include "scene/game_context.h"

// Throws platform::JsonError "FILE: PATH: unknown sprite NAME" for the first
// name assets.sprites lacks, in the ui layouts, scene.json, menu_sections.json
// and upgrades.json; files are named under assetFolder as their loaders name
// them. Every field it reads must be loaded.
void CheckSpriteNames(const GameAssets& assets, const std::filesystem::path& assetFolder);
