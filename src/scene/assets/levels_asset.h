#pragma once

#include <filesystem>
#include <vector>

#include "game/monster_spawn_props.h"
#include "platform/io/json_reader.h"

// assets/levels.json: the special monster rows of the levels controller, at
// most one per monster type (Simple needs none: it fills the other slots).
std::vector<MonsterSpawnProps> LoadMonsterSpawnProps(const std::filesystem::path& file);
std::vector<MonsterSpawnProps> ReadMonsterSpawnProps(const platform::JsonReader& reader);
