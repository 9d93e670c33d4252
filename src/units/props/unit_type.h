#pragma once
// The two sides of every fight. Units of the same type never fight each other.

#include <string>

#include "platform/io/enum_table.h"

enum class UnitType : int {
    Zuva = 0,
    Monster = 1,
};

inline constexpr auto kUnitTypeTable = platform::MakeEnumTable<UnitType>({
    {"Zuva", UnitType::Zuva},
    {"Monster", UnitType::Monster},
});

inline std::string ToString(UnitType type) { return kUnitTypeTable.ToString(type); }
