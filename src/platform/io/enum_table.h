#pragma once
// EnumTable: the names and integer values of one enumeration, declared once
// beside it. JsonReader reads an enum through its table (the integer must be
// one of the table's values, or, for files that spell names, the name one of
// its names), ToString and error messages take their names from it, and loops
// over every value use Values(). Files write enums as their integers
// (json::Enum), so a table's integers may never change.
//
//   enum class CurrencyType : int { Exp = 0, Gold = 1 };
//   inline constexpr auto kCurrencyTypeTable = platform::MakeEnumTable<CurrencyType>(
//       {{"Exp", CurrencyType::Exp}, {"Gold", CurrencyType::Gold}});
//   inline std::string ToString(CurrencyType type) { return kCurrencyTypeTable.ToString(type); }
//
// A value outside the table reads as its integer, the same for every table:
// ToString(static_cast<CurrencyType>(7)) is "7". Tables are built when
// compiled; an empty name or two entries with one name or one value do not
// compile.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

// Enumerations are stored as their integer values.
template <class E>
concept EnumType = std::is_enum_v<E>;

template <EnumType E>
constexpr std::int64_t EnumInteger(E value) {
    return static_cast<std::int64_t>(static_cast<std::underlying_type_t<E>>(value));
}

template <EnumType E>
struct EnumEntry {
    std::string_view name;
    E value{};
};

template <EnumType E, std::size_t N>
class EnumTable {
public:
    static_assert(N > 0, "an enum table needs at least one entry");

    consteval explicit EnumTable(const EnumEntry<E> (&entries)[N]) {
        for (std::size_t i = 0; i < N; ++i) {
            if (entries[i].name.empty()) throw "an enum table entry has no name";
            for (std::size_t j = 0; j < i; ++j) {
                if (entries[j].value == entries[i].value)
                    throw "two enum table entries share a value";
                if (entries[j].name == entries[i].name) throw "two enum table entries share a name";
            }
            _entries[i] = entries[i];
        }
    }

    constexpr std::span<const EnumEntry<E>, N> Entries() const { return _entries; }

    // Every value, in table order.
    constexpr std::array<E, N> Values() const {
        std::array<E, N> values{};
        for (std::size_t i = 0; i < N; ++i) values[i] = _entries[i].value;
        return values;
    }

    // The entry of value, of the value whose integer is integer, of name; or nullptr.
    constexpr const EnumEntry<E>* Find(E value) const { return FindInteger(EnumInteger(value)); }
    constexpr const EnumEntry<E>* FindInteger(std::int64_t integer) const {
        return At(IndexOfInteger(integer));
    }
    constexpr const EnumEntry<E>* FindName(std::string_view name) const {
        return At(IndexOfName(name));
    }
    constexpr bool Contains(E value) const { return IndexOfInteger(EnumInteger(value)) < N; }

    // The name of value, or its integer in text for a value outside the table.
    std::string ToString(E value) const {
        const EnumEntry<E>* entry = Find(value);
        return entry ? std::string(entry->name) : std::to_string(EnumInteger(value));
    }

    // For error messages: "0 = Exp, 1 = Gold" and "Exp, Gold".
    std::string ListIntegers() const {
        std::string list;
        for (const EnumEntry<E>& entry : _entries) {
            if (!list.empty()) list += ", ";
            list += std::to_string(EnumInteger(entry.value));
            list += " = ";
            list += entry.name;
        }
        return list;
    }
    std::string ListNames() const {
        std::string list;
        for (const EnumEntry<E>& entry : _entries) {
            if (!list.empty()) list += ", ";
            list += entry.name;
        }
        return list;
    }

    // The table of some of the values, for a field that allows only those:
    // kColourTable.Only<Colour::Red, Colour::Blue>().
    template <E... values>
    consteval EnumTable<E, sizeof...(values)> Only() const {
        const EnumEntry<E> picked[] = {Pick(values)...};
        return EnumTable<E, sizeof...(values)>(picked);
    }

private:
    // Lookups by index, N for none: g++ with AddressSanitizer cannot compare
    // a pointer into a table with null while compiling.
    constexpr std::size_t IndexOfInteger(std::int64_t integer) const {
        for (std::size_t i = 0; i < N; ++i) {
            if (EnumInteger(_entries[i].value) == integer) return i;
        }
        return N;
    }
    constexpr std::size_t IndexOfName(std::string_view name) const {
        for (std::size_t i = 0; i < N; ++i) {
            if (_entries[i].name == name) return i;
        }
        return N;
    }
    constexpr const EnumEntry<E>* At(std::size_t index) const {
        return index < N ? &_entries[index] : nullptr;
    }
    // constexpr, not consteval: clang 14 refuses a nested consteval call on this.
    constexpr EnumEntry<E> Pick(E value) const {
        const std::size_t index = IndexOfInteger(EnumInteger(value));
        if (index == N) throw "Only() names a value that is not in the table";
        return _entries[index];
    }

    std::array<EnumEntry<E>, N> _entries{};
};

// E is named, the count comes from the list:
// MakeEnumTable<CurrencyType>({{"Exp", CurrencyType::Exp}, {"Gold", CurrencyType::Gold}}).
template <EnumType E, std::size_t N>
consteval EnumTable<E, N> MakeEnumTable(const EnumEntry<E> (&entries)[N]) {
    return EnumTable<E, N>(entries);
}

}  // namespace platform
