/*
 * Picks the folder for a program's files, creates it and checks that it can be used. Resolve takes
 * the first candidate from Choose, makes it absolute and normal, creates missing folders, then has
 * CheckUsable test access and the kinds of existing files. A failure in any of these steps ends
 * the call with an error text; a later candidate is not tried once one has been chosen.
 */
#include "platform/io/data_folder.h"

#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace platform {
namespace {

// An empty variable is treated as unset, the way shells and XDG treat it.
std::optional<std::string> NonEmptyEnv(std::string_view name) {
    // A string_view need not end in a null character, which getenv requires, hence the temporary
    // string.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr || *value == '\0') return std::nullopt;
    // Copied because later changes to the environment may invalidate the pointer.
    return std::string(value);
}

struct Choice {
    std::filesystem::path path;
    DataFolderSource source = DataFolderSource::None;
};

// Returns nothing when no source applies. An empty command line folder must be refused before this
// call, since it would be taken here as a valid choice.
std::optional<Choice> Choose(const DataFolderNames& names,
                             const std::optional<std::string>& commandLineDir) {
    if (commandLineDir) return Choice{*commandLineDir, DataFolderSource::CommandLine};
    if (auto dir = NonEmptyEnv(names.envVariable))
        return Choice{*dir, DataFolderSource::EnvVariable};
    // A relative value falls through to HOME. With "/data" and the appName "game" the choice is
    // "/data/game", while the first two sources are used as given, without appName.
    if (auto xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute())
        return Choice{std::filesystem::path(*xdg) / names.appName, DataFolderSource::XdgDataHome};
    if (auto home = NonEmptyEnv("HOME"))
        return Choice{std::filesystem::path(*home) / ".local" / "share" / names.appName,
                      DataFolderSource::Home};
    return std::nullopt;
}

const char* KindName(std::filesystem::file_type type) {
    using std::filesystem::file_type;
    switch (type) {
        case file_type::directory: return "a directory";
        case file_type::fifo: return "a named pipe";
        case file_type::socket: return "a socket";
        case file_type::block: return "a block device";
        case file_type::character: return "a character device";
        default: return "of another kind";
    }
}

// Empty when the folder can hold the program's files. Nothing is opened or
// written: a named pipe would block an open, and the check runs before the
// program writes anything.
std::string CheckUsable(const std::filesystem::path& folder, const DataFolderNames& names) {
    // Creating files in a folder takes both write and search permission, so both are asked for.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return "data folder '" + folder.string() +
               "' is not writable: " + std::generic_category().message(errno);
    }
    for (const std::string_view name : names.fileNames) {
        const std::filesystem::path file = folder / name;
        std::error_code ec;
        // status follows symbolic links, so a link to a regular file passes.
        const std::filesystem::file_status status = std::filesystem::status(file, ec);
        // Tested before ec, because status may set ec for a missing file too, and a file not yet
        // created is fine.
        if (status.type() == std::filesystem::file_type::not_found) continue;
        if (ec) return "cannot check '" + file.string() + "': " + ec.message();
        if (status.type() != std::filesystem::file_type::regular)
            return "'" + file.string() + "' is " + KindName(status.type()) + ", not a regular file";
    }
    return {};
}

}  // namespace

DataFolderResult DataFolder::Resolve(const DataFolderNames& names,
                                     const std::optional<std::string>& commandLineDir) {
    assert(!names.appName.empty() && !names.envVariable.empty() && "the program names itself");
    DataFolderResult result;
    // Checked ahead of Choose so that an empty argument becomes an error rather than a path.
    if (commandLineDir && commandLineDir->empty()) {
        result.error = "the data folder given on the command line is empty";
        return result;
    }
    const std::optional<Choice> choice = Choose(names, commandLineDir);
    if (!choice) {
        result.error = "no data folder: none given, and " + std::string(names.envVariable) +
                       ", XDG_DATA_HOME and HOME are unset";
        return result;
    }

    std::error_code ec;
    // Relative paths are taken from the working directory. From "/srv", "a/../data/" becomes
    // "/srv/data/", and the next step trims it to "/srv/data"; "/" has no relative part and stays
    // whole.
    std::filesystem::path path = std::filesystem::absolute(choice->path, ec).lexically_normal();
    // "dir/" and "dir" name the same folder; report it one way.
    if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
    if (ec) {
        result.error = "data folder '" + choice->path.string() + "': " + ec.message();
        return result;
    }
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(path, ec);
    // is_directory sets ec itself when the check fails, and that reason is kept. Only a clear "no"
    // is turned into not_a_directory.
    if (!ec && !std::filesystem::is_directory(path, ec) && !ec)
        ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        result.error = "cannot create data folder '" + path.string() + "': " + ec.message();
        return result;
    }
    result.error = CheckUsable(path, names);
    if (!result.Ok()) return result;
    // Path and source are filled in only after the last check, so a failed result keeps an empty
    // path and the source None.
    result.path = path;
    result.source = choice->source;
    return result;
}

}  // namespace platform
