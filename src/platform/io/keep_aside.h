#pragma once
// KeepAside: moves a file out of the way under a name of its own, so a
// damaged or discarded file stays for a human to look at or restore. An
// earlier copy is never replaced: "<file><suffix>" is tried first, then
// "<file><suffix>.1", ".2", ... Nothing is logged; the caller names the
// result in its own line.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

struct KeptAside {
    std::filesystem::path path;  // where the file now is; empty on failure
    std::string error;           // empty on success

    bool Ok() const { return error.empty(); }
};

KeptAside KeepAside(const std::filesystem::path& file, std::string_view suffix);

}  // namespace platform
