#pragma once
// JsonReader: reads one JSON object into a record, carrying the field path
// so every error names the field. Each failure throws JsonError with one
// line, e.g. "assets/upgrades.json: upgrades[3].maxLevel: must be greater
// than 0, got 0"; catch it where the loader starts.
//
// Save records read with Optional: a missing key keeps the record's default
// (older saves lack newer fields) and unknown keys are ignored, but a value
// of the wrong type is an error. Authored assets read with Required: a
// missing field is an error too.
//
//   void ReadUpgrade(const JsonReader& r, Upgrade& u) {
//       r.Required("type", u.type, kUpgradeTypeTable);         // one of the table's integers
//       r.Required("maxLevel", u.maxLevel, platform::Positive());
//       r.Optional("price", u.price, platform::InRange(0, 1000));
//       r.RequiredNumbers("rates", u.rates, {.min = 1});
//   }
//   const JsonValue doc = json::LoadFile(path);
//   JsonReader(doc, path.string()).RequiredArray("upgrades", {.min = 1}, [&](const JsonReader& r) {
//       ReadUpgrade(r, upgrades.emplace_back());
//   });
//
// Integers must be integral and fit their type (3.0 reads as 3, 3.5 fails);
// a float must fit a float; no number read is infinite or NaN. A range
// (number_range.h) is checked right after its read; an Optional key that is
// absent keeps its default unchecked. Enums are read through their table
// (enum_table.h). A reader refers to its JSON node, which must outlive it.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/io/enum_table.h"
#include "platform/io/json_error.h"
#include "platform/io/json_value.h"
#include "platform/io/number_range.h"

namespace platform {

// How many elements an array may hold, both bounds included:
// {.min = 1}, {.max = 8}, {.min = 3, .max = 3}.
struct ArrayLength {
    std::size_t min = 0;
    std::size_t max = std::numeric_limits<std::size_t>::max();
};

class JsonReader {
public:
    // file names the source in errors (empty for none); path is where node
    // sits in it (empty for the root).
    explicit JsonReader(const JsonValue& node, std::string file = {}, std::string path = {});
    // A reader keeps a reference to its node; a temporary would not outlive it.
    JsonReader(JsonValue&& node, std::string file = {}, std::string path = {}) = delete;

    // Read key into out if present, else leave out as it is.
    void Optional(std::string_view key, bool& out) const;
    void Optional(std::string_view key, std::int32_t& out) const;
    void Optional(std::string_view key, std::int64_t& out) const;
    void Optional(std::string_view key, float& out) const;
    void Optional(std::string_view key, double& out) const;
    void Optional(std::string_view key, std::string& out) const;

    // Read key into out; a missing key is an error.
    void Required(std::string_view key, bool& out) const;
    void Required(std::string_view key, std::int32_t& out) const;
    void Required(std::string_view key, std::int64_t& out) const;
    void Required(std::string_view key, float& out) const;
    void Required(std::string_view key, double& out) const;
    void Required(std::string_view key, std::string& out) const;

    // Numbers that must lie in range: "must be greater than 0, got -1".
    template <JsonNumber T>
    void Optional(std::string_view key, T& out, std::type_identity_t<NumberRange<T>> range) const {
        if (Has(key)) Required(key, out, range);
    }
    template <JsonNumber T>
    void Required(std::string_view key, T& out, std::type_identity_t<NumberRange<T>> range) const {
        Required(key, out);
        if (!range.Holds(out)) FailRange(key, range.Problem(out));
    }

    // Enums as integers, which must be among the table's values:
    // "12 is not an allowed value (0 = Exp, 1 = Gold)".
    template <EnumType E, std::size_t N>
    void Optional(std::string_view key, E& out, const EnumTable<E, N>& table) const {
        if (const JsonValue* value = Find(key)) out = ToEnum(key, *value, table);
    }
    template <EnumType E, std::size_t N>
    void Required(std::string_view key, E& out, const EnumTable<E, N>& table) const {
        out = ToEnum(key, Get(key), table);
    }
    // Enums spelt as names, which must be among the table's names.
    template <EnumType E, std::size_t N>
    void OptionalByName(std::string_view key, E& out, const EnumTable<E, N>& table) const {
        if (Has(key)) RequiredByName(key, out, table);
    }
    template <EnumType E, std::size_t N>
    void RequiredByName(std::string_view key, E& out, const EnumTable<E, N>& table) const {
        std::string name;
        Required(key, name);
        const EnumEntry<E>* entry = table.FindName(name);
        if (!entry) FailEnumName(key, table.ListNames());
        out = entry->value;
    }
    // Save records: any integer of the enum's own type, in its table or not,
    // so a value written by a newer build is carried along.
    template <EnumType E>
    void OptionalKeepingUnknown(std::string_view key, E& out) const {
        using Integer = std::underlying_type_t<E>;
        static_assert(
            std::is_same_v<Integer, std::int32_t> || std::is_same_v<Integer, std::int64_t>,
            "saved enums are stored as int32 or int64");
        Integer value = static_cast<Integer>(out);
        Optional(key, value);
        out = static_cast<E>(value);
    }

    // Calls fn(const JsonReader& element) for each element of the array at
    // key; with a length, a shorter or longer array is an error first:
    // "needs at least 3 elements, has 2".
    template <typename Fn>
    void OptionalArray(std::string_view key, Fn&& fn) const {
        OptionalArray(key, ArrayLength{}, fn);
    }
    template <typename Fn>
    void RequiredArray(std::string_view key, Fn&& fn) const {
        RequiredArray(key, ArrayLength{}, fn);
    }
    template <typename Fn>
    void OptionalArray(std::string_view key, ArrayLength length, Fn&& fn) const {
        if (const JsonValue* value = Find(key)) Child(key, *value).ForEachElement(length, fn);
    }
    template <typename Fn>
    void RequiredArray(std::string_view key, ArrayLength length, Fn&& fn) const {
        Child(key, Get(key)).ForEachElement(length, fn);
    }

    // The array of numbers at key into out, replacing what out held; each
    // element must lie in each.
    template <JsonNumber T>
    void OptionalNumbers(std::string_view key, std::vector<T>& out, ArrayLength length = {},
                         std::type_identity_t<NumberRange<T>> each = {}) const {
        if (Has(key)) RequiredNumbers(key, out, length, each);
    }
    template <JsonNumber T>
    void RequiredNumbers(std::string_view key, std::vector<T>& out, ArrayLength length = {},
                         std::type_identity_t<NumberRange<T>> each = {}) const {
        out.clear();
        RequiredArray(key, length, [&out, &each](const JsonReader& element) {
            T value{};
            element.ReadNode(value);
            if (!each.Holds(value)) element.FailRange({}, each.Problem(value));
            out.push_back(value);
        });
    }

    // This node itself as a number, or as an array of numbers, for the
    // elements of arrays that mix the two ([time, [x, y, z]]).
    template <JsonNumber T>
    void ReadNumber(T& out, std::type_identity_t<NumberRange<T>> range = {}) const {
        ReadNode(out);
        if (!range.Holds(out)) FailRange({}, range.Problem(out));
    }
    template <JsonNumber T>
    void ReadNumbers(std::vector<T>& out, ArrayLength length = {},
                     std::type_identity_t<NumberRange<T>> each = {}) const {
        out.clear();
        ForEachElement(length, [&out, &each](const JsonReader& element) {
            T value{};
            element.ReadNumber(value, each);
            out.push_back(value);
        });
    }

    // Calls fn(const JsonReader& object) for the object at key.
    template <typename Fn>
    void OptionalObject(std::string_view key, Fn&& fn) const {
        if (const JsonValue* value = Find(key)) fn(Child(key, *value).ExpectObject());
    }
    template <typename Fn>
    void RequiredObject(std::string_view key, Fn&& fn) const {
        fn(Child(key, Get(key)).ExpectObject());
    }

    // For a reader whose node is itself an array.
    template <typename Fn>
    void ForEachElement(Fn&& fn) const {
        ForEachElement(ArrayLength{}, fn);
    }
    template <typename Fn>
    void ForEachElement(ArrayLength length, Fn&& fn) const {
        ExpectArray(length);
        for (std::size_t i = 0; i < _node->size(); ++i) fn(Element(i));
    }

    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    const JsonValue& Node() const { return *_node; }
    const std::string& File() const { return _file; }
    const std::string& Path() const { return _path; }

    // For checks of the record's own: throws JsonError for key (or for this
    // node when key is empty) with problem.
    [[noreturn]] void Fail(std::string_view key, const std::string& problem) const;

private:
    // The value at key, or nullptr; throws if this node is not an object.
    const JsonValue* Find(std::string_view key) const;
    const JsonValue& Get(std::string_view key) const;
    JsonReader Child(std::string_view key, const JsonValue& value) const;
    JsonReader Element(std::size_t index) const;
    const JsonReader& ExpectObject() const;
    void ExpectArray(ArrayLength length) const;
    // This node itself as a number, for array elements.
    void ReadNode(std::int32_t& out) const;
    void ReadNode(std::int64_t& out) const;
    void ReadNode(float& out) const;
    void ReadNode(double& out) const;
    std::int64_t ToEnumInteger(std::string_view key, const JsonValue& value) const;
    // problem + ", got " + the value at key (this node for an empty key) as written.
    [[noreturn]] void FailRange(std::string_view key, const std::string& problem) const;
    // "12 is not an allowed value (<allowed>)", "\"double\" is not ...".
    [[noreturn]] void FailEnumInteger(std::string_view key, std::int64_t integer,
                                      const std::string& allowed) const;
    [[noreturn]] void FailEnumName(std::string_view key, const std::string& allowed) const;

    template <typename E, std::size_t N>
    E ToEnum(std::string_view key, const JsonValue& value, const EnumTable<E, N>& table) const {
        const std::int64_t integer = ToEnumInteger(key, value);
        const EnumEntry<E>* entry = table.FindInteger(integer);
        if (!entry) FailEnumInteger(key, integer, table.ListIntegers());
        return entry->value;
    }

    const JsonValue* _node = nullptr;
    std::string _file;
    std::string _path;
};

// For files whose every field is known: a key outside known is an error
// ("unknown field"), checked before any field is read, so a misspelt key is
// reported as itself and not as the missing field it was meant to be.
void ExpectFields(const JsonReader& reader, std::initializer_list<std::string_view> known);

}  // namespace platform
