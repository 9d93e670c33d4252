#pragma once
// SpriteSheet: the sprite atlas on the GPU (premultiplied, linear filtering,
// mipmapped), with a small white block added below the packed sprites for
// solid rectangles (an image without a sprite, trails), so those batch with
// every sprite. Names are looked up here; an unknown name warns once.

#include <epoxy/gl.h>

#include <set>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/sprites/sprite_library.h"

namespace platform::render {

struct SpriteRegion {
    Vec2 uvMin{0.0f};
    Vec2 uvMax{0.0f};
    Vec2 size{1.0f};    // authored pixels
    Vec4 border{0.0f};  // nine-slice insets in authored pixels: left, top, right, bottom
};

class SpriteSheet {
public:
    // Needs a GL context; takes the atlas' entries (the pixels go to the GPU).
    explicit SpriteSheet(SpriteAtlas atlas);
    ~SpriteSheet();
    SpriteSheet(const SpriteSheet&) = delete;
    SpriteSheet& operator=(const SpriteSheet&) = delete;

    // The named sprite; an empty name is the white block. False (with one
    // warning per name) for a name the atlas lacks.
    bool Find(std::string_view name, std::string_view user, SpriteRegion& out);
    Vec2 whiteUv() const { return _whiteUv; }
    GLuint texture() const { return _texture; }

private:
    SpriteAtlas _atlas;
    Vec2 _uvScale{1.0f};
    Vec2 _whiteUv{0.0f};
    GLuint _texture = 0;
    std::set<std::string, std::less<>> _warned;
};

}  // namespace platform::render
