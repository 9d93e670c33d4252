#pragma once

#include "progression/upgrade_type.h"

// The level of one upgrade on one side (permanent or run).
struct UpgradeEntity {
    UpgradeEntity() = default;
    explicit UpgradeEntity(UpgradeType type) : upgradeType(type) {}

    UpgradeType upgradeType = UpgradeType::Damage;
    int upgradeLevel = 1;

    friend bool operator==(const UpgradeEntity&, const UpgradeEntity&) = default;
};
