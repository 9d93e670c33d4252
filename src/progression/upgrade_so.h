#pragma once
// Authored upgrade catalogue: one UpgradeSO per upgrade, one
// UpgradesChapterSO per tab. Read from assets/upgrades.json at start-up and
// never changed while the game runs.

#include <string>
#include <vector>

#include "progression/upgrade_type.h"

// One formula row of an upgrade.
struct UpgradeValuePair {
    UpgradeValueType upgradeValueType;
    BalanceCalculationType balanceCalculationType;
    float initialValue;
    // ArithmeticArithmetic uses the first two, the other formulas the first.
    std::vector<float> rates;
};

struct UpgradeSO {
    std::string upgradeName;
    // Permanent level above which the menu's affordability mark ignores the
    // upgrade; buying itself is not capped.
    int maxLevel = 0;
    // Composite format with one placeholder {0} for the value.
    std::string valueFormat;
    UpgradeType upgradeType = UpgradeType::Damage;
    UpgradeChapterType upgradeChapterType = UpgradeChapterType::Combat;
    std::vector<UpgradeValuePair> upgradeValuePairs;
    std::string upgradeIcon;  // sprite name
};

struct UpgradesChapterSO {
    std::string chapterBgSprite;
    std::string chapterIconSprite;
    std::string upgradeBgSprite;
    UpgradeChapterType upgradeChapterType = UpgradeChapterType::Combat;
};

struct UpgradeCatalogue {
    std::vector<UpgradeSO> upgrades;          // catalogue order
    std::vector<UpgradesChapterSO> chapters;  // tab order
};
