#pragma once
// The hero on his vehicle, built by hand into a real game scene (over a
// temporary data folder) with a small upgrade catalogue whose numbers the
// tests choose: pools for bolts and effects, an effects container, a camera
// rig, a horse, and stand-in enemies placed where a test wants them.
//
// Layout (world, before anything moves): the vehicle at the origin facing
// +z; the hero on it at the origin; his hand 1.5 up; enemies' chests 1.5 up,
// so a bolt flies level. Frames last 1/32 s, exact in binary.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "effects/object_type.h"
#include "game/game_properties.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "progression/upgrade_type.h"
#include "support/game_fixture.h"
#include "unit_scene.h"
#include "units/props/range_fighting_props.h"
#include "units/props/zuva_props_so.h"

namespace platform {
class Animator;
class CameraRig;
class GameObject;
class SphereCollider;
class SpriteRenderer;
}  // namespace platform

class CameraController;
class Horse;
class ProjectileScript;
class RangeUnitFighting;
class UnitAttackingTrigger;
class ZuvaController;
class ZuvaVehicleBody;
class ZuvaVehicleController;

namespace hero_test {

inline constexpr double kFrame = 1.0 / 32.0;
inline constexpr float kChestHeight = 1.5f;

// One catalogue entry: value at level t is value + step × (t − 1); the run
// cost at run level t is cost + (t − 1).
struct UpgradeRow {
    UpgradeType type = UpgradeType::Damage;
    float value = 0.0f;
    float step = 0.0f;
    float cost = 0.0f;
};

class HeroScene : public ::testing::Test {
protected:
    HeroScene();
    ~HeroScene() override;

    // Builds the game scene and the hero's rig; withBoltPool false leaves
    // the ZuvaBolt pool out. Change rows, balance and the props first.
    void Start(bool withBoltPool = true);
    // The run as set up at its start: run levels at 1, hero set up.
    void StartRun();
    // A level running on its own: isLevel, a timer that does not run out in
    // a test, and no monsters to release.
    void BeginLevel();
    void Step(int frames = 1) { fixture.StepFrames(frames); }
    static double Now();

    // An enemy alive at full health whose chest is 1.5 above position; with
    // a body, a solid sphere around the chest that bolts can touch.
    units_test::TestUnit& MakeEnemy(const char* name, platform::Vec3 position, bool withBody = true,
                                    float hp = 1000.0f);
    void SetLevel(UpgradeType type, bool permanent, int level);
    float RunValue(UpgradeType type) const;
    std::size_t FreeCount(ObjectType type) const;
    // The first object of the kind that is in use (active), or nullptr.
    platform::GameObject* InUse(ObjectType type) const;

    ZuvaController& hero() const { return *_hero; }
    RangeUnitFighting& fighting() const { return *_fighting; }
    ZuvaVehicleController& vehicle() const { return *_vehicle; }
    platform::Animator& heroAnimator() const { return *_heroAnimator; }
    platform::Animator& vehicleAnimator() const { return *_vehicleAnimator; }
    UnitAttackingTrigger& attackTrigger() const { return *_trigger; }
    platform::SphereCollider& triggerSphere() const { return *_triggerSphere; }
    platform::SpriteRenderer& rangeCircle() const { return *_circle; }
    platform::CameraRig& cameraRig() const { return *_rig; }
    Horse& horse() const { return *_horse; }
    platform::Animator& horseAnimator() const { return *_horseAnimator; }
    ZuvaVehicleBody& vehicleBody() const { return *_body; }
    platform::GameObject& hand() const { return *_hand; }
    platform::GameObject& effectsHolder() const { return *_effectsHolder; }
    platform::GameObject& wheel() const { return *_wheel; }

    std::vector<UpgradeRow> rows;
    std::shared_ptr<GameProperties> balance;
    std::shared_ptr<ZuvaPropsSO> heroProps;
    std::shared_ptr<RangeFightingProps> rangeProps;
    std::shared_ptr<UnitPropsSO> enemyProps;
    GameFixture fixture;

private:
    void BuildRig(bool withBoltPool);

    platform::Ref<ZuvaController> _hero;
    platform::Ref<RangeUnitFighting> _fighting;
    platform::Ref<ZuvaVehicleController> _vehicle;
    platform::Ref<platform::Animator> _heroAnimator;
    platform::Ref<platform::Animator> _vehicleAnimator;
    platform::Ref<UnitAttackingTrigger> _trigger;
    platform::Ref<platform::SphereCollider> _triggerSphere;
    platform::Ref<platform::SpriteRenderer> _circle;
    platform::Ref<platform::CameraRig> _rig;
    platform::Ref<Horse> _horse;
    platform::Ref<platform::Animator> _horseAnimator;
    platform::Ref<ZuvaVehicleBody> _body;
    platform::Ref<platform::GameObject> _hand;
    platform::Ref<platform::GameObject> _effectsHolder;
    platform::Ref<platform::GameObject> _wheel;
};

}  // namespace hero_test
