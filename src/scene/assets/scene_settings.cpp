#include "scene/assets/scene_settings.h"

#include <fmt/format.h>

#include "platform/io/json_parse.h"
#include "scene/assets/json_shapes.h"

namespace {

using platform::JsonReader;

void Positive(const JsonReader& r, std::string_view key, float value) {
    if (!(value > 0.0f)) r.Fail(key, "must be above 0");
}

}  // namespace

SceneSettings LoadSceneSettings(const std::filesystem::path& file) {
    const platform::JsonValue root = platform::json::LoadFile(file);
    const JsonReader reader(root, file.string());
    SceneSettings s;
    reader.RequiredObject("camera", [&s](const JsonReader& r) {
        RequiredVec3(r, "offset", s.camera.offset);
        RequiredVec3(r, "rotationDegrees", s.camera.rotationDegrees);
        r.Required("orthographicSize", s.camera.orthographicSize);
        Positive(r, "orthographicSize", s.camera.orthographicSize);
        r.Required("framingScreenY", s.camera.framingScreenY);
        RequiredVec3(r, "noiseAmplitude", s.camera.noiseAmplitude);
        r.Required("noiseFrequency", s.camera.noiseFrequency);
    });
    reader.RequiredObject("location", [&s](const JsonReader& r) {
        r.Required("locationTaleLength", s.location.locationTaleLength);
        Positive(r, "locationTaleLength", s.location.locationTaleLength);
        r.Required("respawnTaleThreshold", s.location.respawnTaleThreshold);
        r.Required("tileWidth", s.location.tileWidth);
        Positive(r, "tileWidth", s.location.tileWidth);
    });
    reader.RequiredArray("timeScales", [&s](const JsonReader& e) {
        const platform::JsonValue& node = e.Node();
        if (!node.is_number_integer()) e.Fail("", "expected an integer");
        const auto value = node.get<std::int64_t>();
        if (value < 1 || value > 100) e.Fail("", "a speed factor must lie in [1, 100]");
        s.timeScales.push_back(static_cast<int>(value));
    });
    if (s.timeScales.size() < 3) reader.Fail("timeScales", "needs at least three speed factors");
    if (s.timeScales[0] != 1)
        reader.Fail("timeScales", "the first factor is normal speed and must be 1");
    reader.RequiredObject("monsterHpBar", [&s](const JsonReader& r) {
        r.Required("fillChangingSpeed", s.monsterHpBar.fillChangingSpeed);
        Positive(r, "fillChangingSpeed", s.monsterHpBar.fillChangingSpeed);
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
        r.Required("colliderRadius", s.coin.colliderRadius);
        Positive(r, "colliderRadius", s.coin.colliderRadius);
        r.Required("scale", s.coin.scale);
        Positive(r, "scale", s.coin.scale);
    });
    reader.RequiredObject("vehicle", [&s](const JsonReader& r) {
        r.Required("wheelRadius", s.vehicle.wheelRadius);
        Positive(r, "wheelRadius", s.vehicle.wheelRadius);
        r.Required("length", s.vehicle.length);
        r.Required("width", s.vehicle.width);
        r.Required("heroSeatHeight", s.vehicle.heroSeatHeight);
    });
    constexpr ObjectType kTypes[] = {ObjectType::MonsterSpawnEffect,     ObjectType::ZuvaBolt,
                                     ObjectType::BolHitEffect,           ObjectType::MonsterGold,
                                     ObjectType::FloatingText,           ObjectType::ZuvaLevelUp,
                                     ObjectType::ZuvaFallDownDirtEffect, ObjectType::ZuvaBoltCreo};
    reader.RequiredArray("pools", [&s, &kTypes](const JsonReader& e) {
        PoolSize pool;
        e.Required("objectType", pool.objectType, std::span<const ObjectType>(kTypes));
        e.Required("size", pool.size);
        if (pool.size < 1) e.Fail("size", "a pool needs at least one object");
        for (const PoolSize& earlier : s.pools) {
            if (earlier.objectType == pool.objectType) {
                e.Fail("objectType",
                       fmt::format("a second pool for {}", ToString(pool.objectType)));
            }
        }
        s.pools.push_back(pool);
    });
    for (ObjectType type : kTypes) {
        bool found = false;
        for (const PoolSize& pool : s.pools) found |= pool.objectType == type;
        if (!found) reader.Fail("pools", fmt::format("no pool for {}", ToString(type)));
    }
    return s;
}
