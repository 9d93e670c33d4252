/*
 * Each reader opens the object under its key and hands a nested reader to a callback, which writes
 * straight into the caller's output. The fields are filled one by one, so output from a read that
 * failed may be partly written.
 */
#include "scene/assets/json_shapes.h"

#include "scene/assets/asset_ranges.h"

void RequiredVec2(const platform::JsonReader& reader, std::string_view key, platform::Vec2& out) {
    reader.RequiredObject(key, [&out](const platform::JsonReader& r) {
        r.Required("x", out.x);
        r.Required("y", out.y);
    });
}

void RequiredVec3(const platform::JsonReader& reader, std::string_view key, platform::Vec3& out,
                  platform::NumberRange<float> each) {
    reader.RequiredObject(key, [&out, &each](const platform::JsonReader& r) {
        r.Required("x", out.x, each);
        r.Required("y", out.y, each);
        r.Required("z", out.z, each);
    });
}

void RequiredColor(const platform::JsonReader& reader, std::string_view key, Color& out) {
    reader.RequiredObject(key, [&out](const platform::JsonReader& r) {
        r.Required("r", out.r, kFraction);
        r.Required("g", out.g, kFraction);
        r.Required("b", out.b, kFraction);
        r.Required("a", out.a, kFraction);
    });
}

void RequiredRange(const platform::JsonReader& reader, std::string_view key, platform::Vec2& out,
                   platform::NumberRange<float> each) {
    reader.RequiredObject(key, [&out, &each](const platform::JsonReader& r) {
        r.Required("x", out.x, each);
        r.Required("y", out.y, each);
    });
    // Checked once both ends are read, and reported under the range's own key because neither end
    // is wrong alone. Equal ends pass: x = 3, y = 3 is a range of one value.
    if (out.x > out.y) reader.Fail(key, "range minimum x is above its maximum y");
}
