#pragma once
// The kinds of pooled object. Stored as their integer values in authored pool lists.

#include <string_view>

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

constexpr std::string_view ToString(ObjectType type) {
    switch (type) {
        case ObjectType::MonsterSpawnEffect: return "MonsterSpawnEffect";
        case ObjectType::ZuvaBolt: return "ZuvaBolt";
        case ObjectType::BolHitEffect: return "BolHitEffect";
        case ObjectType::MonsterGold: return "MonsterGold";
        case ObjectType::FloatingText: return "FloatingText";
        case ObjectType::ZuvaLevelUp: return "ZuvaLevelUp";
        case ObjectType::ZuvaFallDownDirtEffect: return "ZuvaFallDownDirtEffect";
        case ObjectType::ZuvaBoltCreo: return "ZuvaBoltCreo";
    }
    return "Unknown";
}
