/*
 * Checks that a trigger sphere around a unit starts a fight when another unit's body enters it,
 * and at no other time. The tests place two units out of reach, step the scene so that this state
 * is settled, then move the second unit and step again, because overlaps are noticed only during a
 * step. Results are read from the call counters of the test units.
 */
#include <gtest/gtest.h>

#include "platform/physics/sphere_collider.h"
#include "unit_scene.h"
#include "units/unit_attacking_trigger.h"

namespace units_test {
namespace {

using platform::SphereCollider;
using platform::Vec3;

// A unit at the origin with a body and an attack sphere of radius 2 on its
// own child object, and a second unit with a body far away.
class AttackingTrigger : public UnitScene {
protected:
    void Build(UnitType ownType, UnitType otherType) {
        own = &MakeUnit("own", ownType, Vec3{0.0f}, Props());
        own->gameObject().AddComponent<SphereCollider>(0.5f);
        platform::GameObject& range = scene().CreateObject("AttackRange", &own->gameObject());
        // Starts at radius 1, so the 2 expected later can only come from SetupTriggerRadius.
        range.AddComponent<SphereCollider>(1.0f).SetIsTrigger(true);
        trigger = &range.AddComponent<UnitAttackingTrigger>();
        trigger->abstractUnit = own;
        trigger->SetupTriggerRadius(2.0f);

        // Contact needs the centres closer than 2 + 0.5 = 2.5, so 10 is well out of reach.
        other = &MakeUnit("other", otherType, Vec3{10.0f, 0.0f, 0.0f}, Props());
        other->gameObject().AddComponent<SphereCollider>(0.5f);
    }
    void MoveOther(Vec3 position) { other->transform().SetPosition(position); }

    TestUnit* own = nullptr;
    TestUnit* other = nullptr;
    UnitAttackingTrigger* trigger = nullptr;
};

TEST_F(AttackingTrigger, AnEnemyEnteringStartsOneFightAndStayingStartsNoMore) {
    Build(UnitType::Monster, UnitType::Zuva);
    Step();
    EXPECT_EQ(own->beginFightCalls, 0) << "the unit's own body inside its range is ignored";

    // At 2.2 the centre is still outside the sphere, but the body reaches in by 0.3; contact of
    // the surfaces is enough.
    MoveOther(Vec3{2.2f, 0.0f, 0.0f});
    Step();
    ASSERT_EQ(own->beginFightCalls, 1);
    EXPECT_EQ(own->lastFightRequest, static_cast<AbstractUnit*>(other));

    Step(10);
    EXPECT_EQ(own->beginFightCalls, 1);
    EXPECT_EQ(other->beginFightCalls, 0) << "the other unit has no range of its own";
}

TEST_F(AttackingTrigger, UnitsOfTheSameTypeNeverFight) {
    Build(UnitType::Monster, UnitType::Monster);
    Step();
    // Deep inside the range, so the equal types alone must prevent the fight.
    MoveOther(Vec3{1.0f, 0.0f, 0.0f});
    Step(3);
    EXPECT_EQ(own->beginFightCalls, 0);
}

TEST_F(AttackingTrigger, LeavingAndEnteringAgainCountsAgain) {
    Build(UnitType::Zuva, UnitType::Monster);
    Step();
    MoveOther(Vec3{1.0f, 0.0f, 0.0f});
    Step();
    MoveOther(Vec3{10.0f, 0.0f, 0.0f});
    Step();
    EXPECT_EQ(own->beginFightCalls, 1) << "leaving starts nothing";
    MoveOther(Vec3{0.0f, 0.0f, 1.5f});
    Step();
    EXPECT_EQ(own->beginFightCalls, 2);
}

TEST_F(AttackingTrigger, AColliderWithoutAnAttackableIsIgnored) {
    Build(UnitType::Zuva, UnitType::Monster);
    Step();
    // The rock overlaps the range like a unit's body would, but carries only a collider.
    scene().CreateObject("rock").AddComponent<SphereCollider>(0.5f).transform().SetPosition(
        Vec3{1.0f, 0.0f, 0.0f});
    Step(2);
    EXPECT_EQ(own->beginFightCalls, 0);
}

TEST_F(AttackingTrigger, SwitchedOffRangeStartsNoFight) {
    Build(UnitType::Zuva, UnitType::Monster);
    Step();
    // Only the child with the range goes inactive; the unit itself stays active.
    trigger->gameObject().SetActive(false);
    MoveOther(Vec3{1.0f, 0.0f, 0.0f});
    Step(2);
    EXPECT_EQ(own->beginFightCalls, 0);
}

TEST_F(AttackingTrigger, SetupTriggerRadiusSetsTheSphere) {
    Build(UnitType::Zuva, UnitType::Monster);
    EXPECT_EQ(trigger->sphereCollider->radius(), 2.0f);
}

}  // namespace
}  // namespace units_test
