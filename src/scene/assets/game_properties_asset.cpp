#include "scene/assets/game_properties_asset.h"

#include "platform/io/json_parse.h"
#include "scene/assets/asset_ranges.h"
#include "scene/assets/json_shapes.h"

using platform::InRange;
using platform::NonNegative;
using platform::Positive;

GameProperties ReadGameProperties(const platform::JsonReader& r) {
    GameProperties p;
    r.Required("unitLookAtSmoothness", p.unitLookAtSmoothness, NonNegative());
    // The bonus pays gold earned × (factor − 1) on top: below 1 watching an
    // ad would take gold away. (The reader returns finite numbers only.)
    r.Required("endLevelGoldBonus", p.endLevelGoldBonus);
    if (p.endLevelGoldBonus < 1.0f) {
        r.Fail("endLevelGoldBonus",
               "must be at least 1 (the gold earned is multiplied by it), got " +
                   platform::NumberText(p.endLevelGoldBonus));
    }
    r.Required("averageLevelDuration", p.averageLevelDuration, Positive());
    RequiredRange(r, "averageLevelDurationModifierRange", p.averageLevelDurationModifierRange,
                  Positive());
    r.Required("bossLevelFrequency", p.bossLevelFrequency, NonNegative());
    r.Required("initLevelEnemiesHpCoef", p.initLevelEnemiesHpCoef, NonNegative());
    r.Required("initLevelEnemiesDamageCoef", p.initLevelEnemiesDamageCoef, NonNegative());
    r.Required("enemiesHpIncrementor", p.enemiesHpIncrementor, NonNegative());
    r.Required("enemiesDamageIncrementor", p.enemiesDamageIncrementor, NonNegative());
    RequiredRange(r, "monsterSpawnDelayRange", p.monsterSpawnDelayRange, NonNegative());
    RequiredRange(r, "monsterOnLevelRange", p.monsterOnLevelRange,
                  NonNegative().AtMost(kMaxMonstersPerLevel));
    r.Required("zuvaVehicleMovingSpeed", p.zuvaVehicleMovingSpeed, NonNegative());
    r.Required("cameraOrthoSizeModifier", p.cameraOrthoSizeModifier, Positive());
    r.Required("attackRangeChangeSmoothness", p.attackRangeChangeSmoothness, NonNegative());
    // A mask of 32 layers: every int32 is one.
    r.Required("zuvaLayerMask", p.zuvaLayerMask);
    RequiredColor(r, "unitDamageTakenColor", p.unitDamageTakenColor);
    // Monsters appear beyond 40 degrees either side of straight back; near
    // 40 almost every angle draw falls inside that gap and is drawn again.
    r.Required("monsterSpawningCircleSegmentAngle", p.monsterSpawningCircleSegmentAngle,
               InRange(45, 360));
    RequiredRange(r, "monsterSpawningDisRange", p.monsterSpawningDisRange, kWorldDistance);
    return p;
}

GameProperties LoadGameProperties(const std::filesystem::path& file) {
    const platform::JsonValue root = platform::json::LoadFile(file);
    return ReadGameProperties(platform::JsonReader(root, file.string()));
}
