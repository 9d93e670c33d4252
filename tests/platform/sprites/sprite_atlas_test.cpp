/*
 * Builds atlases from small sprite sets, written as JSON to a temporary folder, and checks them
 * pixel by pixel. ExpectSoundAtlas carries most of the weight: it turns the UVs of an entry back
 * into whole pixels with PixelsOf, reads the image through Pixel, and compares the result with the
 * library the atlas was built from. The fixture's sprites and the shipped ones both go through it
 * at several scales. Other tests cover bad scales, an empty library and the packer's size limits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "platform/sprites/sprite_library.h"
#include "platform/sprites/sprite_packer.h"
#include "platform/sprites/sprite_raster.h"

namespace {

namespace fs = std::filesystem;
using platform::SpriteAtlas;
using platform::SpriteAtlasEntry;

// Half-open, so a width is x1 - x0 and two rectangles that share an edge do not overlap.
struct PixelRect {
    int x0, y0, x1, y1;  // x1, y1 excluded
};

// Recovers the pixel rectangle from UVs in 0 to 1. Rounding matters: a corner at pixel 3 may come
// back as 2.9999 after the float division and multiplication, and a plain cast would make that 2.
PixelRect PixelsOf(const SpriteAtlas& atlas, const SpriteAtlasEntry& entry) {
    const platform::Vec2 size{static_cast<float>(atlas.width), static_cast<float>(atlas.height)};
    const platform::Vec2 lo = entry.uvMin * size;
    const platform::Vec2 hi = entry.uvMax * size;
    return {static_cast<int>(std::lround(lo.x)), static_cast<int>(std::lround(lo.y)),
            static_cast<int>(std::lround(hi.x)), static_cast<int>(std::lround(hi.y))};
}

// Points at the four RGBA bytes of a pixel in a row-by-row image. At width 512, x 5 and y 2 give
// (1024 + 5) * 4 = byte 4116. There is no bounds check, so callers must pass coordinates inside
// the atlas.
const std::uint8_t* Pixel(const SpriteAtlas& atlas, int x, int y) {
    return &atlas.rgba[(static_cast<std::size_t>(y) * atlas.width + x) * 4];
}

// Subtracting one flips the lowest set bit and those below it, so 8 & 7 is 0 while 12 & 11 is 8.
// The first test keeps out zero, which would otherwise pass.
bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// What every atlas must hold, whatever its sprites: each sprite once, inside
// the texture, at its scaled size, apart from every other with its padding
// repeating its edge, and nothing painted outside the sprites' cells.
void ExpectSoundAtlas(const platform::SpriteLibrary& library, const SpriteAtlas& atlas,
                      float scale) {
    // A failed ASSERT returns from this helper only, and the calling test carries on with its next
    // scale. The order counts too: the buffer size is confirmed here before any pixel is read.
    ASSERT_TRUE(IsPowerOfTwo(atlas.width)) << atlas.width;
    ASSERT_LE(atlas.width, platform::kMaxAtlasSide);
    ASSERT_LE(atlas.height, platform::kMaxAtlasSide);
    ASSERT_EQ(atlas.rgba.size(), static_cast<std::size_t>(atlas.width) * atlas.height * 4);
    // Equal counts, together with finding each library name below, leave no room for extra or
    // repeated entries.
    ASSERT_EQ(atlas.entries.size(), library.All().size());
    const int pad = platform::kSpritePadding;
    std::vector<PixelRect> cells;
    for (const platform::SpriteInfo* info : library.All()) {
        const SpriteAtlasEntry* entry = atlas.Find(info->name);
        ASSERT_NE(entry, nullptr) << info->name;
        EXPECT_EQ(entry->size, info->size) << info->name;
        EXPECT_EQ(entry->border, info->border) << info->name;
        for (const platform::Vec2 uv : {entry->uvMin, entry->uvMax}) {
            EXPECT_GE(uv.x, 0.0f);
            EXPECT_LE(uv.x, 1.0f);
            EXPECT_GE(uv.y, 0.0f);
            EXPECT_LE(uv.y, 1.0f);
        }
        const PixelRect r = PixelsOf(atlas, *entry);
        EXPECT_EQ(r.x1 - r.x0, platform::ScaledSpriteSide(info->size.x, scale)) << info->name;
        EXPECT_EQ(r.y1 - r.y0, platform::ScaledSpriteSide(info->size.y, scale)) << info->name;
        // The cell is the sprite plus its padding on all four sides. Its bounds are asserted
        // before the loops below read pixels from it.
        const PixelRect cell{r.x0 - pad, r.y0 - pad, r.x1 + pad, r.y1 + pad};
        ASSERT_GE(cell.x0, 0) << info->name;
        ASSERT_GE(cell.y0, 0) << info->name;
        ASSERT_LE(cell.x1, atlas.width) << info->name;
        ASSERT_LE(cell.y1, atlas.height) << info->name;
        for (const PixelRect& other : cells) {
            // Apart if one cell ends at or before the start of the other on either axis; cells
            // that merely touch, say x1 of 10 against x0 of 10, pass.
            const bool apart = cell.x1 <= other.x0 || other.x1 <= cell.x0 || cell.y1 <= other.y0 ||
                               other.y1 <= cell.y0;
            ASSERT_TRUE(apart) << info->name << " overlaps another sprite";
        }
        cells.push_back(cell);
        for (int y = cell.y0; y < cell.y1; ++y) {
            for (int x = cell.x0; x < cell.x1; ++x) {
                // Clamping finds the nearest pixel of the sprite itself. With the sprite on
                // columns 10 to 19, column 8 maps to 10 and column 21 to 19; corner padding is
                // clamped on both axes and so repeats the corner pixel.
                const int ex = std::clamp(x, r.x0, r.x1 - 1);
                const int ey = std::clamp(y, r.y0, r.y1 - 1);
                // Both coordinates unchanged means the pixel is part of the sprite, not padding.
                if (ex == x && ey == y) continue;
                ASSERT_EQ(std::memcmp(Pixel(atlas, x, y), Pixel(atlas, ex, ey), 4), 0)
                    << info->name << " padding at " << x << "," << y;
            }
        }
    }
    // Marks the pixels that belong to some cell, so that the rest can be checked for zero alpha in
    // a single pass.
    std::vector<bool> inCell(static_cast<std::size_t>(atlas.width) * atlas.height, false);
    for (const PixelRect& c : cells) {
        for (int y = c.y0; y < c.y1; ++y)
            for (int x = c.x0; x < c.x1; ++x)
                inCell[static_cast<std::size_t>(y) * atlas.width + x] = true;
    }
    for (int y = 0; y < atlas.height; ++y) {
        for (int x = 0; x < atlas.width; ++x) {
            if (inCell[static_cast<std::size_t>(y) * atlas.width + x]) continue;
            ASSERT_EQ(Pixel(atlas, x, y)[3], 0) << x << "," << y;
        }
    }
}

// JSON for one sprite holding an ellipse that touches all four sides: a size of 40 by 24 gives the
// centre (20, 12) and the radii 20 and 12. Odd sizes give halves, such as 1.5 for 3. The name and
// colour are pasted in unescaped.
std::string Disc(const std::string& name, int w, int h, const std::string& colour) {
    return R"({"name": ")" + name + R"(", "size": [)" + std::to_string(w) + ", " +
           std::to_string(h) +
           R"(], "border": [1, 1, 1, 1], "shapes": [{"type": "ellipse", "center": [)" +
           std::to_string(w / 2.0) + ", " + std::to_string(h / 2.0) + R"(], "radii": [)" +
           std::to_string(w / 2.0) + ", " + std::to_string(h / 2.0) + R"(], "fill": ")" + colour +
           R"("}]})";
}

class SpriteAtlasBuild : public testing::Test {
protected:
    void SetUp() override {
        // Full-bleed and round sprites of mixed sizes, so the padding repeats
        // both opaque and clear edges.
        WriteText(dir / "a.json", R"({"sprites": [)" + Disc("disc", 40, 24, "#ff8800") + "," +
                                      Disc("tall", 10, 90, "#00ff00") + "," +
                                      R"({"name": "block", "size": [33, 17], "shapes": [
                        {"type": "rect", "rect": [0, 0, 33, 17], "fill": "#2040ffcc"}]}]})");
        WriteText(dir / "b.json", R"({"sprites": [)" + Disc("dot", 3, 3, "#ffffff") + "," +
                                      Disc("wide", 200, 12, "#123456") + "]}");
        // Loading comes last, as it reads the files written just above.
        library = platform::SpriteLibrary::LoadFolder(dir.Path());
    }

    TempFolder dir;
    platform::SpriteLibrary library;
};

TEST_F(SpriteAtlasBuild, PlacesEverySpriteApartWithItsEdgeRepeatedAround) {
    // At 0.5 and 1.75 a side of 33 becomes 16.5 and 57.75, so these scales also exercise the
    // rounding to whole pixels.
    for (const float scale : {1.0f, 0.5f, 1.75f}) {
        SCOPED_TRACE(scale);
        ExpectSoundAtlas(library, library.BuildAtlas(scale), scale);
    }
}

TEST_F(SpriteAtlasBuild, HoldsEachSpritesOwnPixels) {
    const SpriteAtlas atlas = library.BuildAtlas(1.0f);
    const SpriteAtlasEntry* block = atlas.Find("block");
    ASSERT_NE(block, nullptr);
    const PixelRect r = PixelsOf(atlas, *block);
    // #2040ffcc premultiplied.
    const std::uint8_t* p = Pixel(atlas, r.x0 + 5, r.y0 + 5);
    // 0xcc is 204, which is 0.8 of 255. Premultiplied, blue goes from 255 to 204 and red from 32
    // to 25.6, rounded to 26.
    EXPECT_EQ(p[3], 0xcc);
    EXPECT_EQ(p[2], 0xcc);
    EXPECT_EQ(p[0], std::lround(0x20 * 0.8));
    // The padding beside a full-bleed sprite repeats it, not the clear atlas.
    EXPECT_EQ(Pixel(atlas, r.x0 - 2, r.y0 + 5)[3], 0xcc);
    EXPECT_EQ(atlas.Find("missing"), nullptr);
}

TEST_F(SpriteAtlasBuild, RefusesAScaleAtWhichTheSpritesCannotFit) {
    // At 100 the sprite 200 wide would need 20000 pixels. At 1e30 the sides are beyond the range
    // of int, and the same exception is expected there.
    EXPECT_THROW(library.BuildAtlas(100.0f), std::runtime_error);
    EXPECT_THROW(library.BuildAtlas(1e30f), std::runtime_error);
}

TEST(SpriteAtlas, AnEmptyLibraryGivesAnEmptyAtlas) {
    const SpriteAtlas atlas = platform::SpriteLibrary().BuildAtlas(1.0f);
    EXPECT_TRUE(atlas.entries.empty());
    // The sides are left open, but whatever they are the buffer must match them.
    EXPECT_EQ(atlas.rgba.size(), static_cast<std::size_t>(atlas.width) * atlas.height * 4);
}

TEST(SpriteAtlas, RefusesAScaleThatIsNotAPositiveNumber) {
    // Empty on purpose: with no sprites to fit, the exception can come from nothing but the scale.
    // Its type differs from the runtime_error of sprites that are too big.
    const platform::SpriteLibrary library;
    for (const float scale : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity()})
        EXPECT_THROW(library.BuildAtlas(scale), std::invalid_argument) << scale;
}

TEST(SpritePacker, RefusesImagesThatCannotFitTheLargestAtlas) {
    // An image as wide as the largest atlas leaves no room for the padding beside it.
    EXPECT_THROW(platform::PackSprites({{platform::kMaxAtlasSide, 8}}), std::runtime_error);
    // Each fits alone; five of them do not fit together.
    const std::vector<platform::PackSize> big(5, {2040, 2040});
    EXPECT_THROW(platform::PackSprites(big), std::runtime_error);
    // One image fewer than the refused set and the packing succeeds, which pins the limit from
    // both sides.
    EXPECT_NO_THROW(platform::PackSprites(std::vector<platform::PackSize>(4, {2040, 2040})));
}

TEST(SpritePacker, KeepsTheAtlasSquareish) {
    const std::vector<platform::PackSize> icons(64, {60, 60});
    const platform::SpritePacking packing = platform::PackSprites(icons);
    // With 2 pixels of padding on each side a 60-pixel icon takes 64, so eight fill a row of 512
    // and the 64 icons make eight rows, also 512 high.
    EXPECT_EQ(packing.width, 512);
    EXPECT_LE(packing.height, 512);
}

// The shipped set packs into one sound atlas at the scales a window uses.
TEST(ShippedSprites, BuildASoundAtlas) {
    const char* assets = std::getenv("ZUVA_ASSETS_DIR");
    // An unset variable fails the test rather than skipping it, and the assert stops a null
    // pointer from reaching fs::path.
    ASSERT_NE(assets, nullptr);
    const auto library = platform::SpriteLibrary::LoadFolder(fs::path(assets) / "sprites");
    // Without this, a folder that yielded no sprites would pass the checks below with nothing to
    // compare.
    ASSERT_FALSE(library.All().empty());
    for (const float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        ExpectSoundAtlas(library, library.BuildAtlas(scale), scale);
    }
}

}  // namespace
