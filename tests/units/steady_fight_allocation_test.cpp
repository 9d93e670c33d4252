// Counts heap allocations through this test binary's global operator new, to
// check that a steady fight frame allocates nothing once it has warmed up.

#include <gtest/gtest.h>

#include "common/alloc_counter.h"
#include "platform/core/scene.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/sphere_collider.h"
#include "platform/ui/ui_image.h"
#include "ui/hp_bar_script.h"
#include "unit_scene.h"
#include "units/character_animation_controller.h"
#include "units/melee_unit_fighting.h"
#include "units/props/melee_fighting_props.h"
#include "units/unit_attacking_trigger.h"
#include "units/unit_moving_controller.h"
#include "units/unit_ui_controller.h"

namespace units_test {
namespace {

using platform::Vec3;

// Builds fully equipped fighters so that the measured frames run animation, physics, overhead
// bars, regeneration and walking together, not just the exchange of blows.
class SteadyFight : public UnitScene {
protected:
    std::shared_ptr<UnitPropsSO> FighterProps() {
        auto props = Props();
        auto melee = std::make_shared<MeleeFightingProps>();
        melee->baseSingleAttackAnimLength = 1.0f;
        melee->impactPointInAnimation = 0.4f;
        props->fightingProps = melee;
        // The optional features are switched on so that their code paths are part of the
        // measurement too.
        props->hasDamageEffect = true;
        props->hasCriticalAttack = true;
        props->criticalAttackModifier = 1.5f;
        props->canRegenerateHp = true;
        props->movingSpeed = 1.0f;
        props->movingAcceleration = 1.0f;
        props->facingTargetSmoothness = 5.0f;
        return props;
    }

    // A fighter with every part a unit template carries: animation, glowing
    // mesh, overhead bar, attack range, body and walking.
    TestUnit& Fighter(const char* name, UnitType type, Vec3 position) {
        // Holds back activation until this function returns, so the unit wakes up with its
        // children and references already in place.
        platform::Scene::Build build(scene());
        // At 2 damage a hit, 100000 health outlasts the 17 simulated seconds by a wide margin, so
        // no death ends the fight early.
        TestUnit& unit = MakeUnit(name, type, position, FighterProps(), 1.0e5f);
        unit.attackSpeed = 3.0f;
        unit.damage = 2.0f;
        unit.hpRegeneratingSpeed = 0.5f;
        auto& fighting = AddFighting<MeleeUnitFighting>(unit);
        // The listener keeps a plain pointer, which holds because the controller sits on the same
        // object as the fighting component that raises the event.
        CharacterAnimationController* animation = unit.characterAnimatorController.Get();
        fighting.beginSingleAttack.Add(
            [animation] { animation->ChangeAnimation(AnimationType::Attack); });
        unit.gameObject().AddComponent<platform::SphereCollider>(0.5f);
        unit.gameObject().AddComponent<platform::CharacterMover>();
        unit.gameObject().AddComponent<UnitMovingController>();

        auto& mesh =
            scene().CreateObject("Mesh", &unit.gameObject()).AddComponent<platform::MeshRenderer>();
        unit.meshRenderers.push_back(&mesh);

        platform::GameObject& ui = scene().CreateObject("Overhead", &unit.gameObject());
        auto& bar = ui.AddComponent<HpBarScript>();
        bar.mainFill = &scene().CreateObject("Main", &ui).AddComponent<platform::UiImage>();
        bar.addFill = &scene().CreateObject("Back", &ui).AddComponent<platform::UiImage>();
        bar.fillChangingSpeed = 0.5f;
        bar.addFillDelay = 0.3f;
        auto& display = unit.gameObject().AddComponent<UnitUIController>();
        display.uiObj = &ui;
        display.hpBar = &bar;
        unit.unitUIController = &display;

        platform::GameObject& range = scene().CreateObject("AttackRange", &unit.gameObject());
        // This sphere is a trigger on a child object, separate from the solid body of radius 0.5
        // on the unit itself.
        range.AddComponent<platform::SphereCollider>(3.0f).SetIsTrigger(true);
        range.AddComponent<UnitAttackingTrigger>().abstractUnit = &unit;
        return unit;
    }
};

TEST_F(SteadyFight, AFightFrameAllocatesNothingOnceWarm) {
    balance().unitLookAtSmoothness = 3.0f;
    TestUnit& hero = Fighter("hero", UnitType::Zuva, Vec3{0.0f});
    // Twelve units is well outside the attack range of 3, so the fight has to begin by walking in,
    // not by starting in contact.
    TestUnit& monster = Fighter("monster", UnitType::Monster, Vec3{12.0f, 0.0f, 0.0f});
    // The monster walks in; both ranges start the fight on entry.
    auto* walk = monster.gameObject().GetComponent<UnitMovingController>();
    walk->StartRoutine(walk->GoToDestination(&hero.gameObject(), Vec3{0.0f}, false));
    // A far walker keeps a walk running during the measurement.
    TestUnit& walker = Fighter("walker", UnitType::Monster, Vec3{0.0f, 0.0f, 50.0f});
    // From z = 50 at a top speed of 1, the walker covers about 17 of its 4950 units during the
    // whole test and cannot arrive.
    platform::GameObject& far = scene().CreateObject("far");
    far.transform().SetPosition(Vec3{0.0f, 0.0f, 5000.0f});
    auto* farWalk = walker.gameObject().GetComponent<UnitMovingController>();
    farWalk->StartRoutine(farWalk->GoToDestination(&far, Vec3{0.0f}, true));

    // Twelve seconds at 32 frames each let the monster walk in at up to 1 unit per second and let
    // first-time allocations happen before counting.
    Step(32 * 12);
    // Without these checks a count of zero could simply mean that nobody was fighting or walking.
    ASSERT_TRUE(hero.fighting->isFighting);
    ASSERT_TRUE(monster.fighting->isFighting);
    ASSERT_FALSE(farWalk->isFullyStopped);

    const float heroHp = hero.hp;
    const std::uint64_t before = alloc_counter::AllocationCount();
    Step(32 * 5);
    // The second reading is taken before the expectations run, so whatever the test macros
    // allocate is not counted.
    const std::uint64_t allocations = alloc_counter::AllocationCount() - before;
    EXPECT_EQ(allocations, 0u);
    // Regeneration adds at most 0.5 a second, 2.5 over the five seconds, so lower health means
    // that hits kept landing.
    EXPECT_LT(hero.hp, heroHp) << "the fight went on while measured";
}

}  // namespace
}  // namespace units_test
