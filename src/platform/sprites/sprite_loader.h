#pragma once
// Reading sprite files (assets/sprites/*.json, the format is described in
// assets/README.md). Every failure throws JsonError naming the file, the
// field and the problem, e.g. "ui.json: sprites[2].shapes[0].fill: bad
// colour \"#12345\", expected \"#rrggbb\" or \"#rrggbbaa\"".

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/json_value.h"
#include "platform/sprites/sprite_shapes.h"

namespace platform {

// A sprite's side, in authored pixels: enough for a full-screen backdrop at
// the reference size, and a typo of one zero more is caught.
inline constexpr int kMaxSpriteSize = 2048;
// Shapes may reach past their sprite (they are clipped), but not far: a
// coordinate this large is a typo.
inline constexpr float kMaxSpriteCoordinate = 4.0f * kMaxSpriteSize;
// Bounds that keep one sprite's rasterising cheap.
inline constexpr std::size_t kMaxSpriteShapes = 256;
inline constexpr std::size_t kMaxSpritePoints = 1024;
inline constexpr std::size_t kMaxGradientStops = 16;

// "#rrggbb" or "#rrggbbaa" (hex, either case) as straight RGBA in 0..1;
// nullopt for anything else.
std::optional<Vec4> ParseSpriteColor(std::string_view text);

// Checks an already parsed sprite file; file names it in errors and in
// each sprite's SpriteInfo::file.
std::vector<SpriteDefinition> ReadSpriteFile(const JsonValue& root, const std::string& file);

// Every *.json of folder, in name order (other files and subfolders are left
// alone), with no name defined twice. A missing folder is an error naming it.
std::vector<SpriteDefinition> LoadSpriteFolder(const std::filesystem::path& folder);

}  // namespace platform
