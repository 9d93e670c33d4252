#pragma once
// assets/scene.json: the settings of the scene's components that are not
// balance (camera, ground tiles, speed factors, health bars, effects, coins,
// vehicle, pool sizes, currency icons).

#include <filesystem>
#include <vector>

#include "effects/object_type.h"
#include "game/game_properties.h"
#include "platform/core/math.h"
#include "ui/currency_icon.h"

struct CameraSettings {
    platform::Vec3 offset{0.0f};
    platform::Vec3 rotationDegrees{0.0f};
    float orthographicSize = 8.0f;
    float framingScreenY = 0.5f;
    platform::Vec3 noiseAmplitude{0.0f};
    float noiseFrequency = 1.0f;
};

struct LocationSettings {
    float locationTaleLength = 83.7f;
    float respawnTaleThreshold = 0.0f;
    float tileWidth = 40.0f;
};

struct HpBarSettings {
    float fillChangingSpeed = 1.0f;
    float addFillDelay = 0.0f;
    float heightAboveHead = 0.5f;
    float worldWidth = 1.0f;
    float worldHeight = 0.15f;
};

struct EffectsSettings {
    float goldCoinsYOffset = 0.0f;
    std::string expSprite;
    Color expTextColor{};
    Color damageTextColor{};
    float floatingTextFontSize = 40.0f;
};

struct CoinSettings {
    float degreesPerSecond = 15.0f;
    float amplitude = 0.5f;
    float frequency = 1.0f;
    float yOffset = 0.0f;
    float trailTime = 0.0f;
    float colliderRadius = 0.5f;
    float scale = 1.0f;
};

struct VehicleSettings {
    float wheelRadius = 0.5f;
    float length = 3.0f;
    float width = 1.8f;
    float heroSeatHeight = 1.0f;
};

struct PoolSize {
    ObjectType objectType = ObjectType::MonsterSpawnEffect;
    int size = 0;
};

struct SceneSettings {
    CameraSettings camera;
    LocationSettings location;
    std::vector<int> timeScales;
    HpBarSettings monsterHpBar;
    EffectsSettings effects;
    CoinSettings coin;
    VehicleSettings vehicle;
    std::vector<PoolSize> pools;
    // The icon beside an upgrade row's price, one per currency.
    std::vector<CurrencyIcon> currencyIcons;
};

// Throws platform::JsonError naming the file, the field and the problem.
SceneSettings LoadSceneSettings(const std::filesystem::path& file);
