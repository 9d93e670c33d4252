/*
 * Sets up the scene in which the hero tests run: an upgrade catalogue, object pools, a camera rig,
 * the hero on his vehicle, and a horse. The constructor only fills in numbers, so a test can
 * change them before Start passes them to the game's assets, starts the game and builds the rig.
 * StartRun, BeginLevel and the helpers work on what Start made, so they have to come after it. The
 * scene owns the objects, and the fixture keeps references to the ones that tests read. Levels are
 * written straight into the game's data, and the hero picks them up when he is set up.
 */
#include "hero_scene.h"

#include "effects/camera_controller.h"
#include "effects/effects_manager.h"
#include "effects/object_pooler.h"
#include "game/levels_controller.h"
#include "game/monster_spawner.h"
#include "platform/animation/animator.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_rig.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render_state/sprite_renderer.h"
#include "platform/time/time.h"
#include "progression/upgrades_manager.h"
#include "units/character_animation_controller.h"
#include "units/horse.h"
#include "units/projectile_script.h"
#include "units/range_unit_fighting.h"
#include "units/unit_attacking_trigger.h"
#include "units/zuva_controller.h"
#include "units/zuva_vehicle_body.h"
#include "units/zuva_vehicle_controller.h"

namespace hero_test {
namespace {

using platform::Vec3;

// Gives each row a permanent cost, a run cost and a value, all arithmetic. For the row Damage, 10,
// 2, 5 the value at level 3 is 10 + 2 × 2 = 14 and the run cost at run level 2 is 5 + 1 = 6.
std::shared_ptr<const UpgradeCatalogue> Catalogue(const std::vector<UpgradeRow>& rows) {
    auto catalogue = std::make_shared<UpgradeCatalogue>();
    for (const UpgradeRow& row : rows) {
        UpgradeSO upgrade;
        upgrade.upgradeName = std::string(ToString(row.type));
        upgrade.maxLevel = 10;
        upgrade.valueFormat = "{0}";
        upgrade.upgradeType = row.type;
        // The permanent cost does not come from the row: it is 100 at level 1 and rises by 50 a
        // level, so 200 at level 3 for any type.
        upgrade.upgradeValuePairs = {
            {UpgradeValueType::UpgradeCostPermanent,
             BalanceCalculationType::Arithmetic,
             100.0f,
             {50.0f}},
            {UpgradeValueType::UpgradeCost, BalanceCalculationType::Arithmetic, row.cost, {1.0f}},
            {UpgradeValueType::UpgradeValue,
             BalanceCalculationType::Arithmetic,
             row.value,
             {row.step}}};
        catalogue->upgrades.push_back(upgrade);
    }
    catalogue->chapters = {{"bg", "icon", "row", UpgradeChapterType::Combat},
                           {"bg", "icon", "row", UpgradeChapterType::Defense}};
    return catalogue;
}

// The build callback adds nothing, so the pooled object is bare and can be told apart only by its
// name and its pool.
std::shared_ptr<const platform::ObjectTemplate> EmptyTemplate(const char* name) {
    return std::make_shared<const platform::ObjectTemplate>(name, [](platform::GameObject&) {});
}

std::shared_ptr<const platform::ObjectTemplate> BoltTemplate() {
    return std::make_shared<const platform::ObjectTemplate>(
        "ZuvaBolt", [](platform::GameObject& root) {
            // Grown to scale 0.4, the bolt's sphere is 0.4 across in the world.
            root.AddComponent<platform::SphereCollider>(1.0f).SetIsTrigger(true);
            // This effect kind has a pool in BuildRig even when the bolt pool is left out.
            root.AddComponent<ProjectileScript>().hitEffectType = ObjectType::BolHitEffect;
        });
}

}  // namespace

// The game properties are copied, so a test that changes balance leaves the loaded assets as they
// were for the tests after it.
HeroScene::HeroScene()
    : rows{{UpgradeType::Damage, 10.0f, 2.0f, 5.0f},
           {UpgradeType::AttackSpeed, 2.0f, 0.0f, 5.0f},
           {UpgradeType::AttackRange, 6.0f, 2.0f, 5.0f},
           {UpgradeType::AttackDamagePerRange, 0.0f, 0.0f, 5.0f},
           {UpgradeType::Health, 100.0f, 10.0f, 5.0f},
           {UpgradeType::HealthRegeneration, 2.0f, 0.5f, 5.0f}},
      balance(std::make_shared<GameProperties>(*RealAssets().gameProperties)),
      heroProps(std::make_shared<ZuvaPropsSO>()),
      rangeProps(std::make_shared<RangeFightingProps>()),
      enemyProps(units_test::Props()) {
    rangeProps->baseSingleAttackAnimLength = 1.0f;
    rangeProps->projectileThrowDelay = 0.5f;
    rangeProps->projectileSpeed = 20.0f;
    rangeProps->projectileType = ObjectType::ZuvaBolt;
    // The pointer is shared, not the contents copied, so a test that changes rangeProps before
    // Start changes what the hero fights with.
    heroProps->fightingProps = rangeProps;
    heroProps->attackType = AttackType::Range;
    heroProps->canRegenerateHp = true;
    // Far beyond the starting attack range of 6, so an enemy placed near the hero stays well
    // inside it.
    heroProps->stopAttackingRange = 100.0f;
    heroProps->chestHeightOffset = kChestHeight;
    heroProps->projectileLookAtSmoothness = 10.0f;
    enemyProps->chestHeightOffset = kChestHeight;
    balance->attackRangeChangeSmoothness = 4.0f;
    balance->cameraOrthoSizeModifier = 2.0f;
    balance->zuvaVehicleMovingSpeed = 3.0f;
    balance->unitLookAtSmoothness = 10.0f;
}

// The time scale is static and outlives the scene, so a test that changed it would otherwise slow
// or speed up the next one.
HeroScene::~HeroScene() { platform::Time::SetTimeScale(1.0f); }

// The catalogue and balance go into the assets before the fixture starts the game with them. The
// driver needs the engine, and BuildRig needs the scene and the game's controllers, so both follow
// fixture.Start().
void HeroScene::Start(bool withBoltPool) {
    fixture.context.assets.upgradeCatalogue = Catalogue(rows);
    fixture.context.assets.gameProperties = balance;
    fixture.Start();
    fixture.driver = std::make_unique<platform::HeadlessDriver>(*fixture.engine, kFrame);
    UpgradesData run;
    // SetLevel dereferences the entry it looks up, so a type in rows needs its run entry before
    // StartRun can set it to 1.
    for (const UpgradeRow& row : rows) run.upgradeEntities.emplace_back(row.type);
    fixture.core().levelUpgradesData = run;
    BuildRig(withBoltPool);
    // One frame, so the frame time the hero's first steps read is a real one.
    Step();
}

// The levels come first because the hero's numbers are worked out from them in SetupParameters.
// The permanent and run levels combine as permanent + run − 1, so permanent 3 with run 1 counts as
// level 3.
void HeroScene::StartRun() {
    for (const UpgradeRow& row : rows) SetLevel(row.type, false, 1);
    hero().SetupParameters();
}

// Sets the level state directly instead of calling the game's StartLevel, which would put the run
// levels a test has chosen back to their start.
void HeroScene::BeginLevel() {
    fixture.game().isLevel = true;
    LevelsController::instance->levelTimer = 1.0e6f;
    if (MonsterSpawner::instance) MonsterSpawner::instance->toSpawnMonstersTypesOnCurrLevel.clear();
}

double HeroScene::Now() { return platform::Time::time(); }

// Objects are made parent first: the vehicle, then its wheels, body and hero, then the hero's
// hand, range and circle. Moving the vehicle therefore carries the hero and everything on him.
void HeroScene::BuildRig(bool withBoltPool) {
    platform::Scene& scene = fixture.engine->scene();
    // The build object lives until the function returns, so the components are added and linked
    // within one build.
    platform::Scene::Build build(scene);

    // Tests count on these sizes: with two ZuvaLevelUp objects, one run purchase leaves a
    // FreeCount of 1.
    std::vector<Pool> pools = {
        {ObjectType::BolHitEffect, EmptyTemplate("BolHitEffect"), 4},
        {ObjectType::ZuvaLevelUp, EmptyTemplate("ZuvaLevelUp"), 2},
        {ObjectType::ZuvaFallDownDirtEffect, EmptyTemplate("ZuvaFallDownDirtEffect"), 2}};
    if (withBoltPool) pools.push_back({ObjectType::ZuvaBolt, BoltTemplate(), 4});
    scene.CreateObject("Pools").AddComponent<ObjectPooler>(pools);
    auto& effects = scene.CreateObject("EffectsManager").AddComponent<EffectsManager>();
    _effectsHolder = &scene.CreateObject("Effects");
    effects.effectsHolder = _effectsHolder;

    platform::GameObject& rig = scene.CreateObject("CameraRig");
    rig.AddComponent<platform::Camera>();
    _rig = &rig.AddComponent<platform::CameraRig>();
    auto& camera = rig.AddComponent<CameraController>();

    platform::GameObject& vehicleObject = scene.CreateObject("Vehicle");
    _vehicleAnimator =
        &vehicleObject.AddComponent<platform::Animator>(RealAssets().vehicleAnimator);
    _vehicle = &vehicleObject.AddComponent<ZuvaVehicleController>();
    _vehicle->wheelRadius = 0.5f;
    _wheel = &scene.CreateObject("Wheel", &vehicleObject);
    // With a wheel radius of 0.5, a centre 0.5 up puts the bottom of the wheel on the ground at y
    // = 0.
    _wheel->transform().SetLocalPosition(Vec3{1.0f, 0.5f, 1.0f});
    _vehicle->wheels = {_wheel, &scene.CreateObject("OtherWheel", &vehicleObject)};
    platform::GameObject& bodyObject = scene.CreateObject("Body", &vehicleObject);
    // The vehicle faces +z, so the body sits behind the hero, who stands at the vehicle's origin.
    bodyObject.transform().SetLocalPosition(Vec3{0.0f, 0.5f, -2.0f});
    bodyObject.AddComponent<platform::BoxCollider>(Vec3{2.0f, 1.0f, 2.0f});
    _body = &bodyObject.AddComponent<ZuvaVehicleBody>();

    platform::GameObject& heroObject = scene.CreateObject("Hero", &vehicleObject);
    _heroAnimator =
        &heroObject.AddComponent<platform::Animator>(units_test::TestAnimatorController());
    auto& animation = heroObject.AddComponent<CharacterAnimationController>();
    animation.animator = _heroAnimator;
    animation.movingAnimationData = {{AnimationType::Attack, "Attack", 0},
                                     {AnimationType::Idle, "Idle", 0},
                                     {AnimationType::Die, "Die", 0}};
    _fighting = &heroObject.AddComponent<RangeUnitFighting>();
    _hero = &heroObject.AddComponent<ZuvaController>();
    _hero->unitType = UnitType::Zuva;
    _hero->unitProps = heroProps;
    heroObject.AddComponent<platform::SphereCollider>(0.5f, Vec3{0.0f, 1.0f, 0.0f});
    _hand = &scene.CreateObject("Hand", &heroObject);
    _hand->transform().SetLocalPosition(Vec3{0.0f, kChestHeight, 0.0f});
    _fighting->weaponHolder = _hand;

    platform::GameObject& rangeObject = scene.CreateObject("AttackRange", &heroObject);
    _triggerSphere = &rangeObject.AddComponent<platform::SphereCollider>(1.0f);
    _triggerSphere->SetIsTrigger(true);
    _trigger = &rangeObject.AddComponent<UnitAttackingTrigger>();
    _trigger->abstractUnit = _hero;
    platform::GameObject& circleObject = scene.CreateObject("RangeCircle", &heroObject);
    _circle = &circleObject.AddComponent<platform::SpriteRenderer>();

    // The links run both ways between the hero and the parts around him, so they are made once
    // both ends exist.
    _hero->zuvaVehicleController = _vehicle;
    _hero->unitAttackingTrigger = _trigger;
    _hero->attackRangeCircle = _circle;
    _body->zuvaController = _hero;

    platform::GameObject& horseObject = scene.CreateObject("Horse");
    _horseAnimator = &horseObject.AddComponent<platform::Animator>(RealAssets().horseAnimator);
    _horse = &horseObject.AddComponent<Horse>();

    // LevelsController must exist by now, which is why the fixture starts before the rig is built.
    LevelsController::instance->zuvaController = _hero;
    LevelsController::instance->cameraController = &camera;
}

// Health and props are filled in before SetupParameters, which brings the unit to life from them.
// Setting initialHp afterwards would leave hp at the old value.
units_test::TestUnit& HeroScene::MakeEnemy(const char* name, Vec3 position, bool withBody,
                                           float hp) {
    platform::Scene& scene = fixture.engine->scene();
    platform::Scene::Build build(scene);
    platform::GameObject& object = scene.CreateObject(name);
    object.transform().SetPosition(position);
    auto& unit = object.AddComponent<units_test::TestUnit>();
    unit.unitType = UnitType::Monster;
    unit.unitProps = enemyProps;
    unit.initialHp = hp;
    unit.SetupParameters();
    if (withBody)
        object.AddComponent<platform::SphereCollider>(0.5f, Vec3{0.0f, kChestHeight, 0.0f});
    return unit;
}

// Writes the level alone: nothing is paid and the hero is not told, so he keeps his old numbers
// until he is set up again. The type needs an entry in the chosen data, and run levels exist only
// after Start.
void HeroScene::SetLevel(UpgradeType type, bool permanent, int level) {
    CoreValues& core = fixture.core();
    UpgradesData& levels = permanent ? core.permanentUpgradesData : *core.levelUpgradesData;
    UpgradesManager::GetUpgradeEntity(type, levels)->upgradeLevel = level;
}

float HeroScene::RunValue(UpgradeType type) const {
    return UpgradesManager::instance->GetUpgradeValue(type, UpgradeValueType::UpgradeValue, false,
                                                      0);
}

// Counts the objects still waiting in the pool. A kind without a pool gives 0, the same as a pool
// whose objects are all taken.
std::size_t HeroScene::FreeCount(ObjectType type) const {
    const auto found = ObjectPooler::instance->poolDictionary.find(type);
    return found == ObjectPooler::instance->poolDictionary.end() ? 0 : found->second.size();
}

// Returns nullptr both when the kind has no container and when nothing under it is active. An
// object moved to another parent is not found here, such as the level-up effect, which rides under
// the vehicle.
platform::GameObject* HeroScene::InUse(ObjectType type) const {
    const auto found = ObjectPooler::instance->poolContainersDictionary.find(type);
    const platform::GameObject* container =
        found == ObjectPooler::instance->poolContainersDictionary.end() ? nullptr
                                                                        : found->second.Get();
    if (!container) return nullptr;
    // A taken object stays under its container unless its user moves it.
    for (platform::Transform* child : container->transform().children()) {
        // Objects waiting in the pool are inactive under the same container, so the active flag is
        // what tells them from those in use.
        if (child->gameObject().activeSelf()) return &child->gameObject();
    }
    return nullptr;
}

}  // namespace hero_test
