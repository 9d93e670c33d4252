#pragma once
// ReadWholeFile: the reading half of AtomicFile, for saves, preferences and
// assets. Only regular files are read: a FIFO, a device or a folder in a
// file's place is refused at once (it is opened without blocking), never
// waited on.

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

enum class ReadFailure {
    None = 0,
    Missing = 1,
    // Something other than a regular file is in the file's place.
    NotRegular = 2,
    // No permission, a disk error, ...
    Unreadable = 3,
};

struct ReadError {
    ReadFailure failure = ReadFailure::None;
    // One line naming the file and the reason, e.g. "cannot read 'x': is not
    // a regular file (a directory)".
    std::string message;
};

// The whole content of path, or nullopt if it cannot be opened or read (a
// missing file, a folder, no permission). error, when given, gets the reason.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                         std::string* error = nullptr);
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, ReadError& error);

// "a directory", "a FIFO", ... when path (symbolic links followed) exists and
// is not a regular file; nullopt for a regular file or nothing there.
std::optional<std::string> NonRegularFileKind(const std::filesystem::path& path);

}  // namespace platform
