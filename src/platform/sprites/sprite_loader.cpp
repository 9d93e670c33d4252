/*
 * Turns sprite JSON into checked SpriteDefinition values. LoadSpriteFolder parses each file,
 * ReadSpriteFile walks its sprites, ReadSprite reads one sprite's own fields, and ReadShape reads
 * each of its shapes with their fill and stroke. Each level works on a JsonReader for its own
 * node, which lets an error name the exact place. A failed check throws, so the lines after it may
 * rely on the value, and a caller gets either the full result or an exception.
 */
#include "platform/sprites/sprite_loader.h"

#include <algorithm>
#include <map>

#include "platform/io/enum_table.h"
#include "platform/io/json_error.h"
#include "platform/io/json_parse.h"
#include "platform/io/json_reader.h"
#include "platform/io/json_write.h"

namespace platform {
namespace {

// The spellings accepted in a shape's "type" field. A new shape type needs an entry here and a
// case in ReadShape.
inline constexpr auto kShapeTypeTable = MakeEnumTable<SpriteShapeType>({
    {"circle", SpriteShapeType::Circle},
    {"ellipse", SpriteShapeType::Ellipse},
    {"rect", SpriteShapeType::Rect},
    {"polygon", SpriteShapeType::Polygon},
    {"line", SpriteShapeType::Line},
    {"ring", SpriteShapeType::Ring},
});

// Coordinates may be negative, from -8192 to 8192, since shapes may start outside their sprite.
// Lengths share the upper limit but must be above 0.
constexpr auto kCoordinate = InRange(-kMaxSpriteCoordinate, kMaxSpriteCoordinate);
constexpr auto kLength = Positive().AtMost(kMaxSpriteCoordinate);

// Returns -1 for a character that is not a hex digit, which ParseSpriteColor tests before
// combining two digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Vec4 ReadColor(const JsonReader& r, std::string_view key) {
    std::string text;
    r.Required(key, text);
    const std::optional<Vec4> color = ParseSpriteColor(text);
    // Dump writes the text as a quoted, escaped JSON string, so odd characters stay readable in
    // the message.
    if (!color)
        r.Fail(key, "bad colour " + json::Dump(JsonValue(text)) +
                        ", expected \"#rrggbb\" or \"#rrggbbaa\"");
    return *color;
}

Vec2 ReadVec2(const JsonReader& r, std::string_view key) {
    std::vector<float> xy;
    // The bounds demand exactly two numbers, which makes the indexing below valid.
    r.RequiredNumbers(key, xy, {.min = 2, .max = 2}, kCoordinate);
    return {xy[0], xy[1]};
}

// The minimum comes from the shape: 3 points for a polygon, 2 for a line. Each point is itself an
// array of exactly two coordinates.
std::vector<Vec2> ReadPoints(const JsonReader& r, std::size_t minPoints) {
    std::vector<Vec2> points;
    r.RequiredArray("points", {.min = minPoints, .max = kMaxSpritePoints},
                    [&points](const JsonReader& point) {
                        std::vector<float> xy;
                        point.ReadNumbers(xy, {.min = 2, .max = 2}, kCoordinate);
                        points.emplace_back(xy[0], xy[1]);
                    });
    return points;
}

// Like ReadColor, but for an array element, which has no key to read by. The type is therefore
// checked by hand before the string is taken, and errors are raised with an empty key, on the
// element itself.
Vec4 ReadElementColor(const JsonReader& element) {
    const JsonValue& node = element.Node();
    if (!node.is_string())
        element.Fail("", std::string("expected a colour \"#rrggbb\", got ") + node.type_name());
    const std::optional<Vec4> color = ParseSpriteColor(node.get<std::string>());
    if (!color)
        element.Fail("",
                     "bad colour " + json::Dump(node) + ", expected \"#rrggbb\" or \"#rrggbbaa\"");
    return *color;
}

// [[offset, "#colour"], ...], offsets in 0..1 and never falling.
std::vector<SpriteGradientStop> ReadStops(const JsonReader& r) {
    std::vector<SpriteGradientStop> stops;
    r.RequiredArray("stops", {.min = 1, .max = kMaxGradientStops}, [&stops](const JsonReader& s) {
        SpriteGradientStop stop;
        // Counts the parts within one stop: part 0 is the offset, part 1 the colour. It starts
        // again at 0 for each stop.
        int index = 0;
        s.ForEachElement({.min = 2, .max = 2}, [&stop, &index](const JsonReader& part) {
            if (index++ == 0) {
                part.ReadNumber(stop.t, InRange(0.0f, 1.0f));
            } else {
                stop.color = ReadElementColor(part);
            }
        });
        // Equal offsets pass, so 0, 0.5, 0.5, 1 is accepted while 0, 0.6, 0.5 fails at the third
        // stop. The first stop has nothing to compare with, and it need not be at 0.
        if (!stops.empty() && stop.t < stops.back().t)
            s.Fail("", "offsets must not fall, " + NumberText(stop.t) + " follows " +
                           NumberText(stops.back().t));
        stops.push_back(stop);
    });
    return stops;
}

SpritePaint ReadGradient(const JsonReader& fill) {
    SpritePaint paint;
    const bool linear = fill.Has("linear");
    // Equal answers mean both keys are present or neither is, and both cases are refused. From
    // here on, exactly one of them exists.
    if (linear == fill.Has("radial"))
        fill.Fail("", "needs one of \"linear\" or \"radial\", or a colour \"#rrggbb\"");
    ExpectFields(fill, {"linear", "radial"});
    if (linear) {
        fill.RequiredObject("linear", [&paint](const JsonReader& g) {
            ExpectFields(g, {"from", "to", "stops"});
            paint.kind = SpritePaintKind::Linear;
            paint.from = ReadVec2(g, "from");
            paint.to = ReadVec2(g, "to");
            // Equal end points would leave the gradient without a direction or length.
            if (paint.from == paint.to) g.Fail("to", "must differ from \"from\"");
            paint.stops = ReadStops(g);
        });
    } else {
        fill.RequiredObject("radial", [&paint](const JsonReader& g) {
            ExpectFields(g, {"center", "radius", "stops"});
            paint.kind = SpritePaintKind::Radial;
            paint.center = ReadVec2(g, "center");
            g.Required("radius", paint.radius, kLength);
            paint.stops = ReadStops(g);
        });
    }
    return paint;
}

// A missing fill leaves hasFill false, which ReadShape checks later. A string is a solid colour
// and an object a gradient; anything else is an error that names the type found.
void ReadFill(const JsonReader& r, SpriteShape& shape) {
    if (!r.Has("fill")) return;
    shape.hasFill = true;
    // The lookup relies on the Has test above, as a const node cannot add a missing key.
    const JsonValue& node = r.Node()["fill"];
    if (node.is_string()) {
        shape.fill.kind = SpritePaintKind::Solid;
        shape.fill.color = ReadColor(r, "fill");
    } else if (node.is_object()) {
        r.RequiredObject("fill",
                         [&shape](const JsonReader& fill) { shape.fill = ReadGradient(fill); });
    } else {
        r.Fail("fill",
               std::string("expected a colour or a gradient object, got ") + node.type_name());
    }
}

// hasStroke is set only inside the callback, so a shape without a stroke keeps it false. A stroke
// that is present needs both its colour and its width.
void ReadStroke(const JsonReader& r, SpriteShape& shape) {
    r.OptionalObject("stroke", [&shape](const JsonReader& s) {
        ExpectFields(s, {"color", "width"});
        shape.hasStroke = true;
        shape.stroke.color = ReadColor(s, "color");
        s.Required("width", shape.stroke.width, kLength);
    });
}

SpriteShape ReadShape(const JsonReader& r) {
    SpriteShape shape;
    // The type is read first because it decides which other fields the shape may have.
    r.RequiredByName("type", shape.type, kShapeTypeTable);
    switch (shape.type) {
        case SpriteShapeType::Circle:
            ExpectFields(r, {"type", "center", "radius", "fill", "stroke", "opacity"});
            shape.center = ReadVec2(r, "center");
            r.Required("radius", shape.radius, kLength);
            // Both radii are filled from the single radius, so a circle of radius 12 carries (12,
            // 12), the form an ellipse uses. Ring does the same below.
            shape.radii = Vec2{shape.radius};
            break;
        case SpriteShapeType::Ellipse:
            ExpectFields(r, {"type", "center", "radii", "fill", "stroke", "opacity"});
            shape.center = ReadVec2(r, "center");
            shape.radii = ReadVec2(r, "radii");
            // ReadVec2 applies the coordinate range, which lets 0 and negative values through, so
            // the radii need this test of their own.
            if (shape.radii.x <= 0.0f || shape.radii.y <= 0.0f)
                r.Fail("radii", "must be greater than 0");
            break;
        case SpriteShapeType::Rect: {
            ExpectFields(r, {"type", "rect", "radius", "fill", "stroke", "opacity"});
            std::vector<float> rect;
            r.RequiredNumbers("rect", rect, {.min = 4, .max = 4}, kCoordinate);
            shape.rect = {rect[0], rect[1], rect[2], rect[3]};
            // The four numbers are x, y, width and height. They share the coordinate range, so the
            // position may be negative, but the sides must be checked separately.
            if (shape.rect.z <= 0.0f || shape.rect.w <= 0.0f)
                r.Fail("rect", "width and height must be greater than 0");
            r.Optional("radius", shape.radius, NonNegative().AtMost(kMaxSpriteCoordinate));
            break;
        }
        case SpriteShapeType::Polygon:
            ExpectFields(r, {"type", "points", "fill", "stroke", "opacity"});
            shape.points = ReadPoints(r, 3);
            break;
        case SpriteShapeType::Line:
            ExpectFields(r, {"type", "points", "closed", "stroke", "opacity"});
            shape.points = ReadPoints(r, 2);
            r.Optional("closed", shape.closed);
            // Checked here for a message that fits a line, whose field list has no "fill" to fall
            // back on.
            if (!r.Has("stroke")) r.Fail("stroke", "missing field (a line is drawn by its stroke)");
            break;
        case SpriteShapeType::Ring:
            ExpectFields(r, {"type", "center", "radius", "width", "fill", "stroke", "opacity"});
            shape.center = ReadVec2(r, "center");
            r.Required("radius", shape.radius, kLength);
            r.Required("width", shape.width, kLength);
            shape.radii = Vec2{shape.radius};
            break;
    }
    ReadFill(r, shape);
    ReadStroke(r, shape);
    // Must come after ReadFill and ReadStroke, which set the two flags. A shape with neither would
    // draw nothing.
    if (!shape.hasFill && !shape.hasStroke) r.Fail("", "needs a fill or a stroke");
    r.Optional("opacity", shape.opacity, InRange(0.0f, 1.0f));
    return shape;
}

SpriteDefinition ReadSprite(const JsonReader& r, const std::string& file) {
    ExpectFields(r, {"name", "size", "border", "shapes"});
    SpriteDefinition sprite;
    sprite.info.file = file;
    r.Required("name", sprite.info.name);
    if (sprite.info.name.empty()) r.Fail("name", "must not be empty");
    std::vector<std::int32_t> size;
    // Read as whole numbers from 1 to 2048 and only then stored as floats.
    r.RequiredNumbers("size", size, {.min = 2, .max = 2}, Positive().AtMost(kMaxSpriteSize));
    sprite.info.size = {static_cast<float>(size[0]), static_cast<float>(size[1])};
    if (r.Has("border")) {
        std::vector<float> border;
        r.RequiredNumbers("border", border, {.min = 4, .max = 4},
                          NonNegative().AtMost(static_cast<float>(kMaxSpriteSize)));
        sprite.info.border = {border[0], border[1], border[2], border[3]};
        const Vec4& b = sprite.info.border;
        // b holds left, top, right, bottom in x, y, z, w. For a width of 64, insets of 20 and 44
        // just pass, leaving no middle part, while 20 and 45 add up to 65 and fail.
        if (b.x + b.z > sprite.info.size.x)
            r.Fail("border", "left + right (" + NumberText(b.x + b.z) +
                                 ") must not exceed the width " + NumberText(size[0]));
        if (b.y + b.w > sprite.info.size.y)
            r.Fail("border", "top + bottom (" + NumberText(b.y + b.w) +
                                 ") must not exceed the height " + NumberText(size[1]));
    }
    r.RequiredArray(
        "shapes", {.min = 1, .max = kMaxSpriteShapes},
        [&sprite](const JsonReader& shape) { sprite.shapes.push_back(ReadShape(shape)); });
    return sprite;
}

}  // namespace

// Only the lengths 7 and 9 pass, so each digit pair the loop reads lies inside the text. Six
// digits fill three channels and leave alpha at its preset 1; eight replace it. For example,
// "#ff800040" gives 255/255, 128/255, 0 and 64/255.
std::optional<Vec4> ParseSpriteColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; 1 + 2 * i < text.size(); ++i) {
        const int high = HexDigit(text[1 + 2 * i]);
        const int low = HexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Vec4{channels[0], channels[1], channels[2], channels[3]};
}

std::vector<SpriteDefinition> ReadSpriteFile(const JsonValue& root, const std::string& file) {
    const JsonReader reader(root, file);
    ExpectFields(reader, {"sprites"});
    std::vector<SpriteDefinition> sprites;
    reader.RequiredArray("sprites", [&](const JsonReader& sprite) {
        sprites.push_back(ReadSprite(sprite, file));
        // Compares the sprite just added with those before it. Doing this inside the callback
        // places the error on the second definition.
        for (std::size_t i = 0; i + 1 < sprites.size(); ++i) {
            if (sprites[i].info.name == sprites.back().info.name)
                sprite.Fail("name", "sprite " + sprites.back().info.name +
                                        " is defined twice in this file");
        }
    });
    return sprites;
}

std::vector<SpriteDefinition> LoadSpriteFolder(const std::filesystem::path& folder) {
    const std::vector<std::filesystem::path> files = json::JsonFilesIn(folder, "sprite folder");
    std::vector<SpriteDefinition> all;
    // Maps each sprite name to the file that defined it first. emplace leaves an existing entry
    // alone, so on a clash it->second names that earlier file. Repeats within one file have
    // already been refused by ReadSpriteFile.
    std::map<std::string, std::string, std::less<>> fileOf;
    for (const std::filesystem::path& path : files) {
        const JsonValue root = json::LoadFile(path);
        std::vector<SpriteDefinition> sprites = ReadSpriteFile(root, path.string());
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            const std::string& name = sprites[i].info.name;
            const auto [it, added] = fileOf.emplace(name, path.string());
            if (!added)
                throw JsonError(path.string(), "sprites[" + std::to_string(i) + "].name",
                                "sprite " + name + " is already defined in " + it->second);
        }
        // Moved only after the loop above has read the names, since a moved-from sprite may have
        // lost its own.
        for (SpriteDefinition& sprite : sprites) all.push_back(std::move(sprite));
    }
    return all;
}

}  // namespace platform
