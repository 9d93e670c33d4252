#pragma once
// What a game scene is built from: the authored data (loaded once per
// process) and the player's storage. Scenes come and go; this stays.

#include <filesystem>
#include <memory>

#include <vector>

#include "game/game_properties.h"
#include "game/monster_spawn_props.h"
#include "platform/io/preferences.h"
#include "progression/upgrade_so.h"

struct GameContext {
    std::shared_ptr<const GameProperties> gameProperties;
    std::shared_ptr<const UpgradeCatalogue> upgradeCatalogue;
    std::vector<MonsterSpawnProps> monsterSpawnProps;
    std::filesystem::path dataFolder;
    std::shared_ptr<platform::Preferences> preferences;
};

// Loads every authored file from the asset folder; throws platform::JsonError
// naming the file, the field and the problem.
struct GameAssets {
    std::shared_ptr<const GameProperties> gameProperties;
    std::shared_ptr<const UpgradeCatalogue> upgradeCatalogue;
    std::vector<MonsterSpawnProps> monsterSpawnProps;
};
GameAssets LoadGameAssets(const std::filesystem::path& assetFolder);
