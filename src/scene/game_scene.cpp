#include "scene/game_scene.h"

#include "game/game_manager.h"
#include "game/levels_controller.h"
#include "game/monster_spawner.h"
#include "progression/json_data_manager.h"
#include "progression/upgrades_manager.h"
#include "scene/builders/hud_builder.h"

void BuildGameScene(platform::Scene& scene, const GameContext& context) {
    platform::GameObject& managers = scene.CreateObject("Managers");
    // Start-up order: the whole scene is one build, so every component runs
    // OnCreated (GameManager and UpgradesManager register their instances)
    // before any runs OnActivated, where JsonDataManager prepares the save
    // data into GameManager and reads the catalogue for a new player.
    scene.CreateObject("GameManager", &managers).AddComponent<GameManager>(context.assets.gameProperties);
    scene.CreateObject("UpgradesManager", &managers).AddComponent<UpgradesManager>(context.assets.upgradeCatalogue);
    scene.CreateObject("JsonDataManager", &managers)
        .AddComponent<JsonDataManager>(context.dataFolder, context.preferences);

    LevelsController& levels = scene.CreateObject("LevelsController", &managers).AddComponent<LevelsController>();
    levels.monsterSpawnProps = context.assets.monsterSpawnProps;
    scene.CreateObject("MonsterSpawner", &managers).AddComponent<MonsterSpawner>();

    builders::BuildHud(scene, context);
}
