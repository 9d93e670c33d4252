#include "scene/assets/json_shapes.h"

void RequiredVec2(const platform::JsonReader& reader, std::string_view key, platform::Vec2& out) {
    reader.RequiredObject(key, [&out](const platform::JsonReader& r) {
        r.Required("x", out.x);
        r.Required("y", out.y);
    });
}

void RequiredVec3(const platform::JsonReader& reader, std::string_view key, platform::Vec3& out) {
    reader.RequiredObject(key, [&out](const platform::JsonReader& r) {
        r.Required("x", out.x);
        r.Required("y", out.y);
        r.Required("z", out.z);
    });
}

void RequiredColor(const platform::JsonReader& reader, std::string_view key, Color& out) {
    reader.RequiredObject(key, [&out](const platform::JsonReader& r) {
        r.Required("r", out.r);
        r.Required("g", out.g);
        r.Required("b", out.b);
        r.Required("a", out.a);
    });
}

void RequiredRange(const platform::JsonReader& reader, std::string_view key, platform::Vec2& out,
                   platform::NumberRange<float> each) {
    reader.RequiredObject(key, [&out, &each](const platform::JsonReader& r) {
        r.Required("x", out.x, each);
        r.Required("y", out.y, each);
    });
    if (out.x > out.y) reader.Fail(key, "range minimum x is above its maximum y");
}
