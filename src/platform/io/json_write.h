#pragma once
// Writing records as JSON. A record writer builds a JsonValue with the
// helpers below and turns it into text with json::Dump:
//
//   JsonValue record = {{"type", json::Enum(entity.type)}, {"value", json::Number(entity.value)}};
//   std::string text = json::Dump(record);
//
// The text is compact (one line), keeps keys in insertion order, and does not
// depend on the process locale. Numbers read back bit-exact: a float as the
// shortest decimal that reads back as the same float (0.1f is "0.1"), a
// double as its shortest round-trip decimal. Floating numbers always carry a
// '.' or an exponent, so they read back as floating numbers, not integers.
//
// JSON has no infinity or NaN. json::Number clamps them (NaN to 0, infinity
// to the largest finite value of its type) and logs a warning, so a save with
// an overflowed amount still loads. A non-finite number put into a tree some
// other way is written as null, with a warning naming its path.

#include <string>
#include <type_traits>

#include "platform/io/enum_table.h"
#include "platform/io/json_value.h"

namespace platform::json {

JsonValue Number(float value);
JsonValue Number(double value);

// Enums are written as their integer values, also one outside the enum's
// table: a save keeps the values a newer build wrote.
template <EnumType E>
JsonValue Enum(E value) {
    return JsonValue(static_cast<std::underlying_type_t<E>>(value));
}

// Compact text of value; invalid UTF-8 in strings becomes U+FFFD.
std::string Dump(const JsonValue& value);

}  // namespace platform::json
