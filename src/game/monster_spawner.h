#pragma once
// MonsterSpawner: releases the level's monsters one at a time behind the
// hero and keeps the run's list of monsters.
//
// Every frame of a running level it releases the next entry of the level's
// spawn list once the game clock has passed nextSpawningTime, at a random
// point of a sector behind the hero just outside his attack range; the
// monster grows in, is set up and a spawn effect shows.
//
// Ownership: the templates are authored recipes (each builds a whole monster
// whose root carries a MonsterController); the monsters belong to the scene
// under monstersHolder and are held here by Ref, in release order, until
// their death routine takes them out. The levels controller writes the spawn
// list and resets spawnedMonstersOnCurrLevel at every level start.
//
// A spawn list entry whose type has no template is skipped: nothing is
// released for it and it is not counted in spawnedMonstersOnCurrLevel (no
// coin will ever come for it, and the level change waits for one coin per
// counted monster), but the spawner moves past it to the next entry.

#include <string_view>
#include <vector>

#include "game/monster_type.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object_template.h"
#include "platform/core/ref.h"

class MonsterController;

class MonsterSpawner final : public platform::Component {
public:
    // The smallest distance of a spawn angle from the straight-back line, in
    // draw degrees (the angle on the ground is half of it).
    static constexpr float kMinSpawnAngle = 40.0f;
    // Bosses appear this much farther out.
    static constexpr float kBossExtraDistance = 3.0f;
    static constexpr float kGrowInDelay = 0.15f;
    static constexpr float kGrowInSeconds = 0.2f;

    // One authored template per monster type.
    struct MonsterPref {
        MonsterType monsterType = MonsterType::Simple;
        platform::ObjectTemplate objectTemplate;
    };

    // Set when created (plain assignment), cleared when destroyed.
    static inline MonsterSpawner* instance = nullptr;

    // Authored: the parent of new monsters (empty: they are root objects).
    platform::Ref<platform::GameObject> monstersHolder;
    // Authored: the templates, searched in order.
    std::vector<MonsterPref> monstersPrefs;
    // Game time (seconds) the clock must pass before the next release.
    float nextSpawningTime = 0.0f;
    // Monsters of the current level released so far (skipped entries not counted).
    int spawnedMonstersOnCurrLevel = 0;
    // The current level's spawn list; entry i is the i-th monster to come.
    std::vector<MonsterType> toSpawnMonstersTypesOnCurrLevel;
    // Every monster released in this run, in release order; a monster leaves
    // at the end of its death routine.
    std::vector<platform::Ref<MonsterController>> monsters;

    // A new list of the monsters that are alive (death routine not started), in order.
    std::vector<platform::Ref<MonsterController>> AliveMonsters() const;
    // The first template of monstersPrefs with the type, or nullptr after
    // the error "There is no monster with [{0}] type".
    const platform::ObjectTemplate* GetMonsterByType(MonsterType monsterType) const;

    // Releases the next monster once the clock has passed nextSpawningTime
    // and the list has entries left; at most one per call.
    void Spawning();
    // nextSpawningTime = now + (list length / averageLevelDuration) × delay draw.
    void ResetNextSpawningTime();
    // Places, creates, grows in and sets up the next monster of the list.
    void SpawnMonster();

    // Index of the next entry of the spawn list to release: the released
    // ones plus the skipped ones of this level.
    int NextSpawnIndex() const;

protected:
    void OnCreated() override { instance = this; }
    void OnFrame() override;
    void OnDestroyed() override {
        if (instance == this) instance = nullptr;
    }

private:
    // The draw a in [−S, −40] ∪ [40, S] degrees.
    float DrawSpawnAngle(float segmentAngle);
    // The level whose list the skipped count belongs to (0 without levels).
    static int CurrentLevel();
    void ReportOnce(bool& reported, std::string_view text, float value);

    // Entries without a template skipped on level _skippedLevel. A new
    // level's list starts with none skipped.
    int _skippedOnCurrLevel = 0;
    int _skippedLevel = 0;
    bool _reportedNarrowSector = false;
    bool _reportedLevelDuration = false;
};
