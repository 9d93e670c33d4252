#pragma once
// LevelsController: the levels of a run. Prepares a run, computes each
// level's monster bases, spawn list, boss slot and duration, counts the level
// timer down, changes to the next level, and ends the run.

#include <string>
#include <vector>

#include "game/monster_spawn_props.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/event/event.h"

class ZuvaController;
class CameraController;
struct GameProperties;

class LevelsController final : public platform::Component {
public:
    static inline LevelsController* instance = nullptr;

    platform::Ref<ZuvaController> zuvaController;
    platform::Ref<CameraController> cameraController;
    std::vector<MonsterSpawnProps> monsterSpawnProps;
    platform::Event<> advancedToNextLevel;
    int currLevel = 0;
    bool isCurrLevelWithBoss = false;
    float initEnemiesDamage = 0.0f;
    float initEnemiesHp = 0.0f;
    float currLevelEnemiesDamage = 0.0f;
    float currLevelEnemiesHp = 0.0f;
    float levelTimer = 0.0f;

    // A run's enemy bases on its first level.
    static constexpr float kStartEnemiesDamage = 1.0f;
    static constexpr float kStartEnemiesHp = 2.0f;
    // A level's enemy health base, before a monster kind's modifier; the
    // balance report reads it for levels no run has played.
    static float EnemiesHpOnLevel(float initHp, const GameProperties& properties, int level);

    // Called once per run by GameManager::StartLevel, before the hero is set up.
    void PrepareLevelsData();
    void CalculateLevelProps();

    void LevelProgressing();
    platform::Routine AdvanceToNextLevel();
    // Started on the hero by his death.
    platform::Routine EndLevels();
    // Saves and rebuilds the scene (the end-of-run window's return control).
    // Returns whether the save was written; only then is the scene rebuilt.
    bool LoadMenu();

    bool isAdvancingLevel() const { return _isAdvancingLevel; }
    // How many of a row's type a level gets before slots are drawn (0 before minLevel).
    static int SpecialAmount(const MonsterSpawnProps& row, int level);
    // "Level {0}" or "Boss Level" for the current level (the alert's text).
    std::string GetAlertText() const;

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void PlaceSpecialMonsters(std::vector<int>& spawnList);
    void PlaceBoss(std::vector<int>& spawnList);

    bool _isAdvancingLevel = false;
};
