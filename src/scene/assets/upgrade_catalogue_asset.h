#pragma once

#include <filesystem>

#include "platform/io/json_reader.h"
#include "progression/upgrade_so.h"

// Reads and checks assets/upgrades.json: every field present and typed,
// enums known, each upgrade type once, all three formula rows per upgrade,
// enough rates for each formula, a chapter for every upgrade's chapter type.
// Throws platform::JsonError naming the file, the field and the problem.
UpgradeCatalogue LoadUpgradeCatalogue(const std::filesystem::path& file);
UpgradeCatalogue ReadUpgradeCatalogue(const platform::JsonReader& reader);
