#include "scene/assets/scene_settings.h"

#include <fmt/format.h>

#include "platform/io/json_parse.h"
#include "scene/assets/json_shapes.h"

namespace {

using platform::InRange;
using platform::JsonReader;
using platform::Positive;

}  // namespace

SceneSettings LoadSceneSettings(const std::filesystem::path& file) {
    const platform::JsonValue root = platform::json::LoadFile(file);
    const JsonReader reader(root, file.string());
    SceneSettings s;
    reader.RequiredObject("camera", [&s](const JsonReader& r) {
        RequiredVec3(r, "offset", s.camera.offset);
        RequiredVec3(r, "rotationDegrees", s.camera.rotationDegrees);
        r.Required("orthographicSize", s.camera.orthographicSize, Positive());
        r.Required("framingScreenY", s.camera.framingScreenY);
        RequiredVec3(r, "noiseAmplitude", s.camera.noiseAmplitude);
        r.Required("noiseFrequency", s.camera.noiseFrequency);
    });
    reader.RequiredObject("location", [&s](const JsonReader& r) {
        r.Required("locationTaleLength", s.location.locationTaleLength, Positive());
        r.Required("respawnTaleThreshold", s.location.respawnTaleThreshold);
        r.Required("tileWidth", s.location.tileWidth, Positive());
    });
    reader.RequiredNumbers("timeScales", s.timeScales, {.min = 3}, InRange(1, 100));
    if (s.timeScales[0] != 1)
        reader.Fail("timeScales", "the first factor is normal speed and must be 1");
    reader.RequiredObject("monsterHpBar", [&s](const JsonReader& r) {
        r.Required("fillChangingSpeed", s.monsterHpBar.fillChangingSpeed, Positive());
        r.Required("addFillDelay", s.monsterHpBar.addFillDelay);
        r.Required("heightAboveHead", s.monsterHpBar.heightAboveHead);
        r.Required("worldWidth", s.monsterHpBar.worldWidth);
        r.Required("worldHeight", s.monsterHpBar.worldHeight);
    });
    reader.RequiredObject("effects", [&s](const JsonReader& r) {
        r.Required("goldCoinsYOffset", s.effects.goldCoinsYOffset);
        r.Required("expSprite", s.effects.expSprite);
        RequiredColor(r, "expTextColor", s.effects.expTextColor);
        RequiredColor(r, "damageTextColor", s.effects.damageTextColor);
        r.Required("floatingTextFontSize", s.effects.floatingTextFontSize);
    });
    reader.RequiredObject("coin", [&s](const JsonReader& r) {
        r.Required("degreesPerSecond", s.coin.degreesPerSecond);
        r.Required("amplitude", s.coin.amplitude);
        r.Required("frequency", s.coin.frequency);
        r.Required("yOffset", s.coin.yOffset);
        r.Required("trailTime", s.coin.trailTime);
        r.Required("colliderRadius", s.coin.colliderRadius, Positive());
        r.Required("scale", s.coin.scale, Positive());
    });
    reader.RequiredObject("vehicle", [&s](const JsonReader& r) {
        r.Required("wheelRadius", s.vehicle.wheelRadius, Positive());
        r.Required("length", s.vehicle.length);
        r.Required("width", s.vehicle.width);
        r.Required("heroSeatHeight", s.vehicle.heroSeatHeight);
    });
    reader.RequiredArray("pools", [&s](const JsonReader& e) {
        PoolSize pool;
        e.Required("objectType", pool.objectType, kObjectTypeTable);
        e.Required("size", pool.size, Positive());
        for (const PoolSize& earlier : s.pools) {
            if (earlier.objectType == pool.objectType) {
                e.Fail("objectType",
                       fmt::format("a second pool for {}", ToString(pool.objectType)));
            }
        }
        s.pools.push_back(pool);
    });
    for (ObjectType type : kObjectTypeTable.Values()) {
        bool found = false;
        for (const PoolSize& pool : s.pools) found |= pool.objectType == type;
        if (!found) reader.Fail("pools", fmt::format("no pool for {}", ToString(type)));
    }
    return s;
}
