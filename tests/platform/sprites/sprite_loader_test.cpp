/*
 * Feeds JSON to the sprite reader and checks both outcomes: the definitions read from good input
 * and the exact message for bad input. Small helpers paste fragments into otherwise valid files,
 * so that a case fails for the one thing it changes. ReadSpriteFile works on text in memory and
 * ParseSpriteColor on bare strings, while SpriteLibrary::LoadFolder gets real files in a temporary
 * folder, where an error also has to name the path it came from.
 */
#include "platform/sprites/sprite_loader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/case_name.h"
#include "common/temp_folder.h"
#include "platform/io/json_error.h"
#include "platform/io/json_parse.h"
#include "platform/sprites/sprite_library.h"

namespace {

namespace fs = std::filesystem;
using platform::SpriteDefinition;

// A file of one sprite holding shape (JSON text) with the given size and border.
std::string OneShape(const std::string& shape, const std::string& size = "[64, 32]",
                     const std::string& extra = "") {
    // The arguments are pasted as raw JSON. Because extra follows the size directly, it has to
    // start with its own comma, as in the border cases. The shape is the first of the first
    // sprite, which is why the expected paths begin with sprites[0].shapes[0].
    return R"({"sprites": [{"name": "s", "size": )" + size + extra + R"(, "shapes": [)" + shape +
           "]}]}";
}

// Returns the message of the JsonError raised while parsing or reading the text. Input that is
// wrongly accepted gives "no error", which matches no expected message and so shows up plainly in
// the failure. Exceptions of another type are not caught and fail the test by themselves.
std::string ReadError(const std::string& text) {
    try {
        platform::ReadSpriteFile(platform::json::Parse(text, "f.json"), "f.json");
    } catch (const platform::JsonError& e) {
        return e.what();
    }
    return "no error";
}

// One bad file and the complaint it should raise. The message leaves out the leading "f.json: ",
// which the test adds.
struct ErrorCase {
    const char* name;
    std::string text;
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ErrorCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class SpriteFileErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(SpriteFileErrors, NameTheFileTheFieldAndTheProblem) {
    // The whole message is compared, so rewording an error in the reader means updating the table
    // below.
    EXPECT_EQ(ReadError(GetParam().text), "f.json: " + GetParam().message);
}

// A valid shape for the cases about size, border and name, so that nothing in the shape can raise
// an error first.
const std::string kCircle =
    R"({"type": "circle", "center": [8, 8], "radius": 4, "fill": "#ffffff"})";

// Each case breaks one rule, and the path in its message leads to the offending element, down to
// indices such as points[1][1] for the second number of the second point. Some sit close to a
// limit: borders of 20 and 13 add up to 33 against a height of 32. Others show rules that differ
// between shapes: a circle's radius must be above 0, while a rect's corner radius is refused just
// for being negative. CaseName supplies the test names, which GoogleTest requires to be unique
// within the suite.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteFileErrors,
    testing::Values(
        ErrorCase{"UnknownTopLevelField", R"({"sprites": [], "sprite": []})",
                  "sprite: unknown field"},
        ErrorCase{"UnknownType", OneShape(R"({"type": "star", "fill": "#ffffff"})"),
                  "sprites[0].shapes[0].type: \"star\" is not an allowed value (circle, ellipse, "
                  "rect, polygon, line, ring)"},
        ErrorCase{
            "ShortColour",
            OneShape(R"({"type": "circle", "center": [8, 8], "radius": 4, "fill": "#12345"})"),
            "sprites[0].shapes[0].fill: bad colour \"#12345\", expected \"#rrggbb\" or "
            "\"#rrggbbaa\""},
        ErrorCase{"ColourNotHex", OneShape(R"({"type": "circle", "center": [8, 8], "radius": 4,
                               "stroke": {"color": "#ff00zz", "width": 2}})"),
                  "sprites[0].shapes[0].stroke.color: bad colour \"#ff00zz\", expected "
                  "\"#rrggbb\" or \"#rrggbbaa\""},
        ErrorCase{
            "NegativeRadius",
            OneShape(R"({"type": "circle", "center": [8, 8], "radius": -4, "fill": "#ffffff"})"),
            "sprites[0].shapes[0].radius: must be greater than 0, got -4"},
        ErrorCase{
            "NegativeCornerRadius",
            OneShape(R"({"type": "rect", "rect": [0, 0, 8, 8], "radius": -1, "fill": "#ffffff"})"),
            "sprites[0].shapes[0].radius: must not be negative, got -1"},
        ErrorCase{"EmptyRect",
                  OneShape(R"({"type": "rect", "rect": [0, 0, 0, 8], "fill": "#ffffff"})"),
                  "sprites[0].shapes[0].rect: width and height must be greater than 0"},
        ErrorCase{"PolygonOfTwoPoints",
                  OneShape(R"({"type": "polygon", "points": [[0, 0], [4, 4]], "fill": "#ffffff"})"),
                  "sprites[0].shapes[0].points: needs at least 3 elements, has 2"},
        ErrorCase{"PointOfThreeNumbers",
                  OneShape(R"({"type": "polygon", "points": [[0, 0], [4, 4, 1], [0, 4]],
                               "fill": "#ffffff"})"),
                  "sprites[0].shapes[0].points[1]: needs exactly 2 elements, has 3"},
        ErrorCase{"PointNotANumber",
                  OneShape(R"({"type": "polygon", "points": [[0, 0], [4, "4"], [0, 4]],
                               "fill": "#ffffff"})"),
                  "sprites[0].shapes[0].points[1][1]: expected number, got string"},
        ErrorCase{"PointFarOutside",
                  OneShape(R"({"type": "polygon", "points": [[0, 0], [4, 4], [0, -9000]],
                               "fill": "#ffffff"})"),
                  "sprites[0].shapes[0].points[2][1]: must be within -8192 and 8192, got -9000"},
        ErrorCase{"PointPastFloatRange",
                  OneShape(R"({"type": "polygon", "points": [[0, 0], [1e39, 4], [0, 4]],
                               "fill": "#ffffff"})"),
                  "sprites[0].shapes[0].points[1][0]: 1e+39 is out of range for float"},
        ErrorCase{"LineWithoutStroke", OneShape(R"({"type": "line", "points": [[0, 0], [4, 4]]})"),
                  "sprites[0].shapes[0].stroke: missing field (a line is drawn by its stroke)"},
        ErrorCase{"LineWithFill",
                  OneShape(R"({"type": "line", "points": [[0, 0], [4, 4]], "fill": "#ffffff",
                               "stroke": {"color": "#ffffff", "width": 2}})"),
                  "sprites[0].shapes[0].fill: unknown field"},
        ErrorCase{"NeitherFillNorStroke",
                  OneShape(R"({"type": "circle", "center": [8, 8], "radius": 4})"),
                  "sprites[0].shapes[0]: needs a fill or a stroke"},
        ErrorCase{"StrokeWidthZero", OneShape(R"({"type": "circle", "center": [8, 8], "radius": 4,
                               "stroke": {"color": "#ffffff", "width": 0}})"),
                  "sprites[0].shapes[0].stroke.width: must be greater than 0, got 0"},
        ErrorCase{"OpacityAboveOne",
                  OneShape(R"({"type": "circle", "center": [8, 8], "radius": 4, "fill": "#ffffff",
                               "opacity": 1.5})"),
                  "sprites[0].shapes[0].opacity: must be within 0 and 1, got 1.5"},
        ErrorCase{"FillOfWrongType",
                  OneShape(R"({"type": "circle", "center": [8, 8], "radius": 4, "fill": 3})"),
                  "sprites[0].shapes[0].fill: expected a colour or a gradient object, got number"},
        ErrorCase{"GradientOfNoKind",
                  OneShape(R"({"type": "circle", "center": [8, 8], "radius": 4, "fill": {}})"),
                  "sprites[0].shapes[0].fill: needs one of \"linear\" or \"radial\", or a colour "
                  "\"#rrggbb\""},
        ErrorCase{"LinearOfOnePoint",
                  OneShape(R"({"type": "circle", "center": [8, 8], "radius": 4, "fill":
                               {"linear": {"from": [0, 4], "to": [0, 4], "stops": [[0, "#ffffff"]]}}})"),
                  "sprites[0].shapes[0].fill.linear.to: must differ from \"from\""},
        ErrorCase{"StopsFalling",
                  OneShape(R"({"type": "circle", "center": [8, 8], "radius": 4, "fill":
                               {"radial": {"center": [8, 8], "radius": 4,
                                           "stops": [[0.5, "#ffffff"], [0.25, "#000000"]]}}})"),
                  "sprites[0].shapes[0].fill.radial.stops[1]: offsets must not fall, 0.25 "
                  "follows 0.5"},
        ErrorCase{"StopColourMissing",
                  OneShape(R"({"type": "circle", "center": [8, 8], "radius": 4, "fill":
                               {"radial": {"center": [8, 8], "radius": 4, "stops": [[0, 1]]}}})"),
                  "sprites[0].shapes[0].fill.radial.stops[0][1]: expected a colour \"#rrggbb\", "
                  "got number"},
        ErrorCase{"StopPastOne",
                  OneShape(R"({"type": "circle", "center": [8, 8], "radius": 4, "fill":
                               {"radial": {"center": [8, 8], "radius": 4, "stops": [[2, "#ffffff"]]}}})"),
                  "sprites[0].shapes[0].fill.radial.stops[0][0]: must be within 0 and 1, got 2"},
        ErrorCase{"SizeZero", OneShape(kCircle, "[0, 32]"),
                  "sprites[0].size[0]: must be greater than 0, got 0"},
        ErrorCase{"SizeTooLarge", OneShape(kCircle, "[64, 4096]"),
                  "sprites[0].size[1]: must be at most 2048, got 4096"},
        ErrorCase{"SizeFractional", OneShape(kCircle, "[64.5, 32]"),
                  "sprites[0].size[0]: expected integer, got 64.5"},
        ErrorCase{"BorderWiderThanTheSprite",
                  OneShape(kCircle, "[64, 32]", R"(, "border": [40, 8, 30, 8])"),
                  "sprites[0].border: left + right (70) must not exceed the width 64"},
        ErrorCase{"BorderTallerThanTheSprite",
                  OneShape(kCircle, "[64, 32]", R"(, "border": [8, 20, 8, 13])"),
                  "sprites[0].border: top + bottom (33) must not exceed the height 32"},
        ErrorCase{"NoShapes", R"({"sprites": [{"name": "s", "size": [8, 8], "shapes": []}]})",
                  "sprites[0].shapes: needs at least 1 element, has 0"},
        ErrorCase{"EmptyName",
                  R"({"sprites": [{"name": "", "size": [8, 8], "shapes": [)" + kCircle + "]}]}",
                  "sprites[0].name: must not be empty"},
        ErrorCase{"NameTwiceInAFile",
                  R"({"sprites": [{"name": "a", "size": [8, 8], "shapes": [)" + kCircle +
                      R"(]}, {"name": "a", "size": [8, 8], "shapes": [)" + kCircle + "]}]}",
                  "sprites[1].name: sprite a is defined twice in this file"}),
    CaseName{});

TEST(SpriteFile, ReadsEveryShapeAndPaint) {
    // The border is within its limits here: 60 + 40 across a width of 320, and 50 + 30 down a
    // height of 140. The four shapes between them use a flat, a linear and a radial fill, a stroke
    // with and without a fill, and an opacity.
    const std::string text = R"({"sprites": [{"name": "b", "size": [320, 140],
        "border": [60, 50, 40, 30], "shapes": [
        {"type": "rect", "rect": [0, 6, 320, 134], "radius": 48, "fill": "#2f8f3fcc"},
        {"type": "ellipse", "center": [10, 20], "radii": [5, 3],
         "fill": {"linear": {"from": [0, 0], "to": [0, 128], "stops": [[0, "#6fe07f"], [1, "#47C25A"]]}},
         "stroke": {"color": "#ffffff66", "width": 4}, "opacity": 0.5},
        {"type": "ring", "center": [50, 50], "radius": 20, "width": 6,
         "fill": {"radial": {"center": [50, 50], "radius": 26, "stops": [[0, "#000000"]]}}},
        {"type": "line", "points": [[0, 0], [10, 0], [10, 10]], "closed": true,
         "stroke": {"color": "#000000", "width": 1}}]}]})";
    const std::vector<SpriteDefinition> sprites =
        platform::ReadSpriteFile(platform::json::Parse(text, "f.json"), "f.json");
    // Asserted, since the reference on the next line needs an element to refer to; the shape and
    // stop counts further down are asserted for the same reason.
    ASSERT_EQ(sprites.size(), 1u);
    const SpriteDefinition& s = sprites[0];
    EXPECT_EQ(s.info.name, "b");
    EXPECT_EQ(s.info.file, "f.json");
    EXPECT_EQ(s.info.size, platform::Vec2(320, 140));
    EXPECT_EQ(s.info.border, platform::Vec4(60, 50, 40, 30));
    ASSERT_EQ(s.shapes.size(), 4u);
    // The four numbers are kept in file order, with no conversion to corner positions.
    EXPECT_EQ(s.shapes[0].rect, platform::Vec4(0, 6, 320, 134));
    EXPECT_FLOAT_EQ(s.shapes[0].radius, 48.0f);
    // The alpha pair cc is 204, and 204 / 255 is 0.8.
    EXPECT_NEAR(s.shapes[0].fill.color.a, 0.8f, 1e-6f);
    EXPECT_EQ(s.shapes[1].fill.kind, platform::SpritePaintKind::Linear);
    ASSERT_EQ(s.shapes[1].fill.stops.size(), 2u);
    // The second stop is written with capital hex digits, so this also covers their reading: C2 is
    // 194, or about 0.76.
    EXPECT_NEAR(s.shapes[1].fill.stops[1].color.g, 0xc2 / 255.0f, 1e-6f);
    EXPECT_TRUE(s.shapes[1].hasStroke);
    EXPECT_FLOAT_EQ(s.shapes[1].opacity, 0.5f);
    EXPECT_EQ(s.shapes[2].fill.kind, platform::SpritePaintKind::Radial);
    // This is the ring's own width field, separate from the width inside a stroke.
    EXPECT_FLOAT_EQ(s.shapes[2].width, 6.0f);
    EXPECT_TRUE(s.shapes[3].closed);
    // A line takes a stroke and no fill, so the flag must stay false even though the shape is
    // closed.
    EXPECT_FALSE(s.shapes[3].hasFill);
}

// A colour string and whether it should parse; the channel values are checked in a separate test.
struct ColorCase {
    const char* name;
    const char* text;
    bool valid;
};

void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name; }

class SpriteColorText : public testing::TestWithParam<ColorCase> {};

// A bad colour gives an empty optional instead of an exception. Naming the field is left to the
// file reader, as the ShortColour case above shows.
TEST_P(SpriteColorText, ReadsOnlyHexOfSixOrEightDigits) {
    EXPECT_EQ(platform::ParseSpriteColor(GetParam().text).has_value(), GetParam().valid);
}

// Five and seven digits sit on either side of the accepted six. The NoHash text would be valid
// with its leading sign, and g is the first letter past the hex digits. The Six case mixes upper
// and lower case.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteColorText,
    testing::Values(ColorCase{"Six", "#a0B1c2", true}, ColorCase{"Eight", "#a0b1c2ff", true},
                    ColorCase{"Five", "#12345", false}, ColorCase{"Seven", "#1234567", false},
                    ColorCase{"NoHash", "a0b1c2", false}, ColorCase{"NotHex", "#a0b1cg", false},
                    ColorCase{"Empty", "", false}),
    CaseName{});

// Straight means not multiplied by alpha: red stays at 1.0 although alpha is 0x40, or 64 / 255,
// about 0.25. Premultiplied channels would put red at that quarter too.
TEST(SpriteColorText, GivesStraightChannels) {
    const auto color = platform::ParseSpriteColor("#ff800040");
    ASSERT_TRUE(color);
    EXPECT_FLOAT_EQ(color->r, 1.0f);
    EXPECT_NEAR(color->g, 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(color->b, 0.0f);
    EXPECT_NEAR(color->a, 64.0f / 255.0f, 1e-6f);
    // Six digits carry no alpha, and the colour then counts as opaque.
    EXPECT_FLOAT_EQ(platform::ParseSpriteColor("#000000")->a, 1.0f);
}

// JSON for one valid sprite of 8 by 8, for joining into a "sprites" list. The name is pasted
// unescaped, so it must hold no quotes or backslashes.
std::string Sprite(const std::string& name) {
    return R"({"name": ")" + name + R"(", "size": [8, 8], "shapes": [)" + kCircle + "]}";
}

TEST(SpriteFolder, LoadsEveryJsonFileInNameOrder) {
    TempFolder dir;
    WriteText(dir / "b.json", R"({"sprites": [)" + Sprite("zeta") + "]}");
    // Within this file beta comes before alpha, so the expected order below can come from sorting
    // by sprite name but not from reading the files in turn.
    WriteText(dir / "a.json", R"({"sprites": [)" + Sprite("beta") + "," + Sprite("alpha") + "]}");
    // Not JSON, so loading would throw if the folder scan picked up files by anything but their
    // extension.
    WriteText(dir / "notes.txt", "not a sprite file");
    const platform::SpriteLibrary library = platform::SpriteLibrary::LoadFolder(dir.Path());
    std::vector<std::string> names;
    for (const platform::SpriteInfo* info : library.All()) names.push_back(info->name);
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "beta", "zeta"}));
    ASSERT_TRUE(library.Has("zeta"));
    // The sprite remembers the full path of its file, not just the file name. Find is safe to
    // dereference here because Has was asserted first.
    EXPECT_EQ(library.Find("zeta")->file, (dir / "b.json").string());
    EXPECT_FALSE(library.Has("gamma"));
}

TEST(SpriteFolder, ASpriteNamedInTwoFilesNamesBoth) {
    TempFolder dir;
    WriteText(dir / "a.json", R"({"sprites": [)" + Sprite("coin") + "]}");
    // The gem comes first so that the repeated coin sits at index 1, which shows that the index in
    // the message is counted within this file.
    WriteText(dir / "b.json", R"({"sprites": [)" + Sprite("gem") + "," + Sprite("coin") + "]}");
    try {
        platform::SpriteLibrary::LoadFolder(dir.Path());
        // Reached if no exception was thrown. FAIL records the failure and returns from the test;
        // it does not throw, so the catch below cannot swallow it.
        FAIL() << "loaded";
    } catch (const platform::JsonError& e) {
        // The error is placed in b.json, the later file by name, and points back to a.json as the
        // place of the first definition.
        EXPECT_EQ(std::string(e.what()),
                  (dir / "b.json").string() +
                      ": sprites[1].name: sprite coin is already defined in " +
                      (dir / "a.json").string());
    }
}

TEST(SpriteFolder, AMissingFolderIsAnErrorNamingIt) {
    TempFolder dir;
    // Only the path is formed; the folder is not created.
    const fs::path missing = dir / "sprites";
    try {
        platform::SpriteLibrary::LoadFolder(missing);
        FAIL() << "loaded";
    } catch (const platform::JsonError& e) {
        // With no file to blame, File() carries the folder's own path.
        EXPECT_EQ(e.File(), missing.string());
    }
}

TEST(SpriteFolder, AFileThatIsNotJsonNamesTheFile) {
    TempFolder dir;
    // Cut off inside the array, so the parser meets the end of the text with two brackets still
    // open.
    WriteText(dir / "a.json", "{\"sprites\": [");
    try {
        platform::SpriteLibrary::LoadFolder(dir.Path());
        FAIL() << "loaded";
    } catch (const platform::JsonError& e) {
        // Compares the path alone and leaves the parser's wording free to change.
        EXPECT_EQ(e.File(), (dir / "a.json").string());
    }
}

}  // namespace
