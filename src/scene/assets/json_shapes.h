#pragma once
// Readers for the small value shapes of authored files: 2-vectors as
// {"x", "y"} and colours as {"r", "g", "b", "a"}.

#include <string_view>

#include "game/game_properties.h"
#include "platform/io/json_reader.h"

void RequiredVec2(const platform::JsonReader& reader, std::string_view key, platform::Vec2& out);
// Each of x, y and z must lie in each.
void RequiredVec3(const platform::JsonReader& reader, std::string_view key, platform::Vec3& out,
                  platform::NumberRange<float> each = {});
// Every channel within 0 and 1.
void RequiredColor(const platform::JsonReader& reader, std::string_view key, Color& out);
// A range {"x": min, "y": max} whose min is not above its max; both ends
// must lie in each.
void RequiredRange(const platform::JsonReader& reader, std::string_view key, platform::Vec2& out,
                   platform::NumberRange<float> each = {});
