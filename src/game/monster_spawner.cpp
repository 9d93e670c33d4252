#include "game/monster_spawner.h"

#include <cmath>

#include "effects/effects_manager.h"
#include "game/game_manager.h"
#include "game/levels_controller.h"
#include "platform/core/scene.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/time/time.h"
#include "platform/tween/tween_system.h"
#include "progression/upgrades_manager.h"
#include "units/monster_controller.h"
#include "units/zuva_controller.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kStraightBackDegrees = 180.0f;

// Where the hero stands; the origin in a scene without one.
platform::Vec3 HeroPosition() {
    if (!LevelsController::instance) return platform::Vec3{0.0f};
    const ZuvaController* hero = LevelsController::instance->zuvaController.Get();
    return hero ? hero->transform().Position() : platform::Vec3{0.0f};
}

}  // namespace

void MonsterSpawner::OnFrame() {
    if (GameManager::instance && GameManager::instance->isLevel) Spawning();
}

std::vector<platform::Ref<MonsterController>> MonsterSpawner::AliveMonsters() const {
    std::vector<platform::Ref<MonsterController>> alive;
    for (const platform::Ref<MonsterController>& monster : monsters) {
        const MonsterController* unit = monster.Get();
        if (unit && unit->IsAlive()) alive.push_back(monster);
    }
    return alive;
}

const platform::ObjectTemplate* MonsterSpawner::GetMonsterByType(MonsterType monsterType) const {
    for (const MonsterPref& pref : monstersPrefs) {
        // An entry without a recipe cannot build a monster: it is no template.
        if (pref.monsterType == monsterType && pref.objectTemplate.IsValid())
            return &pref.objectTemplate;
    }
    platform::Log::Error("There is no monster with [{0}] type", ToString(monsterType));
    return nullptr;
}

int MonsterSpawner::CurrentLevel() {
    return LevelsController::instance ? LevelsController::instance->currLevel : 0;
}

int MonsterSpawner::NextSpawnIndex() const {
    // Every new level brings a new list (and a reset count), so skips of an
    // earlier level no longer apply.
    const int skipped = _skippedLevel == CurrentLevel() ? _skippedOnCurrLevel : 0;
    return spawnedMonstersOnCurrLevel + skipped;
}

void MonsterSpawner::Spawning() {
    if (!(platform::Time::time() > static_cast<double>(nextSpawningTime))) return;
    if (NextSpawnIndex() >= static_cast<int>(toSpawnMonstersTypesOnCurrLevel.size())) return;
    ResetNextSpawningTime();
    SpawnMonster();
}

void MonsterSpawner::ReportOnce(bool& reported, std::string_view text, float value) {
    if (reported) return;
    reported = true;
    platform::Log::Error(text, value);
}

void MonsterSpawner::ResetNextSpawningTime() {
    const GameProperties& properties = *GameManager::instance->gameProperties;
    const float count = static_cast<float>(toSpawnMonstersTypesOnCurrLevel.size());
    float perSecond = 0.0f;
    if (properties.averageLevelDuration > 0.0f) {
        perSecond = count / properties.averageLevelDuration;
    } else {
        // Dividing by it would push the next release to infinity (or NaN)
        // and stop spawning for the rest of the run; release without delay.
        ReportOnce(
            _reportedLevelDuration,
            "Average level duration {0} is not positive; monsters are released without delay",
            properties.averageLevelDuration);
    }
    const float delay = platform::Random::Range(properties.monsterSpawnDelayRange.x,
                                                properties.monsterSpawnDelayRange.y);
    nextSpawningTime = static_cast<float>(platform::Time::time()) + perSecond * delay;
}

float MonsterSpawner::DrawSpawnAngle(float segmentAngle) {
    if (!(segmentAngle > kMinSpawnAngle) || !std::isfinite(segmentAngle)) {
        // No angle lies beyond ±40 inside the sector (at exactly 40 only the
        // two edges do, which a float draw all but never hits): redrawing
        // would stall the game, so the monster comes at an edge.
        ReportOnce(_reportedNarrowSector,
                   "Monster spawning sector angle {0} leaves no room beyond 40 degrees; monsters "
                   "appear at 40",
                   segmentAngle);
        return platform::Random::Range(0, 2) == 0 ? -kMinSpawnAngle : kMinSpawnAngle;
    }
    float angle = 0.0f;
    do {
        angle = platform::Random::Range(-segmentAngle, segmentAngle);
    } while (std::abs(angle) < kMinSpawnAngle);
    return angle;
}

void MonsterSpawner::SpawnMonster() {
    const int index = NextSpawnIndex();
    if (index < 0 || index >= static_cast<int>(toSpawnMonstersTypesOnCurrLevel.size())) return;
    const MonsterType type = toSpawnMonstersTypesOnCurrLevel[static_cast<std::size_t>(index)];
    const GameProperties& properties = *GameManager::instance->gameProperties;

    // Just outside the hero's attack range, bosses farther out.
    const float attackRange =
        UpgradesManager::instance
            ? UpgradesManager::instance->GetUpgradeValue(UpgradeType::AttackRange,
                                                         UpgradeValueType::UpgradeValue, false, 0)
            : 0.0f;
    float distance = attackRange + platform::Random::Range(properties.monsterSpawningDisRange.x,
                                                           properties.monsterSpawningDisRange.y);
    if (type == MonsterType::Boss_1) distance += kBossExtraDistance;

    // 180 degrees is straight behind the hero, who drives along +z.
    const float angle = DrawSpawnAngle(properties.monsterSpawningCircleSegmentAngle);
    const float theta = (angle * 0.5f + kStraightBackDegrees) * kDegreesToRadians;
    const platform::Vec3 hero = HeroPosition();
    const platform::Vec3 point{hero.x + distance * std::sin(theta), 0.0f,
                               hero.z + distance * std::cos(theta)};

    const platform::ObjectTemplate* recipe = GetMonsterByType(type);
    MonsterController* monster = nullptr;
    if (recipe) {
        platform::GameObject& object =
            scene().Instantiate(*recipe, monstersHolder.Get(), point, platform::kIdentityRotation);
        monster = object.GetComponent<MonsterController>();
        if (!monster) {
            platform::Log::Error("Monster template [{0}] builds no monster; nothing is released",
                                 recipe->name());
            scene().Destroy(object);
        }
    }
    if (!monster) {
        // Skipped, not counted: the level change waits for one coin per
        // counted monster, and this entry will never drop one.
        if (_skippedLevel != CurrentLevel()) {
            _skippedLevel = CurrentLevel();
            _skippedOnCurrLevel = 0;
        }
        ++_skippedOnCurrLevel;
        return;
    }
    ++spawnedMonstersOnCurrLevel;
    monsters.emplace_back(monster);

    // Grow in from nothing to the template's own scale.
    platform::GameObject& object = monster->gameObject();
    const platform::Vec3 scale = object.transform().LocalScale();
    object.transform().SetLocalScale(platform::Vec3{0.0f});
    scene()
        .Service<platform::TweenSystem>()
        .Scale(object, scale, kGrowInSeconds)
        .SetEase(platform::Ease::OutBack)
        .SetDelay(kGrowInDelay);

    monster->SetupParameters();

    const float chestHeight = monster->unitProps ? monster->unitProps->chestHeightOffset : 0.0f;
    if (EffectsManager::instance) {
        EffectsManager::instance->SpawnEffect(
            ObjectType::MonsterSpawnEffect, platform::Vec3{point.x, chestHeight, point.z}, nullptr);
    }
}
