#pragma once
// Parsing JSON text. Both calls throw JsonError naming the file, so a loader
// catches one exception type for a bad file and a bad field alike. Parsing
// does not depend on the process locale.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/io/json_error.h"
#include "platform/io/json_value.h"

namespace platform::json {

// file only names the source in the error; it is not opened.
JsonValue Parse(std::string_view text, const std::string& file);

// Reads and parses path; the error names the file as path.string().
JsonValue LoadFile(const std::filesystem::path& path);

}  // namespace platform::json
