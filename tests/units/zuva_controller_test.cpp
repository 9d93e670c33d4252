/*
 * Drives the hero through a headless scene and reads back his set-up, his choice of targets, his
 * death and the smoothing of his attack range. Fight requests come in through BeginFight or
 * through an enemy entering the trigger sphere, are kept in the hero's targets list, and the
 * fighting controller holds the one being fought until AfterAttack or the target's destruction
 * ends the fight and the next is chosen. Tests on HeroTargets find the scene started and the run
 * set up; the rest must call Start before they touch the hero. Time passes only through Step, one
 * frame of 1/32 s each, so smoothing steps can be counted exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects/camera_controller.h"
#include "game/game_manager.h"
#include "hero_scene.h"
#include "platform/animation/animator.h"
#include "platform/camera/camera_rig.h"
#include "platform/core/game_object.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render_state/sprite_renderer.h"
#include "platform/ui/ui_text.h"
#include "ui/game_ui_controller.h"
#include "units/range_unit_fighting.h"
#include "units/unit_attacking_trigger.h"
#include "units/zuva_controller.h"

namespace hero_test {
namespace {

using platform::Vec3;
using units_test::TestUnit;

// --- set-up ---

struct SetupCase {
    const char* name;
    float health;
    float damage;
    // Unlike health and damage it has no expected twin, because the hero must take it over uncut.
    float regeneration;
    float expectedHp;
    float expectedDamage;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failure would print the raw bytes of the case.
void PrintTo(const SetupCase& c, std::ostream* out) { *out << c.name; }

// The parameter interface is added here and not to HeroScene, so that plain TEST_F tests can go on
// using HeroScene.
class HeroSetup : public HeroScene, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(HeroSetup, TakesWholeHealthAndDamageAndTheExactRegeneration) {
    const SetupCase& c = GetParam();
    // Only the rows for damage, health and regeneration are replaced. The attack range row keeps
    // the fixture's value, which is why the same range of 6 is expected in each case below.
    rows[0] = {UpgradeType::Damage, c.damage, 0.0f, 5.0f};
    rows[4] = {UpgradeType::Health, c.health, 0.0f, 5.0f};
    rows[5] = {UpgradeType::HealthRegeneration, c.regeneration, 0.0f, 5.0f};
    Start();
    // Both switched off, to see the set-up switch them on.
    attackTrigger().gameObject().SetActive(false);
    rangeCircle().gameObject().SetActive(false);

    StartRun();
    EXPECT_FLOAT_EQ(hero().initialHp, c.expectedHp);
    EXPECT_FLOAT_EQ(hero().hp, c.expectedHp);
    EXPECT_FLOAT_EQ(hero().damage, c.expectedDamage);
    EXPECT_FLOAT_EQ(hero().hpRegeneratingSpeed, c.regeneration);
    EXPECT_TRUE(hero().IsAlive());
    EXPECT_TRUE(attackTrigger().gameObject().activeSelf());
    EXPECT_TRUE(rangeCircle().gameObject().activeSelf());
    // Circle scale and sphere radius are both the range itself, so what is drawn and what triggers
    // a fight agree from the start.
    EXPECT_EQ(rangeCircle().transform().LocalScale(), Vec3{6.0f});
    EXPECT_FLOAT_EQ(triggerSphere().radius(), 6.0f);
    ASSERT_NE(GameUIController::instance, nullptr);
    ASSERT_TRUE(GameUIController::instance->hpText);
    // The text shows current and full health without decimals, for example 12/12 for a health row
    // of 12.9.
    const std::string whole = std::to_string(static_cast<int>(c.expectedHp));
    EXPECT_EQ(GameUIController::instance->hpText->text, whole + "/" + whole);
}

// The third case tells cutting from rounding: 99.999 must give 99, where rounding would give 100.
// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeroSetup,
    ::testing::Values(SetupCase{"FractionsAreCut", 12.9f, 7.5f, 0.75f, 12.0f, 7.0f},
                      SetupCase{"WholeValuesStay", 40.0f, 3.0f, 2.0f, 40.0f, 3.0f},
                      SetupCase{"JustBelowTheNextWhole", 99.999f, 10.99f, 1.25f, 99.0f, 10.0f}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(HeroScene, SetUpDrawsThePermanentRangeThenSmoothsTowardTheRunRange) {
    Start();
    SetLevel(UpgradeType::AttackRange, true, 2);   // permanent range 8
    SetLevel(UpgradeType::AttackRange, false, 3);  // run range 8 + 2 × 2 = 12
    // Called directly once both levels are set, so the permanent range and the run range differ
    // when the set-up reads them.
    hero().SetupParameters();
    // The smoothing already took its first step toward 12 from 8.
    const float first = rangeCircle().transform().LocalScale().x;
    // One frame closes 4 × 1/32 = 0.125 of the remaining gap. The gap is 12 − 8 = 4, so the first
    // step adds 0.5 and gives 8.5.
    EXPECT_FLOAT_EQ(first, 8.0f + 4.0f * 0.125f);
    EXPECT_TRUE(hero().isUpdateAttackRange());
    // The gap 4 × 0.875^k falls to 0.05 or less at k = 33, so 64 frames leave ample room for the
    // smoothing to end by itself.
    Step(64);
    EXPECT_NEAR(rangeCircle().transform().LocalScale().x, 12.0f, 0.05f);
    EXPECT_FALSE(hero().isUpdateAttackRange());
}

// --- targets ---

class HeroTargets : public HeroScene {
protected:
    // No level is begun here; a test that needs a running level calls BeginLevel itself.
    void SetUp() override {
        Start();
        StartRun();
    }
    // Kills the current target and lets the fight end as a landed attack would.
    void KillCurrentTarget() {
        AbstractUnit* current = fighting().currenAttackingUnit.Get();
        // A fatal assertion in a helper leaves only the helper, so the test body still runs on
        // after a failure here.
        ASSERT_NE(current, nullptr);
        // Damage equal to the remaining health is enough to kill, whatever health the enemy was
        // made with.
        current->TakeDamage(current->hp);
        // The enemy's death alone does not choose the next target in these tests; this call ends
        // the fight and makes the hero look through his list.
        fighting().AfterAttack();
    }
    // Reads the fighting controller's unit, not the hero's own currentTarget, which is a separate
    // field and is checked on its own where it matters.
    const AbstractUnit* Fought() const { return fighting().currenAttackingUnit.Get(); }
};

struct NearestCase {
    const char* name;
    Vec3 first;    // enters the range first
    Vec3 second;   // enters after it
    int expected;  // 0: first, 1: second
};
void PrintTo(const NearestCase& c, std::ostream* out) { *out << c.name; }

class NearestTarget : public HeroTargets, public ::testing::WithParamInterface<NearestCase> {};

TEST_P(NearestTarget, IsFoughtNextWithTiesToTheEarlierEntry) {
    const NearestCase& c = GetParam();
    TestUnit& current = MakeEnemy("current", Vec3{0.0f, 0.0f, 2.0f});
    // Made in the other order than they enter, so entry order is what counts.
    TestUnit& second = MakeEnemy("second", c.second);
    TestUnit& first = MakeEnemy("first", c.first);
    hero().BeginFight(current);
    hero().BeginFight(first);
    hero().BeginFight(second);
    // The two later requests must not take over a running fight. If they did, the kill below would
    // hit the wrong enemy.
    ASSERT_EQ(Fought(), &current);

    KillCurrentTarget();
    const AbstractUnit* expected = c.expected == 0 ? static_cast<AbstractUnit*>(&first) : &second;
    EXPECT_EQ(Fought(), expected);
    EXPECT_TRUE(fighting().isFighting);
    // The hero's own target has to follow the fighting controller's. It is compared as a Component
    // pointer, and the const_cast only fits the type; nothing is changed through it.
    EXPECT_EQ(hero().currentTarget.Get(),
              static_cast<platform::Component*>(const_cast<AbstractUnit*>(expected)));
}

// The distances are 4 against 4, then 6 against 5, then 5 against 4.5. In the last case a distance
// measured on the ground alone would be 3 and would wrongly favour the first enemy.
INSTANTIATE_TEST_SUITE_P(
    Cases, NearestTarget,
    ::testing::Values(NearestCase{"EqualDistancesGoToTheEarlierEntry", Vec3{4.0f, 0.0f, 0.0f},
                                  Vec3{0.0f, 0.0f, -4.0f}, 0},
                      NearestCase{"ALaterNearerEntryWins", Vec3{6.0f, 0.0f, 0.0f},
                                  Vec3{0.0f, 0.0f, 5.0f}, 1},
                      // 3-4-5: five units away in three axes, three on the ground.
                      NearestCase{"HeightCountsInTheDistance", Vec3{3.0f, 4.0f, 0.0f},
                                  Vec3{0.0f, 0.0f, 4.5f}, 1}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(HeroTargets, OnlyTheDeadCurrentTargetLeavesTheList) {
    TestUnit& current = MakeEnemy("current", Vec3{0.0f, 0.0f, 2.0f});
    TestUnit& fallen = MakeEnemy("fallen", Vec3{1.0f, 0.0f, 1.0f});
    TestUnit& waiting = MakeEnemy("waiting", Vec3{0.0f, 0.0f, 5.0f});
    hero().BeginFight(current);
    hero().BeginFight(fallen);
    hero().BeginFight(waiting);
    // He dies while waiting, not while being fought, and at about 1.4 units he is nearer than the
    // enemy at 5. A choice by distance alone would pick him.
    fallen.TakeDamage(fallen.hp);

    KillCurrentTarget();
    // Three were listed and one was removed. The dead one who was never fought stays in targets,
    // so code that needs living enemies has to go through AliveTargets.
    ASSERT_EQ(hero().targets.size(), 2u);
    EXPECT_EQ(hero().targets[0].Get(), &fallen);
    EXPECT_EQ(hero().targets[1].Get(), &waiting);
    const auto alive = hero().AliveTargets();
    ASSERT_EQ(alive.size(), 1u);
    EXPECT_EQ(alive[0].Get(), &waiting);
    EXPECT_EQ(Fought(), &waiting);
}

TEST_F(HeroTargets, AnEnemyThatWalkedOutOfRangeIsStillChosen) {
    TestUnit& current = MakeEnemy("current", Vec3{0.0f, 0.0f, 2.0f});
    TestUnit& wanderer = MakeEnemy("wanderer", Vec3{0.0f, 0.0f, 4.0f});
    hero().BeginFight(current);
    hero().BeginFight(wanderer);
    // At 40 units he is far outside the range of 6, yet he keeps his place in the list.
    wanderer.transform().SetPosition(Vec3{0.0f, 0.0f, 40.0f});
    Step(2);  // leaving the sphere is seen by the physics, and changes nothing

    KillCurrentTarget();
    EXPECT_EQ(Fought(), &wanderer);
}

TEST_F(HeroTargets, WithNoLivingTargetTheHeroIdlesWithHisRangeOn) {
    TestUnit& current = MakeEnemy("current", Vec3{0.0f, 0.0f, 2.0f});
    hero().BeginFight(current);
    // Clears a trigger that may be left from earlier, so the check at the end can only see one set
    // by the end of this fight.
    heroAnimator().ResetTrigger("Idle");
    // Switched off by hand to prove that going idle switches the range on again.
    attackTrigger().gameObject().SetActive(false);

    KillCurrentTarget();
    EXPECT_FALSE(fighting().isFighting);
    EXPECT_TRUE(hero().targets.empty());
    EXPECT_TRUE(attackTrigger().gameObject().activeSelf());
    EXPECT_TRUE(heroAnimator().IsTriggerSet("Idle"));
}

TEST_F(HeroTargets, AnEnemyDestroyedMidFightEndsItAndLeavesTheList) {
    TestUnit& current = MakeEnemy("current", Vec3{0.0f, 0.0f, 2.0f});
    TestUnit& next = MakeEnemy("next", Vec3{0.0f, 0.0f, 4.0f});
    hero().BeginFight(current);
    hero().BeginFight(next);
    // KillCurrentTarget is not used here: the enemy vanishes without dying, and a single frame
    // must be enough to drop him and start on the next.
    fixture.engine->scene().Destroy(current.gameObject());
    Step();
    EXPECT_EQ(hero().targets.size(), 1u);
    EXPECT_EQ(Fought(), &next);
}

struct RequestCase {
    const char* name;
    bool targetDead;
    bool heroDead;
    bool alreadyFighting;
    // Whether the request adds the enemy to targets, which is independent of whether a fight with
    // him starts.
    bool listed;
    bool fought;
};
void PrintTo(const RequestCase& c, std::ostream* out) { *out << c.name; }

class FightRequest : public HeroTargets, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(FightRequest, IsRecordedOrFoughtAsTheSidesAllow) {
    const RequestCase& c = GetParam();
    TestUnit& other = MakeEnemy("other", Vec3{0.0f, 0.0f, 5.0f});
    if (c.alreadyFighting) hero().BeginFight(other);
    // Made after the fight with the other enemy has begun. He stands nearer, at 3 against 5, so
    // being nearer is shown not to interrupt a running fight.
    TestUnit& enemy = MakeEnemy("enemy", Vec3{0.0f, 0.0f, 3.0f});
    if (c.targetDead) enemy.TakeDamage(enemy.hp);
    if (c.heroDead) hero().ChangeAliveness(false);

    hero().BeginFight(enemy);
    hero().BeginFight(enemy);  // a second request never lists it twice
    // The other enemy already takes one place, so the expected sizes of the four cases are 1, 0, 2
    // and 1.
    const std::size_t before = c.alreadyFighting ? 1u : 0u;
    EXPECT_EQ(hero().targets.size(), before + (c.listed ? 1u : 0u));
    EXPECT_EQ(Fought() == &enemy, c.fought);
    if (c.alreadyFighting) {
        EXPECT_EQ(Fought(), &other);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FightRequest,
    ::testing::Values(RequestCase{"ALivingTargetIsFought", false, false, false, true, true},
                      RequestCase{"ADeadTargetIsNeitherListedNorFought", true, false, false, false,
                                  false},
                      RequestCase{"WhileFightingItIsOnlyListed", false, false, true, true, false},
                      RequestCase{"ADeadHeroOnlyListsIt", false, true, false, true, false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(HeroTargets, AnEnemyEnteringTheRangeIsFought) {
    TestUnit& enemy = MakeEnemy("enemy", Vec3{0.0f, 0.0f, 30.0f});
    // Lets the physics see the enemy outside the range first, so that the move to 5, inside the
    // range of 6, counts as entering.
    Step();
    enemy.transform().SetPosition(Vec3{0.0f, 0.0f, 5.0f});
    Step();
    EXPECT_EQ(Fought(), &enemy);
}

// --- death ---

TEST_F(HeroTargets, DeathSwitchesTheRangeOffAndEndsTheRun) {
    BeginLevel();
    int ended = 0;
    fixture.game().gameEnded.Add([&ended] { ++ended; });
    TestUnit& enemy = MakeEnemy("enemy", Vec3{0.0f, 0.0f, 30.0f});
    Step();

    // A first hit starts his regeneration; a killing hit from full health
    // would be healed by its first step before the death check.
    hero().TakeDamage(10.0f);
    // The current health is read again here, so the hit is fatal whatever the first one left him.
    hero().TakeDamage(hero().hp);
    EXPECT_FALSE(hero().IsAlive());
    EXPECT_FALSE(attackTrigger().gameObject().activeSelf());
    EXPECT_TRUE(heroAnimator().IsTriggerSet("Die"));
    EXPECT_TRUE(vehicleAnimator().IsTriggerSet("Die"));
    EXPECT_FALSE(fixture.game().isLevel);
    EXPECT_EQ(ended, 1);
    // A trigger is only a request; the animator needs a frame to enter the state, so IsInState is
    // checked after the step.
    Step();
    EXPECT_TRUE(vehicleAnimator().IsInState("Die"));

    // Walking into the range afterwards starts nothing.
    enemy.transform().SetPosition(Vec3{0.0f, 0.0f, 3.0f});
    Step(2);
    EXPECT_TRUE(hero().targets.empty());
    EXPECT_FALSE(fighting().isFighting);
}

// --- range smoothing ---

TEST_F(HeroTargets, ARangeChangeMovesCircleTriggerAndCameraTogetherAndSettlesWithoutASnap) {
    // Each run level adds 2 to the range here, so level 2 gives 8 and level 3 gives 10.
    SetLevel(UpgradeType::AttackRange, false, 2);  // 6 → 8
    hero().UpdateValues();
    std::vector<float> ranges;
    // The frame limit keeps the test from hanging if the smoothing never ends.
    for (int frame = 0; frame < 60 && hero().isUpdateAttackRange(); ++frame) {
        const float circle = rangeCircle().transform().LocalScale().x;
        EXPECT_EQ(rangeCircle().transform().LocalScale(), Vec3{circle});
        EXPECT_FLOAT_EQ(triggerSphere().radius(), circle);
        // The camera shows twice the range: a circle of 6.25 needs an orthographic size of 12.5.
        EXPECT_FLOAT_EQ(cameraRig().Lens().orthographicSize, 2.0f * circle);
        ranges.push_back(circle);
        Step();
    }
    ASSERT_FALSE(hero().isUpdateAttackRange());
    // 2 × 0.875^k falls to 0.05 or less at k = 28 steps of 4 × 1/32.
    EXPECT_EQ(ranges.size(), 28u);
    for (std::size_t i = 1; i < ranges.size(); ++i) EXPECT_GT(ranges[i], ranges[i - 1]);
    const float last = rangeCircle().transform().LocalScale().x;
    // The remaining gap is 2 × 0.875^28, about 0.048. The range stays just short of 8, and jumping
    // to the exact value at the end would fail the next check.
    EXPECT_LE(std::abs(8.0f - last), 0.05f);
    EXPECT_LT(last, 8.0f);
    EXPECT_FLOAT_EQ(triggerSphere().radius(), last);
}

TEST_F(HeroTargets, ASecondRangeChangeWhileOneRunsKeepsTheFirstTarget) {
    SetLevel(UpgradeType::AttackRange, false, 2);  // toward 8
    hero().UpdateValues();
    Step(3);
    SetLevel(UpgradeType::AttackRange, false, 3);  // 10, ignored while running
    // The request is dropped, not queued, so 10 is reached only because UpdateValues is called
    // again after the first smoothing has ended.
    hero().UpdateValues();
    Step(60);
    EXPECT_NEAR(rangeCircle().transform().LocalScale().x, 8.0f, 0.05f);
    hero().UpdateValues();  // the next request goes on to 10
    Step(60);
    EXPECT_NEAR(rangeCircle().transform().LocalScale().x, 10.0f, 0.05f);
}

TEST_F(HeroTargets, ADeactivatedHeroCanSmoothAgainLater) {
    SetLevel(UpgradeType::AttackRange, false, 2);
    hero().UpdateValues();
    Step(2);
    hero().gameObject().SetActive(false);
    // The flag must fall together with the smoothing. Left set, it would make the next
    // UpdateValues be ignored, and the range would stay short of 8.
    EXPECT_FALSE(hero().isUpdateAttackRange());
    hero().gameObject().SetActive(true);
    hero().UpdateValues();
    Step(60);
    EXPECT_NEAR(rangeCircle().transform().LocalScale().x, 8.0f, 0.05f);
}

}  // namespace
}  // namespace hero_test
