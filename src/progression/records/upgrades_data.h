#pragma once

#include <vector>

#include "progression/records/entity.h"
#include "progression/records/upgrade_entity.h"

// One side's upgrade levels: one record per catalogue entry.
struct UpgradesData : Entity {
    std::vector<UpgradeEntity> upgradeEntities;

    friend bool operator==(const UpgradesData& a, const UpgradesData& b) {
        return a.upgradeEntities == b.upgradeEntities;
    }
};
