/*
 * Bakes a fixed set of characters from a font file into one texture and looks up their quads by
 * codepoint. The constructor reads the font, retries packing in larger squares until all glyphs
 * fit, converts the results to texture coordinates and em units, then uploads the pixels. The
 * glyphs lie in one array in the order of the baked ranges, and Find depends on that order. Text
 * is meant to pass through NextCodepoint first, whose result Find accepts whatever its value.
 */
#include "platform/render/glyph_atlas.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/render/gl_program.h"

namespace platform::render {
namespace {

// Big enough that a 120-unit title on a tall screen is still sharp; the
// mipmaps keep 20-unit labels smooth.
constexpr float kBakeEm = 72.0f;
// Empty texels between glyphs keep linear filtering and the smaller mipmaps from mixing in a
// neighbour.
constexpr int kPadding = 4;

struct BakedRange {
    char32_t first;
    int count;
};
// Each entry is a first codepoint and a count: 0x20 with 95 ends at 0x7E. The counts add up to 222
// glyphs.
constexpr BakedRange kBakedRanges[] = {
    {0x20, 95},    // ASCII
    {0xA0, 96},    // Latin-1: ·, ×, ±
    {0x2010, 24},  // dashes, quotes, bullet, ellipsis
    {0x2190, 4},   // arrows
    {0x2212, 1},   // minus sign
    {0x221E, 1},   // infinity
    {0xFFFD, 1},   // replacement
};

std::vector<unsigned char> ReadFont(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("font " + file.string() + ": cannot be read");
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

}  // namespace

GlyphAtlas::GlyphAtlas(const std::filesystem::path& fontFile) {
    const std::vector<unsigned char> font = ReadFont(fontFile);
    stbtt_fontinfo info;
    // The empty check must come first, because the calls after it read from the data. The info
    // keeps pointing into the font bytes, so they must outlive its use.
    if (font.empty() ||
        !stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0)))
        throw std::runtime_error("font " + fontFile.string() + ": not a TrueType font");

    int total = 0;
    for (const BakedRange& range : kBakedRanges) total += range.count;
    std::vector<stbtt_packedchar> packed(static_cast<std::size_t>(total));
    int side = 1024;
    std::vector<unsigned char> pixels;
    // Tries sides of 1024, 2048 and 4096, starting each time from cleared pixels.
    for (;; side *= 2) {
        if (side > 4096)
            throw std::runtime_error("font " + fontFile.string() + ": glyphs do not fit");
        pixels.assign(static_cast<std::size_t>(side) * side, 0);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, pixels.data(), side, side, 0, kPadding, nullptr))
            throw std::runtime_error("font " + fontFile.string() + ": cannot be packed");
        bool fits = true;
        std::size_t at = 0;
        for (const BakedRange& range : kBakedRanges) {
            // The pack call stands left of && so that it runs even after an earlier range has
            // failed.
            fits = stbtt_PackFontRange(&pack, font.data(), 0, STBTT_POINT_SIZE(kBakeEm),
                                       static_cast<int>(range.first), range.count,
                                       packed.data() + at) != 0 &&
                   fits;
            at += static_cast<std::size_t>(range.count);
        }
        stbtt_PackEnd(&pack);
        if (fits) break;
    }

    const float toEm = 1.0f / kBakeEm;
    const float texel = 1.0f / static_cast<float>(side);
    std::size_t at = 0;
    for (const BakedRange& range : kBakedRanges) {
        // Here `at` is still the index of the range's first glyph, which Find adds its offset to.
        _ranges.push_back(Range{range.first, range.count, at});
        for (int i = 0; i < range.count; ++i, ++at) {
            const stbtt_packedchar& c = packed[at];
            Glyph glyph;
            glyph.uvMin = Vec2{c.x0, c.y0} * texel;
            glyph.uvMax = Vec2{c.x1, c.y1} * texel;
            glyph.quadMin = Vec2{c.xoff, c.yoff} * toEm;
            glyph.quadMax = Vec2{c.xoff2, c.yoff2} * toEm;
            glyph.advance = c.xadvance * toEm;
            // A glyph without ink, such as a normal space, has an empty rectangle but still
            // advances the pen.
            glyph.visible = c.x1 > c.x0 && c.y1 > c.y0;
            _glyphs.push_back(glyph);
            // '?' is 0x3F, 31 places into the first range, so the fallback index becomes 31.
            if (range.first + static_cast<char32_t>(i) == U'?') _fallback = at;
        }
    }

    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    const float emScale = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    _ascent = static_cast<float>(ascent) * emScale;
    // Fonts give the descent as a negative height; the sign is turned to make it a distance. An
    // ascent of 800, descent of -200 and gap of 0 at 1000 units per em give 0.8, 0.2 and a line
    // height of 1.
    _descent = static_cast<float>(-descent) * emScale;
    _lineHeight = static_cast<float>(ascent - descent + lineGap) * emScale;

    // Created last, since a throwing constructor does not run the destructor that deletes the
    // texture.
    _texture = UploadTexture(GL_R8, GL_RED, side, side, pixels.data());
}

GlyphAtlas::~GlyphAtlas() {
    if (_texture != 0) glDeleteTextures(1, &_texture);
}

const Glyph& GlyphAtlas::Find(char32_t codepoint) const {
    for (const Range& range : _ranges) {
        // For U+00E9 the second range matches: 0xE9 - 0xA0 is 73, and with 95 glyphs before it the
        // index is 168.
        if (codepoint >= range.first &&
            codepoint < range.first + static_cast<char32_t>(range.count))
            return _glyphs[range.glyphIndex + (codepoint - range.first)];
    }
    return _glyphs[_fallback];
}

// The caller must keep `at` below text.size(), as the lead byte is read unchecked. Every path
// moves at least one byte, so a loop over the text ends.
char32_t GlyphAtlas::NextCodepoint(std::string_view text, std::size_t& at) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int extra = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07;
    } else {
        ++at;
        return 0xFFFD;
    }
    // at + extra is the index of the last byte needed; at or past the size, the sequence is cut
    // short.
    if (at + static_cast<std::size_t>(extra) >= text.size()) {
        ++at;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        // Only the lead byte is skipped, so the byte that broke the sequence is read again as a
        // possible start.
        if ((next & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        // Each following byte adds six bits: E2 80 94 goes from 2 to 0x80 to 0x2014.
        value = (value << 6) | (next & 0x3F);
    }
    at += static_cast<std::size_t>(extra) + 1;
    return value;
}

}  // namespace platform::render
