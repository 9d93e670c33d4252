#pragma once
// Authored kind of a unit's attack. No flow branches on it: the fighting
// component a unit carries decides how it attacks.

#include <string>

#include "platform/io/enum_table.h"

enum class AttackType : int {
    Melee = 0,
    Range = 1,
};

inline constexpr auto kAttackTypeTable = platform::MakeEnumTable<AttackType>({
    {"Melee", AttackType::Melee},
    {"Range", AttackType::Range},
});

inline std::string ToString(AttackType type) { return kAttackTypeTable.ToString(type); }
