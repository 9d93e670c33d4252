#include "game/levels_controller.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <fmt/format.h>

#include "effects/camera_controller.h"
#include "effects/effects_manager.h"
#include "game/game_manager.h"
#include "game/monster_spawner.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/random/random.h"
#include "platform/time/time.h"
#include "progression/json_data_manager.h"
#include "progression/upgrades_manager.h"
#include "ui/game_ui_controller.h"
#include "ui/ui_manager.h"
#include "units/character_animation_controller.h"
#include "units/monster_controller.h"
#include "units/unit_moving_controller.h"
#include "units/zuva_controller.h"

namespace {

// Half to even, as every count drawn from a float range is rounded.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

void LevelsController::OnCreated() { instance = this; }

void LevelsController::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

void LevelsController::OnFrame() {
    if (GameManager::instance && GameManager::instance->isLevel) LevelProgressing();
}

// --- a run and its levels ---

void LevelsController::PrepareLevelsData() {
    CoreValues& core = *GameManager::instance->coreValues;
    UpgradesData levels;
    for (const UpgradeSO& upgrade : UpgradesManager::instance->upgradesData()) {
        levels.upgradeEntities.emplace_back(upgrade.upgradeType);
    }
    core.levelUpgradesData = std::move(levels);

    currLevel = 1;
    initEnemiesDamage = kStartEnemiesDamage;
    initEnemiesHp = kStartEnemiesHp;
    CalculateLevelProps();

    for (CurrencyEntity& currency : core.currencyEntities) {
        if (currency.currencyType == CurrencyType::Exp) currency.value = 0.0;
    }
    GameManager::instance->currencyEarned.Invoke(CurrencyType::Exp, true);

    // Once per run: the scene is rebuilt between runs, so they never pile up.
    // Each starts a routine hosted here; the handles are re-checked at the call.
    platform::Ref<LevelsController> self(this);
    advancedToNextLevel.Add([self] {
        if (!self || !GameUIController::instance) return;
        self->StartRoutine(GameUIController::instance->PlayAlertTextAnim(self->GetAlertText()));
    });
    if (ZuvaController* hero = zuvaController.Get()) {
        hero->damageTaken.Add([self](float) {
            if (!self) return;
            if (CameraController* camera = self->cameraController.Get()) {
                self->StartRoutine(camera->CameraShakeAnim());
            }
        });
        hero->damageTaken.Add([self](float) {
            if (!self || !GameUIController::instance) return;
            self->StartRoutine(GameUIController::instance->HpTextPunchEffect());
        });
    }
}

float LevelsController::EnemiesHpOnLevel(float initHp, const GameProperties& properties,
                                         int level) {
    return initHp + properties.enemiesHpIncrementor * static_cast<float>(level - 1);
}

void LevelsController::CalculateLevelProps() {
    const GameProperties& properties = *GameManager::instance->gameProperties;
    const int level = currLevel;
    currLevelEnemiesDamage =
        initEnemiesDamage + properties.enemiesDamageIncrementor * static_cast<float>(level - 1);
    currLevelEnemiesHp = EnemiesHpOnLevel(initEnemiesHp, properties, level);
    isCurrLevelWithBoss =
        properties.bossLevelFrequency != 0 && level % properties.bossLevelFrequency == 0;

    MonsterSpawner& spawner = *MonsterSpawner::instance;
    spawner.spawnedMonstersOnCurrLevel = 0;

    const float countDraw =
        platform::Random::Range(properties.monsterOnLevelRange.x, properties.monsterOnLevelRange.y);
    const int count = std::max(0, RoundHalfEven(countDraw));
    std::vector<int> spawnList(static_cast<std::size_t>(count),
                               static_cast<int>(MonsterType::Simple));
    PlaceSpecialMonsters(spawnList);
    if (isCurrLevelWithBoss) PlaceBoss(spawnList);

    spawner.toSpawnMonstersTypesOnCurrLevel.clear();
    for (int type : spawnList)
        spawner.toSpawnMonstersTypesOnCurrLevel.push_back(static_cast<MonsterType>(type));

    levelTimer = properties.averageLevelDuration *
                 platform::Random::Range(properties.averageLevelDurationModifierRange.x,
                                         properties.averageLevelDurationModifierRange.y);
    if (GameUIController::instance) GameUIController::instance->SetupLvlBar(levelTimer);
}

int LevelsController::SpecialAmount(const MonsterSpawnProps& row, int level) {
    if (level < row.minLevel) return 0;
    // Clamped before rounding: the amount grows with every level, and a float
    // past the int range has no integer to round to. Clamping to the integer
    // cap first gives the same count; doubles hold every float and int exactly.
    const float amount =
        row.startValue + row.levelIncrementor * static_cast<float>(level - row.minLevel);
    const double clamped = std::clamp(static_cast<double>(amount), double{INT_MIN},
                                      static_cast<double>(row.maxAmount));
    return static_cast<int>(std::nearbyint(clamped));
}

void LevelsController::PlaceSpecialMonsters(std::vector<int>& spawnList) {
    const int count = static_cast<int>(spawnList.size());
    for (const MonsterSpawnProps& row : monsterSpawnProps) {
        if (currLevel < row.minLevel) continue;
        const int amount = SpecialAmount(row, currLevel);
        if (amount < 1) continue;
        // A level without slots has nowhere to put them; the draws are skipped.
        if (count == 0) continue;
        std::vector<int> slots;
        slots.reserve(static_cast<std::size_t>(amount));
        for (int i = 0; i < amount; ++i) slots.push_back(platform::Random::Range(0, count));
        for (int slot : slots)
            spawnList[static_cast<std::size_t>(slot)] = static_cast<int>(row.monsterType);
    }
}

void LevelsController::PlaceBoss(std::vector<int>& spawnList) {
    std::vector<int> simpleSlots;
    for (std::size_t i = 0; i < spawnList.size(); ++i) {
        if (spawnList[i] == static_cast<int>(MonsterType::Simple))
            simpleSlots.push_back(static_cast<int>(i));
    }
    if (simpleSlots.empty()) {
        // Every slot is taken (or there are none): the boss joins the end of
        // the list rather than scanning for a slot that never comes.
        spawnList.push_back(static_cast<int>(MonsterType::Boss_1));
        return;
    }
    // Repeating the scan until five candidates keeps every Simple slot equally likely.
    std::vector<int> candidates;
    while (candidates.size() < 5)
        candidates.insert(candidates.end(), simpleSlots.begin(), simpleSlots.end());
    const int pick = platform::Random::Range(0, static_cast<int>(candidates.size()));
    spawnList[static_cast<std::size_t>(candidates[static_cast<std::size_t>(pick)])] =
        static_cast<int>(MonsterType::Boss_1);
}

std::string LevelsController::GetAlertText() const {
    const int frequency = GameManager::instance->gameProperties->bossLevelFrequency;
    const int remainder = frequency == 0 ? currLevel : currLevel % frequency;
    if (remainder != 0) return fmt::format("Level {0}", currLevel);
    return "Boss Level";
}

// --- timer and level change ---

void LevelsController::LevelProgressing() {
    if (levelTimer >= 0.0f) levelTimer -= platform::Time::deltaTime();
    if (levelTimer < 0.0f && !_isAdvancingLevel) {
        _isAdvancingLevel = true;
        StartRoutine(AdvanceToNextLevel());
    }
}

platform::Routine LevelsController::AdvanceToNextLevel() {
    // Every released monster has dropped a coin that has landed: it lies in
    // currLevelGolds, or a tap has already collected it. At least, not just
    // equal: a monster released while the last change gathered its coins
    // counted for that level and drops its coin in this one, and an equality
    // it has stepped over would hold the level for good.
    co_await platform::Wait::Until([] {
        const EffectsManager* effects = EffectsManager::instance;
        const MonsterSpawner* spawner = MonsterSpawner::instance;
        if (!effects || !spawner) return true;
        return spawner->spawnedMonstersOnCurrLevel <=
               static_cast<int>(effects->currLevelGolds.size()) + effects->currLevelCollectedGolds;
    });
    if (EffectsManager::instance) EffectsManager::instance->CollectAllGold();
    // Until every coin is paid. A coin that lands while the others fly was
    // not among those collected: it is collected too, or the level would
    // wait for it for good.
    while (EffectsManager::instance && !EffectsManager::instance->currLevelGolds.empty()) {
        if (EffectsManager::instance->HasIdleGold()) EffectsManager::instance->CollectAllGold();
        co_await platform::Wait::NextFrame();
    }
    if (EffectsManager::instance) EffectsManager::instance->currLevelCollectedGolds = 0;
    ++currLevel;
    GameManager::instance->AddCurrency(
        CurrencyType::Exp,
        UpgradesManager::instance->GetUpgradeValue(UpgradeType::ExperiencePerLevel,
                                                   UpgradeValueType::UpgradeValue, false, 0));
    CalculateLevelProps();
    advancedToNextLevel.Invoke();
    _isAdvancingLevel = false;
}

platform::Routine LevelsController::EndLevels() {
    platform::Time::SetTimeScale(1.0f);
    GameManager& game = *GameManager::instance;
    game.isLevel = false;
    game.coreValues->maxLevel = std::max(game.coreValues->maxLevel, currLevel);
    game.gameEnded.Invoke();
    // The monsters freeze where they stand.
    if (MonsterSpawner::instance) {
        for (const platform::Ref<MonsterController>& monster :
             MonsterSpawner::instance->AliveMonsters()) {
            if (UnitMovingController* moving = monster->unitMovingController.Get())
                moving->canMove = false;
            if (CharacterAnimationController* animation =
                    monster->characterAnimatorController.Get()) {
                animation->ChangeAnimation(AnimationType::Idle);
            }
        }
    }
    co_await platform::Wait::Seconds(2.0);
    if (UIManager* ui = UIManager::instance) ui->ShowLose();
}

bool LevelsController::LoadMenu() {
    const bool saved = JsonDataManager::instance && JsonDataManager::instance->SaveAllData();
    // A rebuild after a failed save would read the old file back and lose
    // the run's gold, bonus and record: stay, so the caller can try again.
    if (saved) scene().RequestRebuild();
    return saved;
}
