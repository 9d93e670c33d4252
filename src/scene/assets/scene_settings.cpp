/*
 * Parses the scene file once and copies it, section by section, into a single SceneSettings. Each
 * section's lambda writes into that same local object, and a value out of range throws, so the
 * caller gets either a full set of settings or none. The two keyed lists, pools and currency
 * icons, are checked in two passes: repeats are refused while the rows are read, and gaps are
 * looked for once the array is complete.
 */
#include "scene/assets/scene_settings.h"

#include <fmt/format.h>

#include "platform/io/json_parse.h"
#include "scene/assets/asset_ranges.h"
#include "scene/assets/json_shapes.h"

namespace {

using platform::InRange;
using platform::JsonReader;
using platform::NonNegative;
using platform::Positive;

}  // namespace

// Fields are read with Required, so the defaults in the settings structs do not stand in for a key
// left out of the file. A field added to a struct needs its own line here, or it keeps its default
// whatever the file says.
SceneSettings LoadSceneSettings(const std::filesystem::path& file) {
    const platform::JsonValue root = platform::json::LoadFile(file);
    const JsonReader reader(root, file.string());
    SceneSettings s;
    reader.RequiredObject("camera", [&s](const JsonReader& r) {
        RequiredVec3(r, "offset", s.camera.offset, kWorldOffset);
        RequiredVec3(r, "rotationDegrees", s.camera.rotationDegrees, InRange(-360, 360));
        r.Required("orthographicSize", s.camera.orthographicSize, kWorldSize);
        r.Required("framingScreenY", s.camera.framingScreenY, kFraction);
        RequiredVec3(r, "noiseAmplitude", s.camera.noiseAmplitude, kWorldDistance);
        r.Required("noiseFrequency", s.camera.noiseFrequency, NonNegative());
    });
    reader.RequiredObject("location", [&s](const JsonReader& r) {
        r.Required("locationTaleLength", s.location.locationTaleLength, kWorldSize);
        r.Required("respawnTaleThreshold", s.location.respawnTaleThreshold, kFraction);
        r.Required("tileWidth", s.location.tileWidth, kWorldSize);
    });
    // Only the first three factors can be reached; a few more are tolerated.
    reader.RequiredNumbers("timeScales", s.timeScales, {.min = 3, .max = 16}, InRange(1, 100));
    // Index 0 exists because the array was already held to at least 3 numbers. [1, 2, 5] passes,
    // while [2, 3, 5] is within the range but fails here.
    if (s.timeScales[0] != 1)
        reader.Fail("timeScales", "the first factor is normal speed and must be 1");
    reader.RequiredObject("monsterHpBar", [&s](const JsonReader& r) {
        // The speed has to be above 0, while the delay after it may be 0.
        r.Required("fillChangingSpeed", s.monsterHpBar.fillChangingSpeed, Positive());
        r.Required("addFillDelay", s.monsterHpBar.addFillDelay, NonNegative());
        r.Required("heightAboveHead", s.monsterHpBar.heightAboveHead, kWorldDistance);
        r.Required("worldWidth", s.monsterHpBar.worldWidth, kWorldSize);
        r.Required("worldHeight", s.monsterHpBar.worldHeight, kWorldSize);
    });
    reader.RequiredObject("effects", [&s](const JsonReader& r) {
        r.Required("goldCoinsYOffset", s.effects.goldCoinsYOffset, kWorldOffset);
        // An empty name is not refused here, unlike the currency icons below, and CheckSpriteNames
        // skips it as well.
        r.Required("expSprite", s.effects.expSprite);
        RequiredColor(r, "expTextColor", s.effects.expTextColor);
        RequiredColor(r, "damageTextColor", s.effects.damageTextColor);
        // Pixels of the 1080 x 1920 reference screen.
        r.Required("floatingTextFontSize", s.effects.floatingTextFontSize, Positive().AtMost(1000));
    });
    reader.RequiredObject("coin", [&s](const JsonReader& r) {
        // Ten turns a second either way.
        r.Required("degreesPerSecond", s.coin.degreesPerSecond, InRange(-3600, 3600));
        r.Required("amplitude", s.coin.amplitude, kWorldDistance);
        r.Required("frequency", s.coin.frequency, NonNegative());
        r.Required("yOffset", s.coin.yOffset, kWorldOffset);
        r.Required("trailTime", s.coin.trailTime, NonNegative());
        r.Required("colliderRadius", s.coin.colliderRadius, kWorldSize);
        r.Required("scale", s.coin.scale, kScale);
    });
    reader.RequiredObject("vehicle", [&s](const JsonReader& r) {
        r.Required("wheelRadius", s.vehicle.wheelRadius, kWorldSize);
        r.Required("length", s.vehicle.length, kWorldSize);
        r.Required("width", s.vehicle.width, kWorldSize);
        r.Required("heroSeatHeight", s.vehicle.heroSeatHeight, kWorldDistance);
    });
    // One pool per object type (checked below).
    const platform::ArrayLength pools{.max = kObjectTypeTable.Values().size()};
    reader.RequiredArray("pools", pools, [&s](const JsonReader& e) {
        PoolSize pool;
        e.Required("objectType", pool.objectType, kObjectTypeTable);
        e.Required("size", pool.size, Positive().AtMost(kMaxPoolSize));
        // The length cap alone would accept one type twice and another left out. The new row joins
        // s.pools only after this loop, so it is compared with the earlier rows and not with
        // itself.
        for (const PoolSize& earlier : s.pools) {
            if (earlier.objectType == pool.objectType) {
                e.Fail("objectType",
                       fmt::format("a second pool for {}", ToString(pool.objectType)));
            }
        }
        s.pools.push_back(pool);
    });
    // Repeats were refused above, so getting through this loop means one pool for each type in the
    // table. The vector keeps the file's order: find a pool by its objectType, not by its
    // position.
    for (ObjectType type : kObjectTypeTable.Values()) {
        bool found = false;
        for (const PoolSize& pool : s.pools) found |= pool.objectType == type;
        if (!found) reader.Fail("pools", fmt::format("no pool for {}", ToString(type)));
    }
    // One icon per currency (checked below): a row's lookup must never miss.
    const platform::ArrayLength icons{.max = kCurrencyTypeTable.Values().size()};
    reader.RequiredArray("currencyIcons", icons, [&s](const JsonReader& e) {
        CurrencyIcon icon;
        e.Required("currencyType", icon.currencyType, kCurrencyTypeTable);
        e.Required("icon", icon.icon);
        // CheckSpriteNames passes over empty names, so a blank icon has to be caught here.
        if (icon.icon.empty()) e.Fail("icon", "must name a sprite");
        for (const CurrencyIcon& earlier : s.currencyIcons) {
            if (earlier.currencyType == icon.currencyType) {
                e.Fail("currencyType",
                       fmt::format("a second icon for {}", ToString(icon.currencyType)));
            }
        }
        s.currencyIcons.push_back(icon);
    });
    // The same gap test as for the pools. A currency added to kCurrencyTypeTable makes a scene
    // file fail here until it has an icon for it.
    for (CurrencyType type : kCurrencyTypeTable.Values()) {
        bool found = false;
        for (const CurrencyIcon& icon : s.currencyIcons) found |= icon.currencyType == type;
        if (!found) reader.Fail("currencyIcons", fmt::format("no icon for {}", ToString(type)));
    }
    return s;
}
