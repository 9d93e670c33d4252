#pragma once
// One authored row of special monsters per level: how many of a type a level
// gets from minLevel on.

#include "game/monster_type.h"

struct MonsterSpawnProps {
    MonsterType monsterType = MonsterType::Simple;
    float startValue = 0.0f;
    float levelIncrementor = 0.0f;
    int minLevel = 1;
    int maxAmount = 0;
};
