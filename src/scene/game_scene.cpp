#include "scene/game_scene.h"

#include "effects/camera_controller.h"
#include "game/game_manager.h"
#include "game/levels_controller.h"
#include "game/monster_spawner.h"
#include "platform/camera/camera_rig.h"
#include "platform/core/game_object.h"
#include "progression/json_data_manager.h"
#include "progression/upgrades_manager.h"
#include "scene/builders/ad_screen_builder.h"
#include "scene/builders/hud_builder.h"
#include "scene/builders/lose_builder.h"
#include "scene/builders/menu_builder.h"
#include "scene/builders/panels_builder.h"
#include "scene/builders/services_builder.h"
#include "scene/builders/settings_builder.h"
#include "scene/builders/ui_manager_builder.h"
#include "scene/builders/world_builders.h"
#include "units/zuva_controller.h"

void BuildGameScene(platform::Scene& scene, const GameContext& context) {
    platform::GameObject& managers = scene.CreateObject("Managers");
    // Start-up order: the whole scene is one build, so every component runs
    // OnCreated (GameManager and UpgradesManager register their instances)
    // before any runs OnActivated, where JsonDataManager prepares the save
    // data into GameManager and reads the catalogue for a new player.
    scene.CreateObject("GameManager", &managers)
        .AddComponent<GameManager>(context.assets.gameProperties);
    scene.CreateObject("UpgradesManager", &managers)
        .AddComponent<UpgradesManager>(context.assets.upgradeCatalogue);
    scene.CreateObject("JsonDataManager", &managers)
        .AddComponent<JsonDataManager>(context.dataFolder, context.preferences);

    LevelsController& levels =
        scene.CreateObject("LevelsController", &managers).AddComponent<LevelsController>();
    levels.monsterSpawnProps = context.assets.monsterSpawnProps;
    MonsterSpawner& spawner =
        scene.CreateObject("MonsterSpawner", &managers).AddComponent<MonsterSpawner>();
    spawner.monstersHolder = scene.CreateObject("Monsters");
    spawner.monstersPrefs = builders::MonsterTemplates(context);

    builders::BuildEffects(scene, context);
    CameraController& camera = builders::BuildCamera(scene, context);
    levels.cameraController = camera;
    ZuvaController& hero = builders::BuildHero(scene, context);
    levels.zuvaController = hero;
    camera.gameObject().GetComponent<platform::CameraRig>()->follow = hero.gameObject();
    builders::BuildGround(scene, context);
    // Screen parts in drawing order: a later part draws over an earlier one
    // and takes the pointer first.
    platform::GameObject& canvas = builders::BuildScreenCanvas(scene);
    // The panels' managers come first: the HUD and the menu call into them.
    builders::BuildPanels(scene, context, managers);
    platform::GameObject& gamePart = builders::BuildHud(scene, context, canvas);
    platform::GameObject& menuPart = builders::BuildMenu(scene, context, canvas);
    platform::GameObject& losePart = builders::BuildLoseWindow(scene, context, canvas);
    builders::BuildSettings(scene, context, canvas, menuPart);
    // The ad screen covers everything, so it is built last.
    builders::BuildAdScreen(scene, context, canvas);
    builders::BuildUIManager(scene, {menuPart, gamePart, losePart});
    builders::BuildServices(scene, context);
}
