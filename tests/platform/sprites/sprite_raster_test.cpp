/*
 * Checks the sprite rasteriser by drawing small scenes written as JSON and reading single pixels
 * back from the RGBA bytes. Draw sends the text through the parser and the sprite loader before
 * rasterising, so these tests depend on those two as well. Expected values are worked out by hand
 * from geometry: pixel n spans n to n + 1 and has its centre at n + 0.5. Single-pixel checks pin
 * down edges, colours and blending, while the parameterised SpriteCoverage suite compares the
 * summed alpha of a whole shape with its exact area.
 */
#include "platform/sprites/sprite_raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

#include "common/case_name.h"
#include "platform/io/json_parse.h"
#include "platform/sprites/sprite_loader.h"

namespace {

using platform::SpriteImage;

// One sprite of the given size holding shapes (JSON text), rasterised at scale.
SpriteImage Draw(const std::string& shapes, int width = 32, int height = 32, float scale = 1.0f) {
    const std::string text = R"({"sprites": [{"name": "s", "size": [)" + std::to_string(width) +
                             ", " + std::to_string(height) + R"(], "shapes": [)" + shapes + "]}]}";
    const auto sprites = platform::ReadSpriteFile(platform::json::Parse(text, "t.json"), "t.json");
    return platform::RasteriseSprite(sprites.at(0), scale);
}

// Rows are packed without padding, four bytes to a pixel, so pixel (2, 1) of a 32 wide image
// starts at byte (32 + 2) * 4 = 136. The bounds check of at() covers the whole buffer only: an x
// past the width reads from the next row instead of throwing.
int Channel(const SpriteImage& image, int x, int y, int channel) {
    return image.rgba.at((static_cast<std::size_t>(y) * image.width + x) * 4 + channel);
}
int Alpha(const SpriteImage& image, int x, int y) { return Channel(image, x, y, 3); }

// Adds up the alpha bytes as fractions of a pixel, so one at 128 counts as about 0.5. The sum
// equals an area only for shapes painted fully opaque, since a translucent fill would lower it
// too.
double CoveredArea(const SpriteImage& image) {
    double sum = 0.0;
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) sum += image.rgba[i] / 255.0;
    return sum;
}

TEST(SpriteRaster, ACircleIsOpaqueInsideClearOutsideAndPartialOnItsEdge) {
    // The edge at radius 8.5 passes through the centre of pixel 24 of row 16.
    const SpriteImage image =
        Draw(R"({"type": "circle", "center": [16, 16], "radius": 8.5, "fill": "#ffffff"})");
    // These stop the test on a wrong size, because the coordinates below would then address other
    // pixels.
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 32);
    EXPECT_EQ(Alpha(image, 16, 16), 255);
    EXPECT_EQ(Alpha(image, 20, 16), 255);
    EXPECT_EQ(Alpha(image, 2, 2), 0);
    EXPECT_EQ(Alpha(image, 26, 16), 0);
    // The pixel's centre is (24.5, 16.5), about 8.515 from the circle's centre, so slightly less
    // than half is covered. The tolerance of 4 allows for that.
    EXPECT_NEAR(Alpha(image, 24, 16), 128, 4);
    EXPECT_NEAR(Alpha(image, 7, 16), 128, 4);
}

TEST(SpriteRaster, ARectEdgeThroughAPixelCoversHalfOfIt) {
    const SpriteImage image =
        Draw(R"({"type": "rect", "rect": [4.5, 4, 8, 8], "fill": "#ffffff"})");
    EXPECT_EQ(Alpha(image, 8, 8), 255);
    EXPECT_EQ(Alpha(image, 2, 8), 0);
    EXPECT_EQ(Alpha(image, 8, 2), 0);
    // The rect spans x 4.5 to 12.5 and y 4 to 12. Columns 4 and 12 are therefore cut in half, row
    // 4 is full, and row 12 is already outside.
    EXPECT_NEAR(Alpha(image, 4, 8), 128, 2);
    EXPECT_NEAR(Alpha(image, 12, 8), 128, 2);
    EXPECT_EQ(Alpha(image, 8, 4), 255);
    EXPECT_EQ(Alpha(image, 8, 12), 0);
}

struct AreaCase {
    const char* name;
    std::string shape;
    double area;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }

class SpriteCoverage : public testing::TestWithParam<AreaCase> {};

// Antialiasing must neither grow nor shrink a shape: its coverage sums to
// its area.
TEST_P(SpriteCoverage, SumsToTheShapesArea) {
    const SpriteImage image = Draw(GetParam().shape, 64, 64);
    // The tolerance is relative, 1 % of the area, so small and large shapes are held to the same
    // precision.
    EXPECT_NEAR(CoveredArea(image), GetParam().area, GetParam().area * 0.01);
}

constexpr double kPi = std::numbers::pi;

// The areas come from plain geometry. The rounded rect loses (4 - pi) r^2 at its corners, the ring
// runs from radius 17 to 23, and the triangle is half the cross product of the edges (56, 6) and
// (16, 54), which is 1464. The line is 44 by 6 plus two round caps that together make a disc of
// radius 3.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SpriteCoverage,
    testing::Values(
        AreaCase{"Circle",
                 R"({"type": "circle", "center": [32, 32], "radius": 20, "fill": "#ffffff"})",
                 kPi * 400.0},
        AreaCase{"Ellipse",
                 R"({"type": "ellipse", "center": [32, 32], "radii": [24, 10], "fill": "#ffffff"})",
                 kPi * 240.0},
        AreaCase{"RoundedRect",
                 R"({"type": "rect", "rect": [10, 12, 40, 30], "radius": 8, "fill": "#ffffff"})",
                 1200.0 - (4.0 - kPi) * 64.0},
        AreaCase{
            "Ring",
            R"({"type": "ring", "center": [32, 32], "radius": 20, "width": 6, "fill": "#ffffff"})",
            kPi*(23.0 * 23.0 - 17.0 * 17.0)},
        AreaCase{
            "Triangle",
            R"({"type": "polygon", "points": [[4, 4], [60, 10], [20, 58]], "fill": "#ffffff"})",
            0.5 * std::abs(56.0 * 54.0 - 16.0 * 6.0)},
        AreaCase{"LineStroke",
                 R"({"type": "line", "points": [[10, 32], [54, 32]],
                     "stroke": {"color": "#ffffff", "width": 6}})",
                 44.0 * 6.0 + kPi * 9.0}),
    CaseName{});

TEST(SpriteRaster, APolygonFillsByNonZeroWinding) {
    // A pentagram drawn in one stroke: its middle is wound twice, which
    // even-odd would leave empty.
    std::string points;
    for (int i = 0; i < 5; ++i) {
        // Each step turns 144 degrees, two fifths of a circle, so every edge skips a corner and
        // the outline crosses itself.
        const double angle = -kPi / 2 + i * 4.0 * kPi / 5.0;
        if (i) points += ", ";
        points += "[" + std::to_string(32 + 28 * std::cos(angle)) + ", " +
                  std::to_string(32 + 28 * std::sin(angle)) + "]";
    }
    const SpriteImage image =
        Draw(R"({"type": "polygon", "points": [)" + points + R"(], "fill": "#ffffff"})", 64, 64);
    EXPECT_EQ(Alpha(image, 32, 32), 255);
    // This pixel lies in the top spike, which is wound only once.
    EXPECT_EQ(Alpha(image, 32, 12), 255);
    EXPECT_EQ(Alpha(image, 2, 2), 0);
}

TEST(SpriteRaster, ALinearGradientRunsFromItsFirstToItsLastColour) {
    const SpriteImage image = Draw(R"({"type": "rect", "rect": [0, 0, 32, 32], "fill":
        {"linear": {"from": [0, 0], "to": [0, 32], "stops": [[0, "#ff0000"], [1, "#0000ff"]]}}})");
    // Colour is sampled at pixel centres, so row 0 is at 0.5 / 32 of the way and keeps about 251
    // of red, not the full 255.
    EXPECT_GE(Channel(image, 5, 0, 0), 248);
    EXPECT_LE(Channel(image, 5, 0, 2), 7);
    EXPECT_LE(Channel(image, 5, 31, 0), 7);
    EXPECT_GE(Channel(image, 5, 31, 2), 248);
    EXPECT_NEAR(Channel(image, 5, 16, 0), 128, 6);
    EXPECT_NEAR(Channel(image, 5, 16, 2), 128, 6);
}

TEST(SpriteRaster, ARadialGradientHoldsItsLastColourPastItsRadius) {
    const SpriteImage image = Draw(R"({"type": "rect", "rect": [0, 0, 32, 32], "fill":
        {"radial": {"center": [16, 16], "radius": 10,
                    "stops": [[0, "#ffffff"], [0.5, "#ff0000"], [1, "#00ff00"]]}}})");
    // The centre of this pixel is 0.71 from the gradient's centre, already 14 % of the way to red,
    // which leaves blue near 219.
    EXPECT_GE(Channel(image, 16, 16, 2), 200);
    // At distance 4.53 the position is 0.45, just short of the red stop at 0.5, so a little blue,
    // about 24, remains.
    EXPECT_EQ(Channel(image, 20, 16, 0), 255);
    EXPECT_LE(Channel(image, 20, 16, 2), 30);
    EXPECT_EQ(Channel(image, 30, 16, 0), 0);
    EXPECT_EQ(Channel(image, 30, 16, 1), 255);
}

TEST(SpriteRaster, AStrokeIsCentredOnTheOutlineAndAsWideAsAsked) {
    const SpriteImage line = Draw(R"({"type": "line", "points": [[0, 16], [32, 16]],
        "stroke": {"color": "#ffffff", "width": 6}})");
    // A width of 6 around y = 16 covers 13 to 19, which is exactly rows 13 to 18. A stroke off
    // centre by a fraction would leave fewer fully opaque rows.
    int opaqueRows = 0;
    for (int y = 0; y < 32; ++y) opaqueRows += Alpha(line, 16, y) == 255 ? 1 : 0;
    EXPECT_EQ(opaqueRows, 6);
    EXPECT_EQ(Alpha(line, 16, 13), 255);
    EXPECT_EQ(Alpha(line, 16, 18), 255);
    EXPECT_EQ(Alpha(line, 16, 11), 0);

    const SpriteImage circle = Draw(R"({"type": "circle", "center": [16, 16], "radius": 10,
        "stroke": {"color": "#ffffff", "width": 4}})");
    EXPECT_EQ(Alpha(circle, 26, 16), 255);  // centre 26.5: on the outline's outer half
    EXPECT_EQ(Alpha(circle, 24, 16), 255);  // inner half
    EXPECT_EQ(Alpha(circle, 16, 16), 0);    // no fill
    EXPECT_EQ(Alpha(circle, 30, 16), 0);
}

TEST(SpriteRaster, PixelsArePremultipliedAndPaintedOver) {
    const SpriteImage half =
        Draw(R"({"type": "rect", "rect": [0, 0, 32, 32], "fill": "#ff000080"})");
    // Alpha 0x80 is 128, and full red multiplied by 128 / 255 is stored as 128 rather than 255.
    EXPECT_EQ(Channel(half, 8, 8, 0), 128);
    EXPECT_EQ(Channel(half, 8, 8, 3), 128);

    const SpriteImage over = Draw(R"({"type": "rect", "rect": [0, 0, 32, 32], "fill": "#ff0000"},
        {"type": "rect", "rect": [0, 0, 32, 32], "fill": "#0000ff", "opacity": 0.5})");
    // Half of the red shows through the half opaque blue, while alpha stays full because the layer
    // below was opaque.
    EXPECT_NEAR(Channel(over, 8, 8, 0), 128, 1);
    EXPECT_NEAR(Channel(over, 8, 8, 2), 128, 1);
    EXPECT_EQ(Channel(over, 8, 8, 3), 255);

    // A fade to transparent: no channel ever exceeds its alpha.
    const SpriteImage fade = Draw(R"({"type": "circle", "center": [16, 16], "radius": 15, "fill":
        {"radial": {"center": [16, 16], "radius": 15, "stops": [[0, "#ffcc88"], [1, "#ffffff00"]]}}})");
    for (std::size_t i = 0; i < fade.rgba.size(); i += 4) {
        for (int c = 0; c < 3; ++c) ASSERT_LE(fade.rgba[i + c], fade.rgba[i + 3]) << i;
    }
}

TEST(SpriteRaster, OpacityScalesFillAndStrokeTogether) {
    const SpriteImage image = Draw(R"({"type": "rect", "rect": [4, 4, 24, 24], "fill": "#ffffff",
        "stroke": {"color": "#000000", "width": 4}, "opacity": 0.25})");
    // 0.25 * 255 is 63.75, which rounds to 64. White premultiplied by it gives the same number in
    // the colour channels.
    EXPECT_EQ(Alpha(image, 16, 16), 64);
    EXPECT_EQ(Channel(image, 16, 16, 0), 64);
    // Applying the opacity to fill and stroke one after the other would give an alpha near 112
    // here and let some white through.
    EXPECT_EQ(Alpha(image, 4, 16), 64);  // on the outline: the stroke over the fill
    EXPECT_EQ(Channel(image, 4, 16, 0), 0);
}

TEST(SpriteRaster, ScaleResizesTheImageAndItsShapes) {
    const std::string disc =
        R"({"type": "circle", "center": [16, 16], "radius": 12, "fill": "#ffffff"})";
    // The radius of 12 becomes 6, hence the area pi * 36. The edge is a larger share of so small a
    // disc, so the tolerance is 2 %.
    const SpriteImage half = Draw(disc, 32, 32, 0.5f);
    EXPECT_EQ(half.width, 16);
    EXPECT_NEAR(CoveredArea(half), kPi * 36.0, kPi * 36.0 * 0.02);
    const SpriteImage twice = Draw(disc, 32, 32, 2.0f);
    EXPECT_EQ(twice.width, 64);
    EXPECT_NEAR(CoveredArea(twice), kPi * 576.0, kPi * 576.0 * 0.01);
    // A side never rounds to nothing.
    EXPECT_EQ(Draw(disc, 32, 1, 0.1f).height, 1);
}

}  // namespace
