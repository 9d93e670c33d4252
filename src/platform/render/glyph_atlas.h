#pragma once
// GlyphAtlas: the UI font baked once, large, into a single-channel texture
// with mipmaps, so every text size samples one atlas with linear filtering
// (one texture for all glyphs: texts batch with the sprites). Latin-1 and a
// few symbols are baked; any other character draws as '?'.

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace platform::render {

struct Glyph {
    Vec2 uvMin{0.0f};
    Vec2 uvMax{0.0f};
    // The quad around the pen on the baseline, in em units, y down.
    Vec2 quadMin{0.0f};
    Vec2 quadMax{0.0f};
    float advance = 0.0f;  // em units
    bool visible = false;
};

class GlyphAtlas {
public:
    // Reads and bakes the TrueType file; throws std::runtime_error naming
    // the file when it cannot be read or is no font. Needs a GL context.
    explicit GlyphAtlas(const std::filesystem::path& fontFile);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    const Glyph& Find(char32_t codepoint) const;
    // In em units: baseline to the top of the line and to its bottom, and
    // baseline to baseline.
    float ascent() const { return _ascent; }
    float descent() const { return _descent; }
    float lineHeight() const { return _lineHeight; }
    GLuint texture() const { return _texture; }

    // Reads one UTF-8 character at `at`, moving past it; a bad byte reads
    // as U+FFFD and moves one byte.
    static char32_t NextCodepoint(std::string_view text, std::size_t& at);

private:
    // Codepoint ranges baked, in order.
    struct Range {
        char32_t first;
        int count;
        std::size_t glyphIndex;
    };
    std::vector<Range> _ranges;
    std::vector<Glyph> _glyphs;
    std::size_t _fallback = 0;
    float _ascent = 0.8f;
    float _descent = 0.2f;
    float _lineHeight = 1.2f;
    GLuint _texture = 0;
};

}  // namespace platform::render
