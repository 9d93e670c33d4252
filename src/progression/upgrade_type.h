/*
 * Defines four integer-backed enums and pairs each with a constexpr table of names and values,
 * from which the ToString overloads take their text. The tables are written out by hand beside the
 * enums, so a new enumerator needs its own row there as well.
 */
#pragma once
// Enumerations of the upgrade catalogue, stored and compared as integers.
// ToString gives the names of log lines and designer tables.

#include <string>

#include "platform/io/enum_table.h"

// The numbers are spelled out because they are stored: the lines may move, but a changed number
// would make a stored level count for another upgrade.
enum class UpgradeType : int {
    Damage = 0,
    AttackSpeed = 1,
    AttackRange = 2,
    AttackDamagePerRange = 3,
    CriticalChance = 4,
    CriticalMultiplier = 5,
    Health = 6,
    HealthRegeneration = 7,
    ExperiencePerEnemy = 8,
    ExperiencePerLevel = 9,
};

// Selects which formula row of an upgrade is evaluated. GetUpgradeValue replaces UpgradeCost by
// UpgradeCostPermanent for the permanent side.
enum class UpgradeValueType : int {
    UpgradeCostPermanent = 0,
    UpgradeCost = 1,
    UpgradeValue = 2,
};

// Selects the formula in UpgradesManager::CalculateValue. A new enumerator needs a case there, or
// evaluating its row throws.
enum class BalanceCalculationType : int {
    Arithmetic = 0,
    ArithmeticArithmetic = 1,
    Geometric = 2,
    Exponential = 3,
};

enum class UpgradeChapterType : int {
    Combat = 0,
    Defense = 1,
    ExperienceGain = 2,
};

// Each name repeats its enumerator's spelling; renaming one without the other changes the text
// that ToString looks up.
inline constexpr auto kUpgradeTypeTable = platform::MakeEnumTable<UpgradeType>({
    {"Damage", UpgradeType::Damage},
    {"AttackSpeed", UpgradeType::AttackSpeed},
    {"AttackRange", UpgradeType::AttackRange},
    {"AttackDamagePerRange", UpgradeType::AttackDamagePerRange},
    {"CriticalChance", UpgradeType::CriticalChance},
    {"CriticalMultiplier", UpgradeType::CriticalMultiplier},
    {"Health", UpgradeType::Health},
    {"HealthRegeneration", UpgradeType::HealthRegeneration},
    {"ExperiencePerEnemy", UpgradeType::ExperiencePerEnemy},
    {"ExperiencePerLevel", UpgradeType::ExperiencePerLevel},
});

inline constexpr auto kUpgradeValueTypeTable = platform::MakeEnumTable<UpgradeValueType>({
    {"UpgradeCostPermanent", UpgradeValueType::UpgradeCostPermanent},
    {"UpgradeCost", UpgradeValueType::UpgradeCost},
    {"UpgradeValue", UpgradeValueType::UpgradeValue},
});

inline constexpr auto kBalanceCalculationTypeTable =
    platform::MakeEnumTable<BalanceCalculationType>({
        {"Arithmetic", BalanceCalculationType::Arithmetic},
        {"ArithmeticArithmetic", BalanceCalculationType::ArithmeticArithmetic},
        {"Geometric", BalanceCalculationType::Geometric},
        {"Exponential", BalanceCalculationType::Exponential},
    });

inline constexpr auto kUpgradeChapterTypeTable = platform::MakeEnumTable<UpgradeChapterType>({
    {"Combat", UpgradeChapterType::Combat},
    {"Defense", UpgradeChapterType::Defense},
    {"ExperienceGain", UpgradeChapterType::ExperienceGain},
});

inline std::string ToString(UpgradeType type) { return kUpgradeTypeTable.ToString(type); }
inline std::string ToString(UpgradeValueType type) { return kUpgradeValueTypeTable.ToString(type); }
inline std::string ToString(BalanceCalculationType type) {
    return kBalanceCalculationTypeTable.ToString(type);
}
inline std::string ToString(UpgradeChapterType type) {
    return kUpgradeChapterTypeTable.ToString(type);
}
