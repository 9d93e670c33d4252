#pragma once
// DataFolder: where a program keeps saves and preferences. The program names
// itself; the first of these that is set and not empty wins:
//   1. the folder given on the command line,
//   2. the program's own variable ($<envVariable>),
//   3. $XDG_DATA_HOME/<appName> (a relative $XDG_DATA_HOME is invalid and ignored),
//   4. $HOME/.local/share/<appName>.
// An empty variable counts as unset; a folder named on the command line but
// empty is an error, never a silent fall back to the user's real folder.
// The folder and its parents are created when missing, and it must be
// writable; the files the program keeps there, where they exist, must be
// regular files (checked by their status, never opened). Failure is returned,
// never thrown; the caller logs it and decides whether the program can go on.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

enum class DataFolderSource {
    None = 0,
    CommandLine = 1,
    EnvVariable = 2,
    XdgDataHome = 3,
    Home = 4,
};

// What the program calls its folder under the user's data home, which
// environment variable may name the folder outright, and the files it keeps
// in the folder. The names may not be empty; all are read only during the
// call they are given to.
struct DataFolderNames {
    std::string_view appName;
    std::string_view envVariable;
    std::span<const std::string_view> fileNames = {};
};

struct DataFolderResult {
    std::filesystem::path path;  // absolute; empty on failure
    DataFolderSource source = DataFolderSource::None;
    std::string error;  // empty on success

    bool Ok() const { return error.empty(); }
};

class DataFolder {
public:
    static DataFolderResult Resolve(const DataFolderNames& names,
                                    const std::optional<std::string>& commandLineDir);
};

}  // namespace platform
