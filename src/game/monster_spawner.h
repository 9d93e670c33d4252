#pragma once
// MonsterSpawner: releases the level's monsters one at a time behind the
// hero and keeps the run's list of monsters.

#include <vector>

#include "game/monster_type.h"
#include "platform/core/component.h"

class MonsterSpawner final : public platform::Component {
public:
    static inline MonsterSpawner* instance = nullptr;

    float nextSpawningTime = 0.0f;
    int spawnedMonstersOnCurrLevel = 0;
    std::vector<MonsterType> toSpawnMonstersTypesOnCurrLevel;

protected:
    void OnCreated() override { instance = this; }
    void OnDestroyed() override {
        if (instance == this) instance = nullptr;
    }
};
