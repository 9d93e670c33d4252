#pragma once

#include <filesystem>

#include "game/game_properties.h"
#include "platform/io/json_reader.h"

// Reads and checks assets/game_properties.json; throws platform::JsonError
// naming the file, the field and the problem.
GameProperties LoadGameProperties(const std::filesystem::path& file);
GameProperties ReadGameProperties(const platform::JsonReader& reader);
