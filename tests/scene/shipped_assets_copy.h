#pragma once
// The shipped asset folder copied into a test's folder, to be damaged and
// loaded: the load must stop with one line naming the file and the problem.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "common/temp_folder.h"
#include "platform/io/json_error.h"
#include "scene/assets/asset_folder.h"
#include "scene/game_context.h"

// parent/assets, holding a copy of every shipped file.
inline std::filesystem::path CopyShippedAssets(const std::filesystem::path& parent) {
    std::filesystem::path folder = parent / "assets";
    std::filesystem::copy(ResolveAssetFolder(std::nullopt), folder,
                          std::filesystem::copy_options::recursive);
    return folder;
}

// What loading folder stops with, or nullopt when it loads.
inline std::optional<std::string> LoadError(const std::filesystem::path& folder) {
    try {
        LoadGameAssets(folder);
    } catch (const platform::JsonError& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

// One damage to one shipped file, as text, and the line the load must stop
// with. Text edits keep the rest of the file as authored, so a case can
// break one spot without reformatting what it does not mean to touch.
struct TextDamageCase {
    const char* name;
    const char* file;  // under the asset folder
    // Replaced once in the file; an empty `from` removes the file.
    const char* from;
    const char* to;
    const char* message;  // after "<file>: "
};

inline void PrintTo(const TextDamageCase& c, std::ostream* os) { *os << c.name; }

// Damages a fresh copy of the shipped assets as c says and checks that
// loading it stops with c's message.
inline void ExpectDamagedCopyStops(const TextDamageCase& c) {
    TempFolder dir;
    const std::filesystem::path folder = CopyShippedAssets(dir.Path());
    const std::filesystem::path file = folder / c.file;
    const std::string from = c.from;
    if (from.empty()) {
        ASSERT_TRUE(std::filesystem::remove(file)) << c.file << " is not shipped";
    } else {
        std::string text = ReadText(file);
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << c.file << " holds no " << from;
        text.replace(at, from.size(), c.to);
        WriteText(file, text);
    }
    EXPECT_EQ(LoadError(folder), file.string() + ": " + c.message);
}
