/*
 * Builds a running game scene with a fixed seed and a fixed frame step, in which a test places
 * monsters and then advances time by hand. The fixture fills the balance and the upgrade catalogue
 * first, then gives Build to the engine, which uses it to create the managers, the pools and the
 * hero. A test makes monsters with MakeMonster, moves the clock with Step or StepUntil, and reads
 * the outcome from the fired animation triggers, the active pooled objects and the captured log.
 * The managers are reached through their static instances, so the helpers assume one scene at a
 * time.
 */
#pragma once
// A small hand-built scene for the monster and spawner tests: the managers a
// monster reads (game, levels, upgrades, spawner, effects over small pools),
// a stand-in hero (a bare ZuvaController with a body and nothing else) and
// monsters made from a test template. Header-only, so that the units and
// the game test binaries can both use it.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "effects/effects_manager.h"
#include "effects/floater_script.h"
#include "effects/floating_text.h"
#include "effects/gold_coin.h"
#include "effects/object_pooler.h"
#include "effects/pool.h"
#include "game/game_manager.h"
#include "game/levels_controller.h"
#include "game/monster_spawner.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller_loader.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/log/log_capture.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/crowd_range.h"
#include "platform/physics/sphere_collider.h"
#include "platform/random/random.h"
#include "platform/time/headless_driver.h"
#include "platform/time/time.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "progression/upgrades_manager.h"
#include "ui/hp_bar_script.h"
#include "units/character_animation_controller.h"
#include "units/melee_unit_fighting.h"
#include "units/monster_controller.h"
#include "units/props/melee_fighting_props.h"
#include "units/unit_attacking_trigger.h"
#include "units/unit_fighting_controller.h"
#include "units/unit_moving_controller.h"
#include "units/unit_ui_controller.h"
#include "units/zuva_controller.h"

namespace monster_test {

using platform::Vec3;

// 1/32 s frames: exact in binary, so clock sums stay exact.
inline constexpr double kFrame = 1.0 / 32.0;
// Build writes the hp and damage into the LevelsController, and the constructor puts the other two
// into the upgrade catalogue, so the scene takes its numbers from here.
inline constexpr float kLevelHp = 10.0f;
inline constexpr float kLevelDamage = 2.0f;
inline constexpr float kExperiencePerEnemy = 3.0f;
inline constexpr float kHeroAttackRange = 5.0f;

// Frames from a wait's start until it resumes (the first frame at or past it).
inline int FramesFor(double seconds) {
    // Dividing by 1/32 turns 0.2 s into 6.4 frames, which rounds up to 7, while 0.5 s is 16
    // frames. The 1e-9 comes off before rounding so that a quotient a hair above a whole number
    // does not cost an extra frame.
    return static_cast<int>(std::ceil(seconds / kFrame - 1e-9));
}

// One trigger per animation state and no transitions: a fired trigger stays
// set until a test clears it, so a test reads what was asked for.
inline std::shared_ptr<const platform::AnimatorControllerData> MonsterAnimator() {
    // Parsed on the first call and shared by later ones; the data is const, and which triggers are
    // set is kept in each monster's own Animator.
    static const auto controller = platform::ReadAnimatorController(platform::JsonValue::parse(R"({
      "parameters": [
        {"name": "Attack", "type": "trigger"}, {"name": "Idle", "type": "trigger"},
        {"name": "Run", "type": "trigger"}, {"name": "Die", "type": "trigger"}, {"name": "Hit", "type": "trigger"},
        {"name": "AttackSpeedModifier", "type": "float"}, {"name": "MovingModifier", "type": "float"}],
      "states": [{"name": "Idle", "clip": "idle", "length": 1, "loop": true}],
      "defaultState": "Idle"
    })"),
                                                                    "test_monster.json");
    return controller;
}

// Has to name the same triggers as the JSON above: ClearFired resets just these, so a trigger
// added only there would stay set between checks.
inline constexpr const char* kTriggers[] = {"Attack", "Idle", "Run", "Die", "Hit"};

// Ties each animation type to a trigger, whose name has to match a parameter of MonsterAnimator
// exactly. Note that DamageTaken fires "Hit".
inline std::vector<AnimationData> MonsterAnimations() {
    return {{AnimationType::Attack, "Attack", 0},
            {AnimationType::Idle, "Idle", 0},
            {AnimationType::Run, "Run", 0},
            {AnimationType::Die, "Die", 0},
            {AnimationType::DamageTaken, "Hit", 0}};
}

// Makes a new object on each call, so a test can change the result before handing it to a monster
// without touching the props of others.
inline std::shared_ptr<MonsterUnitProps> MonsterProps() {
    auto props = std::make_shared<MonsterUnitProps>();
    auto melee = std::make_shared<MeleeFightingProps>();
    melee->baseSingleAttackAnimLength = 1.0f;
    melee->impactPointInAnimation = 0.5f;
    props->fightingProps = melee;
    props->levelHpModifier = 1.0f;
    props->levelDamageModifier = 1.0f;
    props->levelExpModifier = 1.0f;
    props->movingSpeed = 2.0f;
    props->movingAcceleration = 4.0f;
    props->movementStopThreshold = 0.5f;
    props->facingTargetSmoothness = 1000.0f;
    props->attackRange = 1.5f;
    // The stop range of 1.0 lies inside the attack range of 1.5, which leaves a band between the
    // two distances.
    props->stopAttackingRange = 1.0f;
    props->chestHeightOffset = 1.25f;
    return props;
}

// A whole monster: the unit, its melee loop, walking, mover, body, animation
// and overhead bar on the root; the attack sphere on a child.
inline platform::ObjectTemplate MonsterTemplate(MonsterType type,
                                                std::shared_ptr<const MonsterUnitProps> props,
                                                Vec3 scale = Vec3{1.0f}) {
    // The builder captures the props pointer, so objects instantiated from one template share one
    // props object.
    return platform::ObjectTemplate(
        std::string("Monster") + std::string(ToString(type)),
        [type, props = std::move(props), scale](platform::GameObject& root) {
            platform::Scene& scene = root.scene();
            root.transform().SetLocalScale(scale);
            // Kept as a reference because the animation controller needs the animator's address;
            // AnimatorOf later follows that same pointer to read the triggers.
            auto& animator = root.AddComponent<platform::Animator>(MonsterAnimator());
            auto& animation = root.AddComponent<CharacterAnimationController>();
            animation.animator = &animator;
            animation.movingAnimationData = MonsterAnimations();
            animation.movingAnimationModifier = 0.5f;
            // The body and the mover below use the same 0.4 radius and the same centre, 0.5 above
            // the root, so change them together.
            root.AddComponent<platform::SphereCollider>(0.4f, Vec3{0.0f, 0.5f, 0.0f});
            root.AddComponent<platform::CharacterMover>(0.4f, 1.0f, Vec3{0.0f, 0.5f, 0.0f});
            root.AddComponent<UnitMovingController>();
            root.AddComponent<MeleeUnitFighting>();

            platform::GameObject& overhead = scene.CreateObject("Overhead", &root);
            auto& bar = overhead.AddComponent<HpBarScript>();
            bar.mainFill = &scene.CreateObject("Main", &overhead).AddComponent<platform::UiImage>();
            bar.addFill = &scene.CreateObject("Back", &overhead).AddComponent<platform::UiImage>();
            bar.fillChangingSpeed = 2.0f;
            bar.addFillDelay = 0.2f;
            auto& display = root.AddComponent<UnitUIController>();
            display.uiObj = &overhead;
            display.hpBar = &bar;

            auto& monster = root.AddComponent<MonsterController>();
            monster.unitType = UnitType::Monster;
            monster.unitProps = props;
            monster.monsterType = type;
            platform::GameObject& range = scene.CreateObject("AttackRange", &root);
            // As the game's monsters: a crowd range, not a trigger collider.
            range.AddComponent<platform::CrowdRange>(0.1f);
            // The unit and its trigger point at each other, and both links are set by hand here.
            auto& trigger = range.AddComponent<UnitAttackingTrigger>();
            trigger.abstractUnit = &monster;
            monster.unitAttackingTrigger = &trigger;
        });
}

// Fixture with one engine per test. It owns the balance, the catalogue and the lists of pooled
// objects, while the hero and the monsters belong to the scene, so references to them hold only as
// long as the engine lives.
class MonsterScene : public ::testing::Test {
protected:
    MonsterScene()
        : _balance(std::make_shared<GameProperties>()),
          _catalogue(std::make_shared<UpgradeCatalogue>()) {
        // The order matters: Build reads the catalogue and passes on the balance, so both are
        // filled before the engine is made. The driver comes last because it is constructed from
        // the engine.
        _balance->bossLevelFrequency = 5;
        _balance->averageLevelDuration = 60.0f;
        // Both ends of each range are equal, so the delay can only be 3 and the distance below
        // only 2, whatever the random generator gives.
        _balance->monsterSpawnDelayRange = {3.0f, 3.0f};
        _balance->monsterSpawningDisRange = {2.0f, 2.0f};
        _balance->monsterSpawningCircleSegmentAngle = 120.0f;
        AddUpgrade(UpgradeType::ExperiencePerEnemy, kExperiencePerEnemy);
        AddUpgrade(UpgradeType::AttackRange, kHeroAttackRange);
        // Listed with value 0 rather than left out, because SetUpgradeValue can only change
        // upgrades that are in the catalogue.
        AddUpgrade(UpgradeType::ExperiencePerLevel, 0.0f);
        _engine = std::make_unique<platform::Engine>(
            [this](platform::Scene& scene) { Build(scene); }, platform::EngineOptions{.seed = 7});
        _driver = std::make_unique<platform::HeadlessDriver>(*_engine, kFrame);
    }
    ~MonsterScene() override {
        // The driver goes before the engine it was built on. The engine then goes while the lists
        // that the pool templates refer to still exist. The time scale is static and would
        // otherwise carry over into the next test.
        _driver.reset();
        _engine.reset();
        platform::Time::SetTimeScale(1.0f);
    }

    platform::Scene& scene() { return _engine->scene(); }
    void Step(int frames = 1) { _driver->StepFrames(frames); }
    // maxFrames bounds the wait. Running out of frames raises no test failure here, so the caller
    // has to check the result.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames) {
        return _driver->StepUntil(condition, maxFrames);
    }
    GameProperties& balance() { return *_balance; }
    // This accessor and the manager accessors after it dereference a static instance, so they need
    // the managers from Build to be in the scene.
    GameManager& game() { return *GameManager::instance; }
    LevelsController& levels() { return *LevelsController::instance; }
    MonsterSpawner& spawner() { return *MonsterSpawner::instance; }
    EffectsManager& effects() { return *EffectsManager::instance; }
    ZuvaController& hero() { return *_hero; }
    double Exp() { return game().GetCurrencyAmount(CurrencyType::Exp); }

    // The run value of an upgrade (every level reads the same).
    void SetUpgradeValue(UpgradeType type, float value) {
        // Edits the entries in place. A type that the constructor did not add matches nothing, and
        // the call then changes nothing without a word. Index 0 exists because AddUpgrade gives
        // each entry one pair.
        for (UpgradeSO& upgrade : _catalogue->upgrades) {
            if (upgrade.upgradeType == type) upgrade.upgradeValuePairs[0].initialValue = value;
        }
    }

    // The hero dies as a killing hit makes him: not alive, dead raised, its listeners gone.
    void KillHero() {
        // The flag drops before the event, so listeners already see a dead hero; they are removed
        // last so that they still hear this death.
        hero().isAlive = false;
        hero().dead.Invoke();
        hero().dead.RemoveAll();
    }

    // A monster from the test template at pos, listed in the spawner; set up unless told.
    MonsterController& MakeMonster(Vec3 pos,
                                   std::shared_ptr<const MonsterUnitProps> props = MonsterProps(),
                                   bool setUp = true) {
        // The template is built anew for each call, and so are the default props, so monsters
        // share props only when a test passes the same pointer again. With no parent given, the
        // monster is not placed under the spawner's holder.
        platform::GameObject& object =
            scene().Instantiate(MonsterTemplate(MonsterType::Simple, std::move(props)), nullptr,
                                pos, platform::kIdentityRotation);
        MonsterController& monster = *object.GetComponent<MonsterController>();
        spawner().monsters.emplace_back(&monster);
        // With setUp false a test can change fields first and then has to call SetupParameters
        // itself.
        if (setUp) monster.SetupParameters();
        return monster;
    }

    static platform::Animator& AnimatorOf(MonsterController& monster) {
        return *monster.characterAnimatorController->animator;
    }
    // A request from an earlier phase of a test still counts here, so call ClearFired between
    // phases.
    static bool Fired(MonsterController& monster, const char* trigger) {
        return AnimatorOf(monster).IsTriggerSet(trigger);
    }
    static void ClearFired(MonsterController& monster) {
        for (const char* trigger : kTriggers) AnimatorOf(monster).ResetTrigger(trigger);
    }

    // Pooled objects of a kind that are out of their pool now.
    std::vector<platform::GameObject*> Shown(
        const std::vector<platform::Ref<platform::GameObject>>& made) {
        // The list holds the objects in order of creation, not of use. A Ref that no longer leads
        // to an object is skipped, and an active object is taken to be out of its pool.
        std::vector<platform::GameObject*> shown;
        for (const auto& obj : made) {
            if (obj && obj->activeSelf()) shown.push_back(obj.Get());
        }
        return shown;
    }
    // The floating texts showing now: (text, with the experience icon).
    struct ShownText {
        std::string text;
        bool expIcon = false;
        Vec3 position{0.0f};
    };
    std::vector<ShownText> Texts() {
        // The result is a snapshot: text, icon state and position are copied now, and later frames
        // do not change them.
        std::vector<ShownText> texts;
        for (platform::GameObject* obj : Shown(_texts)) {
            const FloatingText* floating = obj->GetComponent<FloatingText>();
            texts.push_back({floating->textObj->text, floating->image->gameObject().activeSelf(),
                             obj->transform().Position()});
        }
        return texts;
    }
    std::vector<platform::GameObject*> Coins() { return Shown(_coins); }
    std::vector<platform::GameObject*> SpawnEffects() { return Shown(_spawnEffects); }

    // Declared ahead of the engine, so it is constructed before the scene is built and outlives
    // the engine's shutdown.
    platform::LogCapture log;

private:
    void AddUpgrade(UpgradeType type, float value) {
        UpgradeSO upgrade;
        upgrade.upgradeName = std::string(ToString(type));
        upgrade.upgradeType = type;
        // One arithmetic pair whose last list holds a single zero, so the value does not grow with
        // the upgrade's level.
        upgrade.upgradeValuePairs.push_back(
            {UpgradeValueType::UpgradeValue, BalanceCalculationType::Arithmetic, value, {0.0f}});
        _catalogue->upgrades.push_back(upgrade);
    }

    // A pool template that remembers every object it makes.
    std::shared_ptr<const platform::ObjectTemplate> Recorded(
        std::string name, std::vector<platform::Ref<platform::GameObject>>& made,
        void (*fill)(platform::GameObject&)) {
        // The list is captured by reference and grows whenever the template builds an object, so
        // it has to outlive the engine. A null fill leaves the object bare.
        return std::make_shared<const platform::ObjectTemplate>(
            std::move(name), [&made, fill](platform::GameObject& root) {
                if (fill) fill(root);
                made.emplace_back(&root);
            });
    }

    // Texts() dereferences textObj and image without a check, so both have to be linked here.
    static void FillText(platform::GameObject& root) {
        platform::Scene& scene = root.scene();
        root.AddComponent<platform::UiCanvas>().SetMode(platform::UiCanvasMode::World);
        auto& floating = root.AddComponent<FloatingText>();
        platform::GameObject& group = scene.CreateObject("Group", &root);
        floating.canvasGroup = group.AddComponent<platform::UiCanvasGroup>();
        floating.textObj = scene.CreateObject("Text", &group).AddComponent<platform::UiText>();
        floating.image = scene.CreateObject("Icon", &group).AddComponent<platform::UiImage>();
    }
    static void FillCoin(platform::GameObject& root) {
        root.AddComponent<FloaterScript>();
        root.AddComponent<GoldCoin>();
    }

    // GameManager comes first because its coreValues are filled before the UpgradesManager is
    // added, and the hero is made before the spawner.
    void Build(platform::Scene& scene) {
        GameManager& gameManager =
            scene.CreateObject("GameManager").AddComponent<GameManager>(_balance);
        CoreValues& core = *gameManager.coreValues;
        core.currencyEntities = {CurrencyEntity(CurrencyType::Exp),
                                 CurrencyEntity(CurrencyType::Gold)};
        // Holds one entity per catalogue upgrade and is copied into both the permanent and the
        // level data, so an upgrade added in the constructor shows up in both.
        UpgradesData levelsOfUpgrades;
        for (const UpgradeSO& upgrade : _catalogue->upgrades) {
            levelsOfUpgrades.upgradeEntities.emplace_back(upgrade.upgradeType);
        }
        core.permanentUpgradesData = levelsOfUpgrades;
        core.levelUpgradesData = levelsOfUpgrades;
        scene.CreateObject("UpgradesManager").AddComponent<UpgradesManager>(_catalogue);

        // Each pool records into its own list, which Texts, SpawnEffects and Coins read back.
        std::vector<Pool> pools{
            {ObjectType::FloatingText, Recorded("FloatingText", _texts, &FillText), 8},
            {ObjectType::MonsterSpawnEffect, Recorded("SpawnEffect", _spawnEffects, nullptr), 4},
            {ObjectType::MonsterGold, Recorded("Coin", _coins, &FillCoin), 4}};
        scene.CreateObject("ObjectPooler").AddComponent<ObjectPooler>(std::move(pools));
        auto& effectsManager = scene.CreateObject("EffectsManager").AddComponent<EffectsManager>();
        effectsManager.expSprite = "exp";

        LevelsController& levelsController =
            scene.CreateObject("LevelsController").AddComponent<LevelsController>();
        levelsController.currLevel = 1;
        levelsController.currLevelEnemiesHp = kLevelHp;
        levelsController.currLevelEnemiesDamage = kLevelDamage;
        // The level never runs out on its own here.
        levelsController.levelTimer = 1.0e9f;

        platform::GameObject& heroObject = scene.CreateObject("Zuva");
        heroObject.AddComponent<platform::SphereCollider>(0.5f, Vec3{0.0f, 0.5f, 0.0f});
        _hero = &heroObject.AddComponent<ZuvaController>();
        _hero->unitType = UnitType::Zuva;
        // Large enough that ordinary hits do not kill him: at kLevelDamage, 2 a hit, it would take
        // 500,000. Whole numbers of this size are still exact in a float, so a test can compare
        // the loss exactly.
        _hero->initialHp = 1.0e6f;
        _hero->hp = 1.0e6f;
        _hero->isAlive = true;
        levelsController.zuvaController = _hero;

        MonsterSpawner& monsterSpawner =
            scene.CreateObject("MonsterSpawner").AddComponent<MonsterSpawner>();
        monsterSpawner.monstersHolder = &scene.CreateObject("Monsters");
    }

    std::shared_ptr<GameProperties> _balance;
    std::shared_ptr<UpgradeCatalogue> _catalogue;
    std::vector<platform::Ref<platform::GameObject>> _texts;
    std::vector<platform::Ref<platform::GameObject>> _spawnEffects;
    std::vector<platform::Ref<platform::GameObject>> _coins;
    // Belongs to the scene: null until Build has run, and not to be used once the engine is gone.
    ZuvaController* _hero = nullptr;
    // The engine stands after the data it refers to and before the driver, so destruction by
    // member order also runs driver, engine, lists.
    std::unique_ptr<platform::Engine> _engine;
    std::unique_ptr<platform::HeadlessDriver> _driver;
};

}  // namespace monster_test
