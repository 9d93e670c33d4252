#pragma once
// DataFolder: where the game keeps saves and preferences. The first of these
// that is set and not empty wins:
//   1. the folder given on the command line,
//   2. $ZUVA_DATA_DIR,
//   3. $XDG_DATA_HOME/zuva (a relative $XDG_DATA_HOME is invalid and ignored),
//   4. $HOME/.local/share/zuva.
// The folder and its parents are created when missing. Failure is returned,
// never thrown; the caller logs it and decides whether the game can go on.

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

enum class DataFolderSource {
    None = 0,
    CommandLine = 1,
    ZuvaDataDir = 2,
    XdgDataHome = 3,
    Home = 4,
};

struct DataFolderResult {
    std::filesystem::path path;  // absolute; empty on failure
    DataFolderSource source = DataFolderSource::None;
    std::string error;  // empty on success

    bool Ok() const { return error.empty(); }
};

class DataFolder {
public:
    static DataFolderResult Resolve(std::optional<std::string> commandLineDir);
};

}  // namespace platform
