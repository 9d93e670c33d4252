/*
 * Writes the state of a timed-out run as one summary line, then an indented line for each dying
 * and each living monster, to show what may be holding the level open. It only reads the game,
 * through the managers' instances, so it has to be called while the run's scene still stands.
 */
#include "commands/stuck_run_report.h"

#include <ostream>

#include "effects/effects_manager.h"
#include "effects/object_pooler.h"
#include "game/levels_controller.h"
#include "game/monster_spawner.h"
#include "platform/core/scene.h"
#include "platform/time/time.h"
#include "units/monster_controller.h"
#include "units/zuva_controller.h"

void ReportStuckRun(int run, std::ostream& errors) {
    // These three managers must exist; the hero and the pooler may be absent, and their parts are
    // then left out.
    const LevelsController& levels = *LevelsController::instance;
    const MonsterSpawner& spawner = *MonsterSpawner::instance;
    const EffectsManager& effects = *EffectsManager::instance;
    const ZuvaController* hero = levels.zuvaController.Get();
    errors << "zuva simulate: run " << run << " timed out on level " << levels.currLevel
           << ": timer " << levels.levelTimer << ", changing level "
           << (levels.isAdvancingLevel() ? "yes" : "no") << ", released "
           << spawner.spawnedMonstersOnCurrLevel << " of "
           << spawner.toSpawnMonstersTypesOnCurrLevel.size() << ", alive "
           << spawner.AliveMonsters().size() << ", coins lying " << effects.currLevelGolds.size()
           << ", collected early " << effects.currLevelCollectedGolds;
    if (hero) errors << ", hero hp " << hero->hp << "/" << hero->initialHp;
    errors << ", in the monster list " << spawner.monsters.size();
    if (const ObjectPooler* pooler = ObjectPooler::instance) {
        if (pooler->HasPool(ObjectType::MonsterGold))
            errors << ", free coins " << pooler->FreeObjectsCount(ObjectType::MonsterGold);
    }
    // Entries that are no longer alive but still in the list; living ones are left to the loop
    // below. Their routines and height help tell whether a death is still playing out or has
    // stalled.
    for (const auto& monster : spawner.monsters) {
        if (!monster || monster->IsAlive()) continue;
        errors << "\n  dying monster " << ToString(monster->monsterType) << " active "
               << monster->gameObject().activeInHierarchy() << " routines "
               << monster->routineCount() << " hp " << monster->hp << " ["
               << monster->scene().routines().Describe(*monster) << "] now "
               << platform::Time::time() << " y " << monster->transform().Position().y;
    }
    for (const auto& monster : spawner.AliveMonsters()) {
        const platform::Vec3 p = monster->transform().Position();
        // Without a hero, distances are measured from the origin.
        const platform::Vec3 h = hero ? hero->transform().Position() : platform::Vec3{0.0f};
        errors << "\n  monster " << ToString(monster->monsterType) << " at distance "
               << platform::GroundDistance(p, h) << " hp " << monster->hp;
    }
    // Each monster line begins with its own line break, so this one ends whichever line came last,
    // even when there are no monsters.
    errors << '\n';
}
