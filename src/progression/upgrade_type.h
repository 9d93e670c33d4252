#pragma once
// Enumerations of the upgrade catalogue, stored and compared as integers.

#include <array>
#include <optional>
#include <string_view>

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

enum class UpgradeValueType : int {
    UpgradeCostPermanent = 0,
    UpgradeCost = 1,
    UpgradeValue = 2,
};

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

inline constexpr std::array<UpgradeType, 10> kAllUpgradeTypes{UpgradeType::Damage,
                                                              UpgradeType::AttackSpeed,
                                                              UpgradeType::AttackRange,
                                                              UpgradeType::AttackDamagePerRange,
                                                              UpgradeType::CriticalChance,
                                                              UpgradeType::CriticalMultiplier,
                                                              UpgradeType::Health,
                                                              UpgradeType::HealthRegeneration,
                                                              UpgradeType::ExperiencePerEnemy,
                                                              UpgradeType::ExperiencePerLevel};

inline constexpr std::array<UpgradeValueType, 3> kAllUpgradeValueTypes{
    UpgradeValueType::UpgradeCostPermanent, UpgradeValueType::UpgradeCost,
    UpgradeValueType::UpgradeValue};

inline constexpr std::array<BalanceCalculationType, 4> kAllBalanceCalculationTypes{
    BalanceCalculationType::Arithmetic, BalanceCalculationType::ArithmeticArithmetic,
    BalanceCalculationType::Geometric, BalanceCalculationType::Exponential};

inline constexpr std::array<UpgradeChapterType, 3> kAllUpgradeChapterTypes{
    UpgradeChapterType::Combat, UpgradeChapterType::Defense, UpgradeChapterType::ExperienceGain};

// Names as they appear in log lines and designer tables; an integer outside
// the enumeration reads as its number.
std::string_view ToString(UpgradeType type);
std::string_view ToString(UpgradeValueType type);
std::string_view ToString(BalanceCalculationType type);
std::string_view ToString(UpgradeChapterType type);
