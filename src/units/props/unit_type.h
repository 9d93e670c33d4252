#pragma once
// The two sides of every fight. Units of the same type never fight each other.

#include <string_view>

enum class UnitType : int {
    Zuva = 0,
    Monster = 1,
};

constexpr std::string_view ToString(UnitType type) {
    switch (type) {
        case UnitType::Zuva: return "Zuva";
        case UnitType::Monster: return "Monster";
    }
    return "Unknown";
}
