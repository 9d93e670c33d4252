#include "scene/assets/game_properties_asset.h"

#include "platform/io/json_parse.h"
#include "scene/assets/json_shapes.h"

using platform::NonNegative;
using platform::Positive;

GameProperties ReadGameProperties(const platform::JsonReader& r) {
    GameProperties p;
    r.Required("unitLookAtSmoothness", p.unitLookAtSmoothness);
    r.Required("endLevelGoldBonus", p.endLevelGoldBonus);
    r.Required("averageLevelDuration", p.averageLevelDuration, Positive());
    RequiredRange(r, "averageLevelDurationModifierRange", p.averageLevelDurationModifierRange);
    r.Required("bossLevelFrequency", p.bossLevelFrequency, NonNegative());
    r.Required("initLevelEnemiesHpCoef", p.initLevelEnemiesHpCoef);
    r.Required("initLevelEnemiesDamageCoef", p.initLevelEnemiesDamageCoef);
    r.Required("enemiesHpIncrementor", p.enemiesHpIncrementor);
    r.Required("enemiesDamageIncrementor", p.enemiesDamageIncrementor);
    RequiredRange(r, "monsterSpawnDelayRange", p.monsterSpawnDelayRange);
    RequiredRange(r, "monsterOnLevelRange", p.monsterOnLevelRange, NonNegative());
    r.Required("zuvaVehicleMovingSpeed", p.zuvaVehicleMovingSpeed);
    r.Required("cameraOrthoSizeModifier", p.cameraOrthoSizeModifier);
    r.Required("attackRangeChangeSmoothness", p.attackRangeChangeSmoothness);
    r.Required("zuvaLayerMask", p.zuvaLayerMask);
    RequiredColor(r, "unitDamageTakenColor", p.unitDamageTakenColor);
    r.Required("monsterSpawningCircleSegmentAngle", p.monsterSpawningCircleSegmentAngle);
    RequiredRange(r, "monsterSpawningDisRange", p.monsterSpawningDisRange);
    return p;
}

GameProperties LoadGameProperties(const std::filesystem::path& file) {
    const platform::JsonValue root = platform::json::LoadFile(file);
    return ReadGameProperties(platform::JsonReader(root, file.string()));
}
