#include "platform/io/data_folder.h"

#include <cassert>
#include <cstdlib>
#include <system_error>

namespace platform {
namespace {

// An empty variable is treated as unset, the way shells and XDG treat it.
std::optional<std::string> NonEmptyEnv(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

struct Choice {
    std::filesystem::path path;
    DataFolderSource source = DataFolderSource::None;
};

std::optional<Choice> Choose(const DataFolderNames& names,
                             const std::optional<std::string>& commandLineDir) {
    if (commandLineDir && !commandLineDir->empty())
        return Choice{*commandLineDir, DataFolderSource::CommandLine};
    if (auto dir = NonEmptyEnv(names.envVariable))
        return Choice{*dir, DataFolderSource::EnvVariable};
    if (auto xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute())
        return Choice{std::filesystem::path(*xdg) / names.appName, DataFolderSource::XdgDataHome};
    if (auto home = NonEmptyEnv("HOME"))
        return Choice{std::filesystem::path(*home) / ".local" / "share" / names.appName,
                      DataFolderSource::Home};
    return std::nullopt;
}

}  // namespace

DataFolderResult DataFolder::Resolve(const DataFolderNames& names,
                                     const std::optional<std::string>& commandLineDir) {
    assert(!names.appName.empty() && !names.envVariable.empty() && "the program names itself");
    DataFolderResult result;
    const std::optional<Choice> choice = Choose(names, commandLineDir);
    if (!choice) {
        result.error = "no data folder: none given, and " + std::string(names.envVariable) +
                       ", XDG_DATA_HOME and HOME are unset";
        return result;
    }

    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(choice->path, ec).lexically_normal();
    // "dir/" and "dir" name the same folder; report it one way.
    if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
    if (ec) {
        result.error = "data folder '" + choice->path.string() + "': " + ec.message();
        return result;
    }
    std::filesystem::create_directories(path, ec);
    if (!ec && !std::filesystem::is_directory(path, ec) && !ec)
        ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        result.error = "cannot create data folder '" + path.string() + "': " + ec.message();
        return result;
    }
    result.path = path;
    result.source = choice->source;
    return result;
}

}  // namespace platform
