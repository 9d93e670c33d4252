#pragma once
// JsonReader: reads one JSON object into a record, carrying the field path
// so every error names the field. Each failure throws JsonError with one
// line, e.g. "assets/upgrades.json: upgrades[3].maxLevel: missing field";
// catch it where the loader starts.
//
// Save records read with Optional: a missing key keeps the record's default
// (older saves lack newer fields) and unknown keys are ignored, but a value
// of the wrong type is an error. Authored assets read with Required: a
// missing field is an error too.
//
//   void ReadUpgrade(const JsonReader& r, Upgrade& u) {
//       r.Required("type", u.type, {UpgradeType::Damage, UpgradeType::Speed});
//       r.Required("maxLevel", u.maxLevel);
//       r.Optional("price", u.price);
//   }
//   const JsonValue doc = json::LoadFile(path);
//   JsonReader(doc, path.string()).RequiredArray("upgrades", [&](const JsonReader& r) {
//   ReadUpgrade(r, upgrades.emplace_back()); });
//
// Integers must be integral and fit their type (3.0 reads as 3, 3.5 fails);
// a float must fit a float. Enums are integers from an allowed set. A reader
// refers to its JSON node, which must outlive it.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/io/json_error.h"
#include "platform/io/json_value.h"

namespace platform {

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

    // Enums: the integer must be one of allowed.
    template <EnumType E>
    void Optional(std::string_view key, E& out,
                  std::type_identity_t<std::span<const E>> allowed) const {
        if (const JsonValue* value = Find(key)) out = ToEnum(key, *value, allowed);
    }
    template <EnumType E>
    void Required(std::string_view key, E& out,
                  std::type_identity_t<std::span<const E>> allowed) const {
        out = ToEnum(key, Get(key), allowed);
    }
    template <EnumType E>
    void Optional(std::string_view key, E& out,
                  std::type_identity_t<std::initializer_list<E>> allowed) const {
        Optional(key, out, std::span<const E>(allowed.begin(), allowed.size()));
    }
    template <EnumType E>
    void Required(std::string_view key, E& out,
                  std::type_identity_t<std::initializer_list<E>> allowed) const {
        Required(key, out, std::span<const E>(allowed.begin(), allowed.size()));
    }

    // Calls fn(const JsonReader& element) for each element of the array at key.
    template <typename Fn>
    void OptionalArray(std::string_view key, Fn&& fn) const {
        if (const JsonValue* value = Find(key)) Child(key, *value).ForEachElement(fn);
    }
    template <typename Fn>
    void RequiredArray(std::string_view key, Fn&& fn) const {
        Child(key, Get(key)).ForEachElement(fn);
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
        ExpectArray();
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
    const JsonReader& ExpectArray() const;
    std::int64_t ToEnumInteger(std::string_view key, const JsonValue& value) const;
    [[noreturn]] void FailEnum(std::string_view key, std::int64_t value,
                               const std::string& allowed) const;

    template <typename E>
    E ToEnum(std::string_view key, const JsonValue& value, std::span<const E> allowed) const {
        const std::int64_t integer = ToEnumInteger(key, value);
        for (E candidate : allowed) {
            if (static_cast<std::int64_t>(candidate) == integer) return candidate;
        }
        std::string list;
        for (E candidate : allowed) {
            if (!list.empty()) list += ", ";
            list += std::to_string(static_cast<std::int64_t>(candidate));
        }
        FailEnum(key, integer, list);
    }

    const JsonValue* _node = nullptr;
    std::string _file;
    std::string _path;
};

}  // namespace platform
