#pragma once
// ReadWholeFile: the reading half of AtomicFile, for saves, preferences and
// assets.

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The whole content of path, or nullopt if it cannot be opened or read (a
// missing file, a folder, no permission). error, when given, gets the reason.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                         std::string* error = nullptr);

}  // namespace platform
