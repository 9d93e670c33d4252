#pragma once
// The save record: everything the player keeps between launches. Written to
// "general.json" with its fields as keys, in this order.

#include <optional>
#include <vector>

#include "progression/records/currency_entity.h"
#include "progression/records/entity.h"
#include "progression/records/upgrades_data.h"

struct CoreValues : Entity {
    UpgradesData permanentUpgradesData;
    // Absent for a new player until the first run starts.
    std::optional<UpgradesData> levelUpgradesData;
    std::vector<CurrencyEntity> currencyEntities;
    double goldEarnedOnLvl = 0.0;
    int maxLevel = 1;
    int minutesCounter = 0;
    float timeCounter = 0.0f;
    float timeCounterEndless = 0.0f;
    bool isMusicEnable = false;
    bool isSoundsEnable = false;

    friend bool operator==(const CoreValues& a, const CoreValues& b) {
        return a.permanentUpgradesData == b.permanentUpgradesData &&
               a.levelUpgradesData == b.levelUpgradesData &&
               a.currencyEntities == b.currencyEntities && a.goldEarnedOnLvl == b.goldEarnedOnLvl &&
               a.maxLevel == b.maxLevel && a.minutesCounter == b.minutesCounter &&
               a.timeCounter == b.timeCounter && a.timeCounterEndless == b.timeCounterEndless &&
               a.isMusicEnable == b.isMusicEnable && a.isSoundsEnable == b.isSoundsEnable;
    }
};
