/*
 * Looks up members of a parsed JSON tree and converts them to C++ values, turning a mismatch into
 * a JsonError that carries the field's path. A read goes through Find or Get to the value, then
 * through Convert, whose checks end in Fail. Child and Element make readers for nested nodes by
 * extending the path, so an error deep in the tree names its full place.
 */
#include "platform/io/json_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/io/json_write.h"

namespace platform {
namespace {

std::string Got(const JsonValue& value) {
    // Numbers and booleans are short and say more than their type name.
    if (value.is_number() || value.is_boolean()) return json::Dump(value);
    // Strings, arrays, objects and null give only their type name, which keeps a large value out
    // of the one-line message: "expected integer, got string".
    return value.type_name();
}

std::string Expected(std::string_view what, const JsonValue& value) {
    return "expected " + std::string(what) + ", got " + Got(value);
}

}  // namespace

JsonReader::JsonReader(const JsonValue& node, std::string file, std::string path)
    : _node(&node), _file(std::move(file)), _path(std::move(path)) {}

// The path is this reader's own plus the key: at upgrades[3] the key maxLevel gives
// upgrades[3].maxLevel, at the root just maxLevel, and an empty key names the node itself.
void JsonReader::Fail(std::string_view key, const std::string& problem) const {
    std::string path = _path;
    if (!key.empty()) path = path.empty() ? std::string(key) : path + "." + std::string(key);
    throw JsonError(_file, path, problem);
}

// A null pointer means only that the key is absent. A member whose value is JSON null is found,
// and the converters then reject it by type.
const JsonValue* JsonReader::Find(std::string_view key) const {
    if (!_node->is_object()) Fail("", Expected("object", *_node));
    const auto found = _node->find(key);
    return found == _node->end() ? nullptr : &*found;
}

const JsonValue& JsonReader::Get(std::string_view key) const {
    const JsonValue* value = Find(key);
    if (!value) Fail(key, "missing field");
    return *value;
}

JsonReader JsonReader::Child(std::string_view key, const JsonValue& value) const {
    return JsonReader(value, _file,
                      _path.empty() ? std::string(key) : _path + "." + std::string(key));
}

// Indexes without a bounds check, so index must be below the array's size; ForEachElement runs
// ExpectArray first and stops at size().
JsonReader JsonReader::Element(std::size_t index) const {
    return JsonReader((*_node)[index], _file, _path + "[" + std::to_string(index) + "]");
}

const JsonReader& JsonReader::ExpectObject() const {
    if (!_node->is_object()) Fail("", Expected("object", *_node));
    return *this;
}

namespace {

std::string Elements(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " element" : " elements");
}

}  // namespace

void JsonReader::ExpectArray(ArrayLength length) const {
    if (!_node->is_array()) Fail("", Expected("array", *_node));
    const std::size_t size = _node->size();
    if (size >= length.min && size <= length.max) return;
    const std::string has = ", has " + std::to_string(size);
    // Fail throws, so the last line is left with the arrays that are too long. An empty array
    // against {.min = 1} gives "needs at least 1 element, has 0".
    if (length.min == length.max) Fail("", "needs exactly " + Elements(length.min) + has);
    if (size < length.min) Fail("", "needs at least " + Elements(length.min) + has);
    Fail("", "needs at most " + Elements(length.max) + has);
}

namespace {

// Integral numbers within [low, high]; a floating number counts when it has
// no fraction, since hand-written files say 3.0 for 3.
template <typename Int>
bool ToInteger(const JsonValue& value, Int& out) {
    constexpr auto low = std::numeric_limits<Int>::min();
    constexpr auto high = std::numeric_limits<Int>::max();
    // Unsigned comes first because is_number_integer is true for unsigned values too; read as
    // int64, 18446744073709551615 would turn into -1 and pass as in range.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(high)) return false;
        out = static_cast<Int>(u);
        return true;
    }
    if (value.is_number_integer()) {
        const auto i = value.get<std::int64_t>();
        if (i < low || i > high) return false;
        out = static_cast<Int>(i);
        return true;
    }
    const double d = value.get<double>();
    // -2^63 is exact as a double and 2^63 is the first value past int64.
    const double lowD = static_cast<double>(low);
    const double pastHigh = -lowD;  // 2^31 or 2^63, both exact
    // The range is checked before the cast, since converting an out-of-range double to an integer
    // is undefined; the negated form also turns NaN away. For int32, 2147483647.0 passes and
    // 2147483648.0 does not.
    if (!(d >= lowD && d < pastHigh) || std::trunc(d) != d) return false;
    out = static_cast<Int>(d);
    return true;
}

}  // namespace

namespace {

// The converters take the reader to name the field in an error.
struct Convert {
    const JsonReader& reader;

    bool Bool(std::string_view key, const JsonValue& value) const {
        if (!value.is_boolean()) reader.Fail(key, Expected("boolean", value));
        return value.get<bool>();
    }

    template <typename Int>
    Int Integer(std::string_view key, const JsonValue& value, const char* name) const {
        if (!value.is_number()) reader.Fail(key, Expected("integer", value));
        Int out = 0;
        if (ToInteger(value, out)) return out;
        const double d = value.get<double>();
        // ToInteger fails for a fraction or for size, and only a floating value can have a
        // fraction: 3.5 gives "expected integer, got 3.5", while 3000000000 gives "3000000000 is
        // out of range for int32".
        if (value.is_number_float() && std::trunc(d) != d)
            reader.Fail(key, Expected("integer", value));
        reader.Fail(key, json::Dump(value) + " is out of range for " + name);
    }

    float Float(std::string_view key, const JsonValue& value) const {
        if (!value.is_number()) reader.Fail(key, Expected("number", value));
        const double d = value.get<double>();
        // The parser turns a literal past the double range into infinity.
        if (!std::isfinite(d)) reader.Fail(key, "number is out of range for float");
        const auto f = static_cast<float>(d);
        // 1e300 is finite as a double but infinite as a float, so the check is repeated after
        // narrowing. Mere loss of precision, as with 0.1, is not an error.
        if (std::isinf(f)) reader.Fail(key, json::Dump(value) + " is out of range for float");
        return f;
    }

    double Double(std::string_view key, const JsonValue& value) const {
        if (!value.is_number()) reader.Fail(key, Expected("number", value));
        const double d = value.get<double>();
        if (!std::isfinite(d)) reader.Fail(key, "number is out of range for double");
        return d;
    }

    std::string String(std::string_view key, const JsonValue& value) const {
        if (!value.is_string()) reader.Fail(key, Expected("string", value));
        return value.get<std::string>();
    }
};

}  // namespace

// An absent key leaves out alone, and a wrong type throws before the assignment, so out keeps its
// old value then too. The other overloads work the same way.
void JsonReader::Optional(std::string_view key, bool& out) const {
    if (const JsonValue* value = Find(key)) out = Convert{*this}.Bool(key, *value);
}
void JsonReader::Required(std::string_view key, bool& out) const {
    out = Convert{*this}.Bool(key, Get(key));
}

void JsonReader::Optional(std::string_view key, std::int32_t& out) const {
    if (const JsonValue* value = Find(key))
        out = Convert{*this}.Integer<std::int32_t>(key, *value, "int32");
}
void JsonReader::Required(std::string_view key, std::int32_t& out) const {
    out = Convert{*this}.Integer<std::int32_t>(key, Get(key), "int32");
}

void JsonReader::Optional(std::string_view key, std::int64_t& out) const {
    if (const JsonValue* value = Find(key))
        out = Convert{*this}.Integer<std::int64_t>(key, *value, "int64");
}
void JsonReader::Required(std::string_view key, std::int64_t& out) const {
    out = Convert{*this}.Integer<std::int64_t>(key, Get(key), "int64");
}

void JsonReader::Optional(std::string_view key, float& out) const {
    if (const JsonValue* value = Find(key)) out = Convert{*this}.Float(key, *value);
}
void JsonReader::Required(std::string_view key, float& out) const {
    out = Convert{*this}.Float(key, Get(key));
}

void JsonReader::Optional(std::string_view key, double& out) const {
    if (const JsonValue* value = Find(key)) out = Convert{*this}.Double(key, *value);
}
void JsonReader::Required(std::string_view key, double& out) const {
    out = Convert{*this}.Double(key, Get(key));
}

void JsonReader::Optional(std::string_view key, std::string& out) const {
    if (const JsonValue* value = Find(key)) out = Convert{*this}.String(key, *value);
}
void JsonReader::Required(std::string_view key, std::string& out) const {
    out = Convert{*this}.String(key, Get(key));
}

// The empty key makes an error name the node's own path, such as rates[2].
void JsonReader::ReadNode(std::int32_t& out) const {
    out = Convert{*this}.Integer<std::int32_t>({}, *_node, "int32");
}
void JsonReader::ReadNode(std::int64_t& out) const {
    out = Convert{*this}.Integer<std::int64_t>({}, *_node, "int64");
}
void JsonReader::ReadNode(float& out) const { out = Convert{*this}.Float({}, *_node); }
void JsonReader::ReadNode(double& out) const { out = Convert{*this}.Double({}, *_node); }

// Reads at int64 width whatever the enum's own type, so ToEnum searches the table for the number
// as written and not for one already narrowed.
std::int64_t JsonReader::ToEnumInteger(std::string_view key, const JsonValue& value) const {
    return Convert{*this}.Integer<std::int64_t>(key, value, "an enum");
}

// Fetches the node again because the caller holds only the converted number. With a key, the
// member must exist or Get throws "missing field" instead; Required has just read it by then.
void JsonReader::FailRange(std::string_view key, const std::string& problem) const {
    // The number as the file writes it, as the other errors show it.
    const JsonValue& value = key.empty() ? *_node : Get(key);
    Fail(key, problem + ", got " + json::Dump(value));
}

void JsonReader::FailEnumInteger(std::string_view key, std::int64_t integer,
                                 const std::string& allowed) const {
    Fail(key, std::to_string(integer) + " is not an allowed value (" + allowed + ")");
}

void JsonReader::FailEnumName(std::string_view key, const std::string& allowed) const {
    Fail(key, json::Dump(Get(key)) + " is not an allowed value (" + allowed + ")");
}

void ExpectFields(const JsonReader& reader, std::initializer_list<std::string_view> known) {
    const JsonValue& node = reader.Node();
    if (!node.is_object()) reader.Fail("", Expected("object", node));
    // Stops at the first unknown key and names it in the path. Values are not looked at, and a
    // known key that is absent passes here; Required reports it later.
    for (const auto& item : node.items()) {
        if (std::find(known.begin(), known.end(), item.key()) == known.end())
            reader.Fail(item.key(), "unknown field");
    }
}

}  // namespace platform
