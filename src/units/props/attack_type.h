#pragma once
// Authored kind of a unit's attack. No flow branches on it: the fighting
// component a unit carries decides how it attacks.

#include <string_view>

enum class AttackType : int {
    Melee = 0,
    Range = 1,
};

constexpr std::string_view ToString(AttackType type) {
    switch (type) {
        case AttackType::Melee: return "Melee";
        case AttackType::Range: return "Range";
    }
    return "Unknown";
}
