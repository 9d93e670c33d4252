#include "scene/assets/game_properties_asset.h"

#include "platform/io/json_parse.h"
#include "scene/assets/json_shapes.h"

GameProperties ReadGameProperties(const platform::JsonReader& r) {
    GameProperties p;
    r.Required("unitLookAtSmoothness", p.unitLookAtSmoothness);
    r.Required("endLevelGoldBonus", p.endLevelGoldBonus);
    r.Required("averageLevelDuration", p.averageLevelDuration);
    RequiredRange(r, "averageLevelDurationModifierRange", p.averageLevelDurationModifierRange);
    r.Required("bossLevelFrequency", p.bossLevelFrequency);
    r.Required("initLevelEnemiesHpCoef", p.initLevelEnemiesHpCoef);
    r.Required("initLevelEnemiesDamageCoef", p.initLevelEnemiesDamageCoef);
    r.Required("enemiesHpIncrementor", p.enemiesHpIncrementor);
    r.Required("enemiesDamageIncrementor", p.enemiesDamageIncrementor);
    RequiredRange(r, "monsterSpawnDelayRange", p.monsterSpawnDelayRange);
    RequiredRange(r, "monsterOnLevelRange", p.monsterOnLevelRange);
    r.Required("zuvaVehicleMovingSpeed", p.zuvaVehicleMovingSpeed);
    r.Required("cameraOrthoSizeModifier", p.cameraOrthoSizeModifier);
    r.Required("attackRangeChangeSmoothness", p.attackRangeChangeSmoothness);
    r.Required("zuvaLayerMask", p.zuvaLayerMask);
    RequiredColor(r, "unitDamageTakenColor", p.unitDamageTakenColor);
    r.Required("monsterSpawningCircleSegmentAngle", p.monsterSpawningCircleSegmentAngle);
    RequiredRange(r, "monsterSpawningDisRange", p.monsterSpawningDisRange);

    if (p.bossLevelFrequency < 0) r.Fail("bossLevelFrequency", "must not be negative");
    if (p.averageLevelDuration <= 0.0f) r.Fail("averageLevelDuration", "must be above 0");
    if (p.monsterOnLevelRange.x < 0.0f) r.Fail("monsterOnLevelRange", "must not be negative");
    return p;
}

GameProperties LoadGameProperties(const std::filesystem::path& file) {
    const platform::JsonValue root = platform::json::LoadFile(file);
    return ReadGameProperties(platform::JsonReader(root, file.string()));
}
