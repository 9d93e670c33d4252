#pragma once
// SpriteLibrary: the game's sprites and icons, authored as vector shapes in
// assets/sprites/*.json and rasterised into one RGBA atlas when a window
// opens. Headless runs load only the names and sizes, to check that every
// sprite the screens use exists.
//
// Atlas pixels are premultiplied alpha, row 0 at the top. A sprite's UV rect
// covers its pixels without the padding the packer puts around each one.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace platform {

struct SpriteInfo {
    std::string name;
    // Authored size in pixels (at atlas scale 1).
    Vec2 size{0.0f};
    // Nine-slice insets in authored pixels (left, top, right, bottom): the
    // corners keep their size when the sprite is stretched. All 0: stretched
    // as a whole.
    Vec4 border{0.0f};
    // The file it came from, for messages.
    std::string file;
};

struct SpriteAtlasEntry {
    Vec2 uvMin{0.0f};  // top-left, in [0, 1]
    Vec2 uvMax{0.0f};  // bottom-right
    Vec2 size{0.0f};   // authored pixels
    Vec4 border{0.0f};
};

struct SpriteAtlas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, premultiplied
    std::map<std::string, SpriteAtlasEntry, std::less<>> entries;

    const SpriteAtlasEntry* Find(std::string_view name) const;
};

class SpriteLibrary {
public:
    SpriteLibrary();
    ~SpriteLibrary();
    SpriteLibrary(SpriteLibrary&&) noexcept;
    SpriteLibrary& operator=(SpriteLibrary&&) noexcept;

    // Reads every *.json of the folder, in name order. Throws JsonError
    // naming the file, the field and the problem (a sprite named twice too).
    static SpriteLibrary LoadFolder(const std::filesystem::path& folder);

    const SpriteInfo* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    // Every sprite, in name order.
    std::vector<const SpriteInfo*> All() const;

    // Rasterises every sprite at scale × its authored size (antialiased)
    // and packs them into one atlas (its width a power of two, each sprite
    // with 2 pixels of its own edge around it). Throws std::invalid_argument
    // for a scale that is not finite and above 0, and std::runtime_error when
    // the sprites do not fit 4096 × 4096.
    SpriteAtlas BuildAtlas(float scale = 1.0f) const;

private:
    struct Data;
    std::unique_ptr<Data> _data;
};

}  // namespace platform
