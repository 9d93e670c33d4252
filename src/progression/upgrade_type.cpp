/*
 * Turns enumeration values into names through one switch per enum. The switches have no default
 * branch, so a value outside the enumerators drops out of its switch and reaches NumberName, which
 * supplies the decimal number as text. Named results point at string literals and numbered ones at
 * entries of a static map, so a returned view stays valid after the call.
 */
#include "progression/upgrade_type.h"

#include <string>
#include <unordered_map>

namespace {

// Unnamed values are printed as numbers; the strings live for the process.
std::string_view NumberName(int value) {
    // Keyed by the number, so a repeated value reuses its entry. Views handed out earlier survive
    // later insertions, because unordered_map leaves its elements in place when it rehashes, and
    // nothing here erases one.
    static std::unordered_map<int, std::string> names;
    auto [it, inserted] = names.try_emplace(value, std::to_string(value));
    return it->second;
}

}  // namespace

std::string_view ToString(UpgradeType type) {
    switch (type) {
        case UpgradeType::Damage: return "Damage";
        case UpgradeType::AttackSpeed: return "AttackSpeed";
        case UpgradeType::AttackRange: return "AttackRange";
        case UpgradeType::AttackDamagePerRange: return "AttackDamagePerRange";
        case UpgradeType::CriticalChance: return "CriticalChance";
        case UpgradeType::CriticalMultiplier: return "CriticalMultiplier";
        case UpgradeType::Health: return "Health";
        case UpgradeType::HealthRegeneration: return "HealthRegeneration";
        case UpgradeType::ExperiencePerEnemy: return "ExperiencePerEnemy";
        case UpgradeType::ExperiencePerLevel: return "ExperiencePerLevel";
    }
    // Reached only by an integer cast to the enum without a matching enumerator: 42 gives "42".
    return NumberName(static_cast<int>(type));
}

std::string_view ToString(UpgradeValueType type) {
    switch (type) {
        case UpgradeValueType::UpgradeCostPermanent: return "UpgradeCostPermanent";
        case UpgradeValueType::UpgradeCost: return "UpgradeCost";
        case UpgradeValueType::UpgradeValue: return "UpgradeValue";
    }
    return NumberName(static_cast<int>(type));
}

std::string_view ToString(BalanceCalculationType type) {
    switch (type) {
        case BalanceCalculationType::Arithmetic: return "Arithmetic";
        case BalanceCalculationType::ArithmeticArithmetic: return "ArithmeticArithmetic";
        case BalanceCalculationType::Geometric: return "Geometric";
        case BalanceCalculationType::Exponential: return "Exponential";
    }
    return NumberName(static_cast<int>(type));
}

std::string_view ToString(UpgradeChapterType type) {
    switch (type) {
        case UpgradeChapterType::Combat: return "Combat";
        case UpgradeChapterType::Defense: return "Defense";
        case UpgradeChapterType::ExperienceGain: return "ExperienceGain";
    }
    return NumberName(static_cast<int>(type));
}
