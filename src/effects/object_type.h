/*
 * Gives each kind of pooled object a fixed number and a name, so one enum can key the pooler's
 * maps and be printed through ToString.
 */
#pragma once
// The kinds of pooled object. Stored as their integer values in authored pool lists.

#include <string>

#include "platform/io/enum_table.h"

// The values are written out because stored lists hold them: renumbering a kind would make an
// existing entry select another pool.
enum class ObjectType : int {
    MonsterSpawnEffect = 0,
    ZuvaBolt = 1,
    BolHitEffect = 2,
    MonsterGold = 3,
    FloatingText = 4,
    ZuvaLevelUp = 5,
    ZuvaFallDownDirtEffect = 6,
    ZuvaBoltCreo = 7,
};

// ToString reads this table, so a new kind needs a row here as well.
inline constexpr auto kObjectTypeTable = platform::MakeEnumTable<ObjectType>({
    {"MonsterSpawnEffect", ObjectType::MonsterSpawnEffect},
    {"ZuvaBolt", ObjectType::ZuvaBolt},
    {"BolHitEffect", ObjectType::BolHitEffect},
    {"MonsterGold", ObjectType::MonsterGold},
    {"FloatingText", ObjectType::FloatingText},
    {"ZuvaLevelUp", ObjectType::ZuvaLevelUp},
    {"ZuvaFallDownDirtEffect", ObjectType::ZuvaFallDownDirtEffect},
    {"ZuvaBoltCreo", ObjectType::ZuvaBoltCreo},
});

inline std::string ToString(ObjectType type) { return kObjectTypeTable.ToString(type); }
