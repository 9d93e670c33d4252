/*
 * Provides the shared ground for the unit tests: an engine driven by fixed frames, a GameManager
 * with test balance values, and units that record what happens to them. TestUnit and
 * RecordingFighting write calls down for a test to read, while MakeUnit() assembles a unit with
 * animation but without a fighting component, which a test adds separately.
 */
#include "unit_scene.h"

#include "platform/animation/animator_controller_loader.h"
#include "platform/core/scene.h"
#include "platform/time/time.h"
#include "units/character_animation_controller.h"

namespace units_test {

void TestUnit::BeginFight(IAttackable& iAttackable) {
    ++beginFightCalls;
    AbstractUnit* target = iAttackable.GetAbstractUnit();
    // Count and target are noted before the checks, so a test also sees requests that are refused,
    // including a null target.
    lastFightRequest = target;
    // The null checks come before the calls they guard. A unit already fighting keeps its target.
    if (!target || !target->IsAlive() || !IsAlive() || !fighting || fighting->isFighting) return;
    fighting->SetupFightTarget(iAttackable);
}

void TestUnit::OnDeath() {
    journal.push_back(std::string("OnDeath hp=") + std::to_string(static_cast<int>(hp)) +
                      (isAlive ? " alive" : " dead"));
}

// Notes the time and speed modifier and deals no damage, so a test decides itself when a hit
// lands.
void RecordingFighting::MakeAttack(float attackSpeedModifier) {
    attacks.push_back({platform::Time::time(), attackSpeedModifier});
}

std::shared_ptr<const platform::AnimatorControllerData> TestAnimatorController() {
    // One looping state and no transitions: fired triggers stay set, so a
    // test can read what was asked for.
    static const auto controller = platform::ReadAnimatorController(platform::JsonValue::parse(R"({
      "parameters": [
        {"name": "Attack", "type": "trigger"}, {"name": "AttackType", "type": "int", "default": 99},
        {"name": "Idle", "type": "trigger"}, {"name": "IdleType", "type": "int", "default": 99},
        {"name": "Run", "type": "trigger"}, {"name": "RunType", "type": "int", "default": 99},
        {"name": "Hit", "type": "trigger"}, {"name": "Die", "type": "trigger"},
        {"name": "AttackSpeedModifier", "type": "float"}, {"name": "MovingModifier", "type": "float"}],
      "states": [{"name": "Idle", "clip": "idle", "length": 1, "loop": true}],
      "defaultState": "Idle"
    })"),
                                                                    "test_unit.json");
    return controller;
}

// Returned as non-const so that a test can adjust the values before handing them to MakeUnit().
std::shared_ptr<UnitPropsSO> Props() {
    auto props = std::make_shared<UnitPropsSO>();
    props->stopAttackingRange = 100.0f;
    return props;
}

UnitScene::UnitScene(double frameSeconds) : _balance(std::make_shared<GameProperties>()) {
    // The driver refers to the engine, so the engine comes first. The GameManager is added here,
    // ahead of the units a test makes.
    _engine = std::make_unique<platform::Engine>();
    _driver = std::make_unique<platform::HeadlessDriver>(*_engine, frameSeconds);
    scene().CreateObject("GameManager").AddComponent<GameManager>(_balance);
}

UnitScene::~UnitScene() {
    // Reverse order of construction: the driver goes while the engine it refers to still exists.
    _driver.reset();
    _engine.reset();
    platform::Time::SetTimeScale(1.0f);
}

TestUnit& UnitScene::MakeUnit(const std::string& name, UnitType type, platform::Vec3 position,
                              std::shared_ptr<const UnitPropsSO> props, float hp) {
    platform::GameObject& object = scene().CreateObject(name);
    object.transform().SetPosition(position);
    auto& animator = object.AddComponent<platform::Animator>(TestAnimatorController());
    auto& animation = object.AddComponent<CharacterAnimationController>();
    animation.animator = &animator;
    animation.movingAnimationData = {{AnimationType::Attack, "Attack", 0},
                                     {AnimationType::Idle, "Idle", 0}};
    TestUnit& unit = object.AddComponent<TestUnit>();
    unit.unitType = type;
    unit.unitProps = std::move(props);
    unit.characterAnimatorController = &animation;
    unit.initialHp = hp;
    // Comes last, once type, properties and starting health are in place.
    unit.SetupParameters();
    return unit;
}

platform::Animator& UnitScene::AnimatorOf(TestUnit& unit) {
    // Needs a unit whose animation controller and animator are set, as MakeUnit() does.
    return *unit.characterAnimatorController->animator;
}

}  // namespace units_test
