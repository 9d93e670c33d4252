#pragma once

#include <string_view>

enum class MonsterType : int {
    Simple = 0,
    Fast = 1,
    Heavy = 2,
    Boss_1 = 3,
};

constexpr std::string_view ToString(MonsterType type) {
    switch (type) {
        case MonsterType::Simple: return "Simple";
        case MonsterType::Fast: return "Fast";
        case MonsterType::Heavy: return "Heavy";
        case MonsterType::Boss_1: return "Boss_1";
    }
    return "Unknown";
}
