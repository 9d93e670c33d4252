/*
 * Lays the packed sprite pixels and a white strip below them into one texture, then answers name
 * lookups with regions of it. The constructor derives _uvScale and _whiteUv from the final texture
 * size, and Find uses both to give coordinates in the sheet rather than in the atlas. The texture
 * lives until the destructor deletes it.
 */
#include "platform/render/sprite_sheet.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/log/log.h"
#include "platform/render/gl_program.h"

namespace platform::render {
namespace {

// The white block: big enough that linear filtering at its centre, even at
// a coarse mip level, reads pure white.
constexpr int kWhiteBlock = 8;

}  // namespace

SpriteSheet::SpriteSheet(SpriteAtlas atlas) : _atlas(std::move(atlas)) {
    // Zero dimensions or too short a pixel buffer count as no pixels; the sheet is then just the 8
    // by 8 white block.
    const bool hasPixels = _atlas.width > 0 && _atlas.height > 0 &&
                           _atlas.rgba.size() >= static_cast<std::size_t>(_atlas.width) *
                                                     static_cast<std::size_t>(_atlas.height) * 4;
    const int packedHeight = hasPixels ? _atlas.height : 0;
    const int width = std::max(hasPixels ? _atlas.width : 0, kWhiteBlock);
    const int height = packedHeight + kWhiteBlock;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 0);
    for (int y = 0; y < packedHeight; ++y) {
        std::copy_n(_atlas.rgba.begin() + static_cast<std::ptrdiff_t>(y) * _atlas.width * 4,
                    _atlas.width * 4, pixels.begin() + static_cast<std::ptrdiff_t>(y) * width * 4);
    }
    for (int y = packedHeight; y < height; ++y) {
        std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width * 4, kWhiteBlock * 4,
                    std::uint8_t{255});
    }
    // Atlas uvs span the packed image alone, so they shrink to fit the larger sheet: a 1024 by
    // 1024 atlas gives a 1024 by 1032 sheet, and v is scaled by 1024/1032.
    _uvScale = hasPixels ? Vec2{static_cast<float>(_atlas.width) / static_cast<float>(width),
                                static_cast<float>(_atlas.height) / static_cast<float>(height)}
                         : Vec2{1.0f};
    _whiteUv =
        Vec2{0.5f * kWhiteBlock / static_cast<float>(width),
             (static_cast<float>(packedHeight) + 0.5f * kWhiteBlock) / static_cast<float>(height)};
    // Only the pixels are dropped; Find still needs the entries.
    _atlas.rgba.clear();
    _atlas.rgba.shrink_to_fit();

    _texture = UploadTexture(GL_RGBA8, GL_RGBA, width, height, pixels.data());
}

SpriteSheet::~SpriteSheet() {
    if (_texture != 0) glDeleteTextures(1, &_texture);
}

bool SpriteSheet::Find(std::string_view name, std::string_view user, SpriteRegion& out) {
    if (name.empty()) {
        // Equal uv corners make the whole quad sample the block's centre.
        out = SpriteRegion{_whiteUv, _whiteUv, Vec2{1.0f}, Vec4{0.0f}};
        return true;
    }
    const SpriteAtlasEntry* entry = _atlas.Find(name);
    if (entry == nullptr) {
        if (_warned.find(name) == _warned.end()) {
            _warned.emplace(name);
            Log::Warning("Renderer: no sprite \"{}\" (used by \"{}\"); it is not drawn", name,
                         user);
        }
        return false;
    }
    // A size of at least 1 keeps divisions by it finite, as in UiPainter's aspect ratio.
    out = SpriteRegion{entry->uvMin * _uvScale, entry->uvMax * _uvScale,
                       glm::max(entry->size, Vec2{1.0f}), entry->border};
    return true;
}

}  // namespace platform::render
