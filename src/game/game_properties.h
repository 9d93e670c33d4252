/*
 * Plain data without behaviour; LevelsController reads part of it to set each level's enemy
 * strength, monster count and duration.
 */
#pragma once
// The authored balance asset (assets/game_properties.json), reached as
// GameManager::instance->gameProperties. Designers set every value; a missing
// field stops the game at start-up.

#include "platform/core/math.h"

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    friend bool operator==(const Color&, const Color&) = default;
};

struct GameProperties {
    float unitLookAtSmoothness = 0.0f;
    float endLevelGoldBonus = 0.0f;
    // Multiplied by a factor drawn from the range below: 20 with a range of 0.5 to 1.5 gives a
    // level timer between 10 and 30.
    float averageLevelDuration = 0.0f;
    platform::Vec2 averageLevelDurationModifierRange{0.0f};
    // A level divisible by this has a boss, so 5 means levels 5, 10 and so on; 0 means none.
    int bossLevelFrequency = 0;
    float initLevelEnemiesHpCoef = 0.0f;
    float initLevelEnemiesDamageCoef = 0.0f;
    // Added once per level after the first, so level 3 gets it twice.
    float enemiesHpIncrementor = 0.0f;
    float enemiesDamageIncrementor = 0.0f;
    platform::Vec2 monsterSpawnDelayRange{0.0f};
    platform::Vec2 monsterOnLevelRange{0.0f};
    float zuvaVehicleMovingSpeed = 0.0f;
    float cameraOrthoSizeModifier = 0.0f;
    float attackRangeChangeSmoothness = 0.0f;
    int zuvaLayerMask = 0;
    Color unitDamageTakenColor{};
    float monsterSpawningCircleSegmentAngle = 0.0f;
    platform::Vec2 monsterSpawningDisRange{0.0f};
};
