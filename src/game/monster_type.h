/*
 * Defines the kinds of monster a spawn list can hold, with a table that pairs each value with its
 * name for ToString.
 */
#pragma once

#include <string>

#include "platform/io/enum_table.h"

enum class MonsterType : int {
    Simple = 0,
    Fast = 1,
    Heavy = 2,
    Boss_1 = 3,
};

inline constexpr auto kMonsterTypeTable = platform::MakeEnumTable<MonsterType>({
    {"Simple", MonsterType::Simple},
    {"Fast", MonsterType::Fast},
    {"Heavy", MonsterType::Heavy},
    {"Boss_1", MonsterType::Boss_1},
});

inline std::string ToString(MonsterType type) { return kMonsterTypeTable.ToString(type); }
