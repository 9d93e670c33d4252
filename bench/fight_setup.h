#pragma once
// A steady fight in the real game scene, shared by the frame benchmarks: the
// level started, no level change and no spawning of its own, the hero and
// `monsters` monsters (every kind in turn, on an even disc around him) made
// unkillable, then 600 frames to let them reach him and settle in.

#include <cmath>
#include <cstddef>

#include "game/game_manager.h"
#include "game/levels_controller.h"
#include "game/monster_spawner.h"
#include "platform/core/scene.h"
#include "platform/time/headless_driver.h"
#include "units/monster_controller.h"
#include "units/zuva_controller.h"

namespace bench {

inline void SetUpFight(platform::Scene& scene, int monsters) {
    GameManager::instance->StartLevel();
    LevelsController& levels = *LevelsController::instance;
    levels.levelTimer = 1.0e9f;
    MonsterSpawner& spawner = *MonsterSpawner::instance;
    spawner.toSpawnMonstersTypesOnCurrLevel.clear();
    ZuvaController& hero = *levels.zuvaController;
    hero.initialHp = hero.hp = 1.0e12f;

    const platform::Vec3 centre = hero.transform().Position();
    for (int i = 0; i < monsters; ++i) {
        const float angle = static_cast<float>(i) * 2.39996f;  // golden angle: an even disc
        const float radius = 3.0f + 0.35f * std::sqrt(static_cast<float>(i));
        const platform::Vec3 at{centre.x + radius * std::sin(angle), 0.0f,
                                centre.z + radius * std::cos(angle)};
        const auto& pref =
            spawner.monstersPrefs[static_cast<std::size_t>(i) % spawner.monstersPrefs.size()];
        platform::GameObject& object = scene.Instantiate(
            pref.objectTemplate, spawner.monstersHolder.Get(), at, platform::kIdentityRotation);
        MonsterController* monster = object.GetComponent<MonsterController>();
        spawner.monsters.emplace_back(monster);
        monster->SetupParameters();
        monster->initialHp = monster->hp = 1.0e12f;
    }
}

inline void SettleFight(platform::HeadlessDriver& driver) { driver.StepFrames(600); }

}  // namespace bench
