#pragma once
// What a game scene is built from: the authored data (loaded once per
// process) and the player's storage. Scenes come and go; these stay.

#include <filesystem>
#include <memory>
#include <vector>

#include "game/game_properties.h"
#include "game/monster_spawn_props.h"
#include "platform/ads/local_ad_service.h"
#include "platform/ads/local_online_services.h"
#include "platform/animation/animator_controller_data.h"
#include "platform/io/preferences.h"
#include "platform/models/model_library.h"
#include "platform/sprites/sprite_library.h"
#include "platform/ui/ui_layout.h"
#include "progression/upgrade_so.h"
#include "scene/assets/scene_settings.h"
#include "scene/assets/units_asset.h"
#include "ui/menu/menu_section_so.h"

// Every authored file of the asset folder, read and checked.
struct GameAssets {
    std::shared_ptr<const GameProperties> gameProperties;
    std::shared_ptr<const UpgradeCatalogue> upgradeCatalogue;
    std::vector<MonsterSpawnProps> monsterSpawnProps;
    std::shared_ptr<const UnitAssets> units;
    std::shared_ptr<const SceneSettings> sceneSettings;
    // State machines of the scene's own objects (units carry theirs).
    std::shared_ptr<const platform::AnimatorControllerData> vehicleAnimator;
    std::shared_ptr<const platform::AnimatorControllerData> horseAnimator;
    std::shared_ptr<const platform::AnimatorControllerData> upgradesBlockAnimator;
    // The menu's tabs, in tab order.
    std::shared_ptr<const std::vector<MenuSectionSO>> menuSectionsData;
    // Every screen layout of ui/, with the bindings of the screens checked.
    std::shared_ptr<const platform::UiLayouts> uiLayouts;
    // The sprites of sprites/ (a window rasterises them; headless runs only
    // check that every sprite name the data uses is among them).
    std::shared_ptr<const platform::SpriteLibrary> sprites;
    // The models of models/, one per mesh name (the file's stem).
    std::shared_ptr<const platform::ModelLibrary> models;
};

// Throws platform::JsonError naming the file, the field and the problem.
GameAssets LoadGameAssets(const std::filesystem::path& assetFolder);

// How the local ad service and the online-services stand-in behave (the
// command line reads them from the environment); by default both work.
struct ServicesSettings {
    platform::LocalAdSettings ads;
    platform::LocalOnlineServicesSettings onlineServices;
};

struct GameContext {
    GameAssets assets;
    std::filesystem::path dataFolder;
    std::shared_ptr<platform::Preferences> preferences;
    ServicesSettings services;
};
