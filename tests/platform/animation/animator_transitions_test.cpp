/*
 * Drives an Animator built from JSON state machines through counted frames, and checks which state
 * it is in, how far its clip has played and which parameters remain set. The usual path is Machine
 * for the JSON, Start to load it, parameter changes on animator, Step to advance, then a read of
 * the state. Transitions are taken while stepping, so a parameter change needs a Step after it
 * before the new state shows. Step counts are exact: many checks sit on the last frame before a
 * switch and the first one after it. The condition table runs one short test per row through the
 * same path, with the row's setter handed to Start.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "animator_fixture.h"
#include "common/case_name.h"
#include "platform/time/time.h"

namespace {

using platform::Animator;
using test_animation::AnimatorFixture;

// Three looping one-second states; frames are 1/60 s, so 60 frames make one pass.
std::string Machine(const std::string& parameters, const std::string& transitions,
                    const std::string& anyState = "[]") {
    // The arguments are pasted in as raw JSON text, so each must be a complete array, with "[]"
    // for none. The order of the states fixes their indexes: A is 0, B is 1 and C is 2, which the
    // checks on blend().fromState rely on. Any-state transitions come before the ordinary ones in
    // the JSON but last in the argument list, so that callers can leave them out.
    return R"({"parameters": )" + parameters + R"(,
      "states": [{"name": "A", "clip": "a", "length": 1, "loop": true},
                 {"name": "B", "clip": "b", "length": 1, "loop": true},
                 {"name": "C", "clip": "c", "length": 1, "loop": true}],
      "defaultState": "A", "anyStateTransitions": )" +
           anyState + R"(, "transitions": )" + transitions + "}";
}

using AnimatorTransitionTest = AnimatorFixture;

TEST_F(AnimatorTransitionTest, StartsInDefaultStateWithDefaults) {
    // The default state is the second one listed, and its clip has a name of its own. An animator
    // that just took the first state, or mixed up state and clip names, would fail here.
    Start(R"({"parameters": [{"name": "Level", "type": "int", "default": 3},
                             {"name": "Haste", "type": "float", "default": 0.5},
                             {"name": "Open", "type": "bool", "default": true},
                             {"name": "Go", "type": "trigger"}],
              "states": [{"name": "Idle", "clip": "idle", "length": 2},
                         {"name": "Walk", "clip": "walk_fast", "length": 1}],
              "defaultState": "Walk"})");
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    EXPECT_EQ(animator->CurrentClip(), "walk_fast");
    // States are numbered from 0 in the order of the JSON, so Walk is 1.
    EXPECT_EQ(animator->currentState(), 1);
    EXPECT_TRUE(animator->IsInState("Walk"));
    EXPECT_EQ(animator->NormalizedTime(), 0.0);
    EXPECT_EQ(animator->GetInteger("Level"), 3);
    // An exact comparison works because 0.5 has an exact binary form.
    EXPECT_EQ(animator->GetFloat("Haste"), 0.5f);
    EXPECT_TRUE(animator->GetBool("Open"));
    // A trigger declared without a default starts unset.
    EXPECT_FALSE(animator->IsTriggerSet("Go"));
}

TEST_F(AnimatorTransitionTest, TriggerIsConsumedByTheTransitionThatUsesIt) {
    // A and B each leave for the other on the same trigger: a trigger that
    // survived its transition would bounce straight back.
    Start(Machine(
        R"([{"name": "Go", "type": "trigger"}])",
        R"([{"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "trigger"}]},
                      {"from": "B", "to": "A", "conditions": [{"parameter": "Go", "mode": "trigger"}]}])"));
    Step(1);
    animator->SetTrigger("Go");
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "B");
    EXPECT_FALSE(animator->IsTriggerSet("Go"));
    // Ten more frames give B's own transition on Go ample chance to fire if the trigger were still
    // set.
    Step(10);
    EXPECT_EQ(animator->CurrentStateName(), "B");

    // Being consumed does not wear the trigger out: setting it again works, this time for the
    // transition back to A.
    animator->SetTrigger("Go");
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "A");
}

TEST_F(AnimatorTransitionTest, UnusedTriggerWaitsUntilATransitionTakesItOrItIsReset) {
    Start(Machine(
        R"([{"name": "Go", "type": "trigger"}])",
        R"([{"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "trigger"}]}])"));
    // C has no transition that uses Go, so nothing can consume the trigger during the five frames.
    animator->Play("C");
    animator->SetTrigger("Go");
    Step(5);
    EXPECT_EQ(animator->CurrentStateName(), "C");
    EXPECT_TRUE(animator->IsTriggerSet("Go"));

    // Go is still set from the time in C, so the first frame in A takes the transition without
    // another SetTrigger.
    animator->Play("A");
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "B");

    animator->Play("A");
    animator->SetTrigger("Go");
    // Set and reset both happen before the next Step, so no frame sees the trigger and A stays.
    animator->ResetTrigger("Go");
    Step(3);
    EXPECT_EQ(animator->CurrentStateName(), "A");
}

// One row of the condition table: a parameter type, one condition on it, a setter for its value,
// and whether A should give way to B after a single frame.
struct ConditionCase {
    const char* name;
    const char* type;       // of parameter "p"
    // A fragment without braces: the test puts it after "parameter": "p" inside the condition
    // object, so it must begin with a key and have no trailing comma.
    const char* condition;  // mode and value
    // Must use the setter that fits type and write to "p", the one parameter the test declares.
    std::function<void(Animator&)> set;
    bool moves;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ConditionCase. It makes a failure print the row's name instead of the raw bytes of the struct.
void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class AnimatorConditionTest : public AnimatorFixture,
                              public testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditionTest, TransitionFollowsCondition) {
    const ConditionCase& c = GetParam();
    // For IntLessHolds the condition becomes {"parameter": "p", "mode": "less", "value": 2}. The
    // setter makes p -1, and -1 < 2 moves A to B.
    Start(Machine(std::string(R"([{"name": "p", "type": ")") + c.type + R"("}])",
                  std::string(R"([{"from": "A", "to": "B", "conditions": [{"parameter": "p", )") +
                      c.condition + "}]}]"),
          c.set);
    // A single frame is enough, as the transition has no exit time to wait for.
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), c.moves ? "B" : "A");
}

// The lambda holds its own copy of v, because it is stored in the table and called long after this
// function has returned.
auto SetBool(bool v) {
    return [v](Animator& a) { a.SetBool("p", v); };
}
// The name "p" has to match the parameter declared in TransitionFollowsCondition.
auto SetInt(int v) {
    return [v](Animator& a) { a.SetInteger("p", v); };
}
auto SetFloat(float v) {
    return [v](Animator& a) { a.SetFloat("p", v); };
}

// Each mode has a row that holds and one that fails. For greater and less the failing row uses the
// limit itself, so 2 against 2 must not pass: both are strict. The float equality rows compare
// with 0.25, which has an exact binary form, so the value read from the JSON and the one set in
// code can match exactly.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorConditionTest,
    testing::Values(
        ConditionCase{"BoolTrueHolds", "bool", R"("mode": "true")", SetBool(true), true},
        ConditionCase{"BoolTrueFails", "bool", R"("mode": "true")", SetBool(false), false},
        ConditionCase{"BoolFalseHolds", "bool", R"("mode": "false")", SetBool(false), true},
        ConditionCase{"BoolFalseFails", "bool", R"("mode": "false")", SetBool(true), false},
        ConditionCase{"IntGreaterHolds", "int", R"("mode": "greater", "value": 2)", SetInt(3),
                      true},
        ConditionCase{"IntGreaterFailsOnEqual", "int", R"("mode": "greater", "value": 2)",
                      SetInt(2), false},
        ConditionCase{"IntLessHolds", "int", R"("mode": "less", "value": 2)", SetInt(-1), true},
        ConditionCase{"IntLessFailsOnEqual", "int", R"("mode": "less", "value": 2)", SetInt(2),
                      false},
        ConditionCase{"IntEqualsHolds", "int", R"("mode": "equals", "value": 2)", SetInt(2), true},
        ConditionCase{"IntEqualsFails", "int", R"("mode": "equals", "value": 2)", SetInt(3), false},
        ConditionCase{"IntNotEqualsHolds", "int", R"("mode": "notEquals", "value": 2)", SetInt(1),
                      true},
        ConditionCase{"IntNotEqualsFails", "int", R"("mode": "notEquals", "value": 2)", SetInt(2),
                      false},
        ConditionCase{"FloatGreaterHolds", "float", R"("mode": "greater", "value": 0.5)",
                      SetFloat(0.51f), true},
        ConditionCase{"FloatGreaterFailsOnEqual", "float", R"("mode": "greater", "value": 0.5)",
                      SetFloat(0.5f), false},
        ConditionCase{"FloatLessHolds", "float", R"("mode": "less", "value": 0.5)", SetFloat(0.49f),
                      true},
        ConditionCase{"FloatLessFailsOnEqual", "float", R"("mode": "less", "value": 0.5)",
                      SetFloat(0.5f), false},
        ConditionCase{"FloatEqualsHolds", "float", R"("mode": "equals", "value": 0.25)",
                      SetFloat(0.25f), true},
        ConditionCase{"FloatEqualsFails", "float", R"("mode": "equals", "value": 0.25)",
                      SetFloat(0.3f), false},
        ConditionCase{"FloatNotEqualsHolds", "float", R"("mode": "notEquals", "value": 0.25)",
                      SetFloat(0.0f), true},
        ConditionCase{"FloatNotEqualsFails", "float", R"("mode": "notEquals", "value": 0.25)",
                      SetFloat(0.25f), false}),
    CaseName{});

TEST_F(AnimatorTransitionTest, EveryConditionMustHold) {
    Start(
        Machine(R"([{"name": "Armed", "type": "bool"}, {"name": "Go", "type": "trigger"}])",
                R"([{"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "trigger"},
                                                               {"parameter": "Armed", "mode": "true"}]}])"));
    // Armed has no default and counts as false, so the trigger alone must not be enough during
    // three frames.
    animator->SetTrigger("Go");
    Step(3);
    EXPECT_EQ(animator->CurrentStateName(), "A");
    // A transition that did not fire leaves its trigger set.
    EXPECT_TRUE(animator->IsTriggerSet("Go"));
    // Go is not set again here. Reaching B on the next frame depends on the trigger having
    // survived the three frames in which the transition was held back.
    animator->SetBool("Armed", true);
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "B");
}

TEST_F(AnimatorTransitionTest, AStateLongAtRestStillLeavesOnAnyChange) {
    // A idles for many frames; each kind of change must still be seen.
    Start(Machine(
        R"([{"name": "Level", "type": "int"}, {"name": "Haste", "type": "float"}])",
        R"([{"from": "A", "to": "B", "conditions": [{"parameter": "Level", "mode": "greater", "value": 2}]},
                      {"from": "B", "to": "C", "conditions": [{"parameter": "Haste", "mode": "less", "value": 0}]},
                      {"from": "C", "to": "A", "exitTime": 2}])"));
    // 120 frames are two full passes of A, with no parameter touched in between.
    Step(120);
    animator->SetInteger("Level", 3);
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "B");
    // B gets the same long rest before the float change, so the check covers a state entered by a
    // transition as well as the default one.
    Step(120);
    animator->SetFloat("Haste", -1.0f);
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "C");
    // Back in A (by exit time) with Level still 3: the state change alone
    // lets it leave again.
    animator->SetFloat("Haste", 0.0f);
    // C leaves at normalized time 2, about 120 frames after it was entered. The limit of 200 ends
    // the loop even if that exit never comes. Haste is back at 0, which is not less than 0, so B
    // will not pass straight on to C later.
    for (int frame = 0; frame < 200 && animator->CurrentStateName() == "C"; ++frame) Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "A");
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "B");
    // Played into A by hand, it is checked again too.
    animator->Play("A");
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "B");
}

TEST_F(AnimatorTransitionTest, ExitTimeWaitsForNormalizedTime) {
    Start(Machine("[]", R"([{"from": "A", "to": "B", "exitTime": 0.5}])"));
    // 29 / 60 is about 0.483, just short of the exit time of 0.5.
    Step(29);
    EXPECT_EQ(animator->CurrentStateName(), "A");
    Step(1);  // 30 / 60 s into a one-second clip
    EXPECT_EQ(animator->CurrentStateName(), "B");
    // B starts at exactly 0 on the frame of the switch; no time is carried over from A.
    EXPECT_EQ(animator->NormalizedTime(), 0.0);
}

TEST_F(AnimatorTransitionTest, ExitTimeAndConditionBothNeeded) {
    const std::string machine = Machine(
        R"([{"name": "Ready", "type": "bool"}])",
        R"([{"from": "A", "to": "B", "exitTime": 0.5, "conditions": [{"parameter": "Ready", "mode": "true"}]}])");
    // Condition early: the exit time decides.
    Start(machine);
    // 10 + 19 = 29 frames with Ready true for the last 19: still one frame short of the exit time.
    Step(10);
    animator->SetBool("Ready", true);
    Step(19);
    EXPECT_EQ(animator->CurrentStateName(), "A");
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "B");

    // Condition late: once the exit time has passed, the condition decides.
    Start(machine);
    // The second Start begins again in A with Ready unset. 40 frames take A to about 0.67, past
    // the exit time, and it must still wait for the condition.
    Step(40);
    EXPECT_EQ(animator->CurrentStateName(), "A");
    animator->SetBool("Ready", true);
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "B");
}

TEST_F(AnimatorTransitionTest, ExitTimeCountsLoopsOfALoopingState) {
    Start(Machine("[]", R"([{"from": "A", "to": "B", "exitTime": 1.5}])"));
    // Normalized time keeps counting past 1 in a looping state: 89 frames give about 1.483 and the
    // 90th gives 1.5. If it wrapped at each pass, 1.5 could never be reached.
    Step(89);
    EXPECT_EQ(animator->CurrentStateName(), "A");
    EXPECT_GT(animator->NormalizedTime(), 1.0);
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "B");
}

TEST_F(AnimatorTransitionTest, AnyStateTransitionLeavesEveryStateAndGoesFirst) {
    const std::string machine = Machine(
        R"([{"name": "Hit", "type": "trigger"}])",
        R"([{"from": "A", "to": "B", "conditions": [{"parameter": "Hit", "mode": "trigger"}]}])",
        R"([{"to": "C", "conditions": [{"parameter": "Hit", "mode": "trigger"}]}])");
    Start(machine);
    // In A both transitions want Hit. Ending in C rather than B shows that the any-state one is
    // tried first.
    animator->SetTrigger("Hit");
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "C");
    Step(5);  // the trigger went with the any-state transition
    EXPECT_EQ(animator->CurrentStateName(), "C");

    // B has no transition of its own, so only the any-state one can lead out of it.
    animator->Play("B");
    animator->SetTrigger("Hit");
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "C");
}

TEST_F(AnimatorTransitionTest, AnyStateTransitionToSelf) {
    // A held bool must not restart the state it leads to every frame.
    Start(Machine(R"([{"name": "Dead", "type": "bool"}])", "[]",
                  R"([{"to": "C", "conditions": [{"parameter": "Dead", "mode": "true"}],
                       "canTransitionToSelf": false}])"));
    animator->SetBool("Dead", true);
    Step(1);
    ASSERT_EQ(animator->CurrentStateName(), "C");
    // Dead stays true throughout. Had C restarted on each frame, the time would read 0 instead of
    // 10 / 60.
    Step(10);
    EXPECT_NEAR(animator->NormalizedTime(), 10.0 / 60.0, 1e-6);

    // A trigger restarts it: each strike plays the attack from its start.
    Start(Machine(R"([{"name": "Attack", "type": "trigger"}])", "[]",
                  R"([{"to": "C", "conditions": [{"parameter": "Attack", "mode": "trigger"}]}])"));
    // canTransitionToSelf is left out in this machine, and the restart below relies on the default
    // allowing it.
    animator->SetTrigger("Attack");
    Step(1);
    ASSERT_EQ(animator->CurrentStateName(), "C");
    Step(10);
    animator->SetTrigger("Attack");
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "C");
    // Without the restart this would read 11 / 60, as the state name is C either way.
    EXPECT_EQ(animator->NormalizedTime(), 0.0);
}

TEST_F(AnimatorTransitionTest, FirstPassingTransitionInAuthoredOrderAndOnePerFrame) {
    Start(Machine(R"([{"name": "Go", "type": "bool"}])",
                  R"([{"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "true"}]},
                      {"from": "A", "to": "C", "conditions": [{"parameter": "Go", "mode": "true"}]},
                      {"from": "B", "to": "C", "conditions": [{"parameter": "Go", "mode": "true"}]}])"));
    animator->SetBool("Go", true);
    // Both transitions out of A pass, and the first one listed wins. B's own condition holds as
    // well, but the move on to C has to wait for the next frame.
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "B");
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "C");
}

TEST_F(AnimatorTransitionTest, SwitchRestartsClipAndRecordsBlend) {
    Start(Machine("[]", R"([{"from": "A", "to": "B", "exitTime": 0.5, "blendDuration": 0.25}])"));
    Step(30);
    ASSERT_EQ(animator->CurrentStateName(), "B");
    EXPECT_EQ(animator->NormalizedTime(), 0.0);
    // Index 0 is A, the state just left.
    EXPECT_EQ(animator->blend().fromState, 0);
    // A had played 30 / 60 of its one-second clip when it was left.
    EXPECT_NEAR(animator->blend().fromNormalizedTime, 0.5, 1e-6);
    EXPECT_EQ(animator->blend().duration, 0.25f);
    EXPECT_TRUE(animator->IsBlending());

    // Six frames are 0.1 s of the 0.25 s blend, which also takes A's time from 0.5 to 0.6.
    Step(6);
    EXPECT_TRUE(animator->IsBlending());
    // The state left keeps playing under the blend.
    EXPECT_NEAR(animator->blend().fromNormalizedTime, 0.6, 1e-6);
    // 16 frames in all, about 0.267 s. The blend ends at 15 frames, so the extra one keeps
    // rounding out of the check.
    Step(10);
    EXPECT_FALSE(animator->IsBlending());
    // The record of the last switch outlives the blend itself; IsBlending tells whether it still
    // counts.
    EXPECT_EQ(animator->blend().fromState, 0);

    // Play is a hard cut: it records B, index 1, as the state left, but with a duration of 0, so
    // no blend runs.
    animator->Play("C");
    EXPECT_EQ(animator->blend().fromState, 1);
    EXPECT_EQ(animator->blend().duration, 0.0f);
    EXPECT_FALSE(animator->IsBlending());
}

TEST_F(AnimatorTransitionTest, NonLoopingClipHoldsAtItsEnd) {
    // Without a "loop" key the state does not loop. Parameters and transitions may be left out of
    // the JSON as well.
    Start(R"({"states": [{"name": "Die", "clip": "die", "length": 0.5}], "defaultState": "Die"})");
    Step(29);
    EXPECT_LT(animator->NormalizedTime(), 1.0);
    // 60 frames are 1 s, twice the clip's length. Normalized time stops at exactly 1, while
    // ClipTime is in seconds and stops at the length, 0.5.
    Step(31);
    EXPECT_EQ(animator->NormalizedTime(), 1.0);
    EXPECT_FLOAT_EQ(animator->ClipTime(), 0.5f);
}

TEST_F(AnimatorTransitionTest, ClipTimeOfALoopIsWithinTheClip) {
    Start(
        R"({"states": [{"name": "Walk", "clip": "walk", "length": 2, "loop": true}], "defaultState": "Walk"})");
    Step(150);  // 2.5 s: a quarter into the second pass
    EXPECT_NEAR(animator->NormalizedTime(), 1.25, 1e-5);
    // The whole pass is dropped, and the 0.25 left over of a 2 s clip is 0.5 s.
    EXPECT_NEAR(animator->ClipTime(), 0.5f, 1e-4f);
}

TEST_F(AnimatorTransitionTest, SpeedsMultiply) {
    Start(R"({"parameters": [{"name": "Haste", "type": "float", "default": 1}],
              "states": [{"name": "Attack", "clip": "attack", "length": 2, "loop": true, "speed": 1.5,
                          "speedParameter": "Haste"}],
              "defaultState": "Attack"})");
    // Each factor differs from 1, so leaving one out shows: without this 2 the result would be
    // 0.375, without the state's 1.5 it would be 0.5, and without Haste 1.5.
    animator->speed = 2.0f;
    animator->SetFloat("Haste", 0.5f);
    Step(60);  // 1 s × 2 × 1.5 × 0.5 over a 2 s clip
    EXPECT_NEAR(animator->NormalizedTime(), 0.75, 1e-5);

    // A negative speed parameter freezes the clip rather than running it back.
    animator->SetFloat("Haste", -1.0f);
    Step(10);
    EXPECT_NEAR(animator->NormalizedTime(), 0.75, 1e-5);
}

TEST_F(AnimatorTransitionTest, TimeScaleZeroFreezesEverything) {
    Start(Machine(
        R"([{"name": "Go", "type": "trigger"}])",
        R"([{"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "trigger"}]},
                      {"from": "A", "to": "C", "exitTime": 0.5}])"));
    Step(10);
    const double frozenAt = animator->NormalizedTime();
    // The time scale belongs to Time and not to this animator, so it has to be put back to 1
    // before play can go on.
    platform::Time::SetTimeScale(0.0f);
    animator->SetTrigger("Go");
    // At normal scale these frames would consume the trigger and also carry A past its exit time.
    // With the scale at 0 neither transition is taken.
    Step(60);
    EXPECT_EQ(animator->CurrentStateName(), "A");
    EXPECT_EQ(animator->NormalizedTime(), frozenAt);
    EXPECT_TRUE(animator->IsTriggerSet("Go"));

    platform::Time::SetTimeScale(1.0f);
    // The waiting trigger fires on the first running frame. A is then at about 11 / 60, well short
    // of 0.5, so the exit to C plays no part.
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "B");
}

TEST_F(AnimatorTransitionTest, AnimatorSpeedZeroFreezesOnlyThatAnimator) {
    Start(Machine("[]", R"([{"from": "A", "to": "B", "exitTime": 0.5}])"));
    animator->speed = 0.0f;
    Step(60);
    EXPECT_EQ(animator->CurrentStateName(), "A");
    EXPECT_EQ(animator->NormalizedTime(), 0.0);
    // A negative speed counts as 0 and does not run the clip backwards.
    animator->speed = -3.0f;
    Step(60);
    EXPECT_EQ(animator->NormalizedTime(), 0.0);
}

TEST_F(AnimatorTransitionTest, ResetReturnsToDefaults) {
    Start(Machine(
        R"([{"name": "Level", "type": "int", "default": 4}, {"name": "Go", "type": "trigger"}])",
        "[]"));
    // State, clip time, a parameter and a trigger are all moved off their starting values, so each
    // check after Reset has something to undo.
    animator->Play("C");
    animator->SetInteger("Level", 9);
    animator->SetTrigger("Go");
    Step(5);
    // Reset takes effect at once; the checks follow without a Step.
    animator->Reset();
    EXPECT_EQ(animator->CurrentStateName(), "A");
    EXPECT_EQ(animator->NormalizedTime(), 0.0);
    EXPECT_EQ(animator->GetInteger("Level"), 4);
    EXPECT_FALSE(animator->IsTriggerSet("Go"));
}

}  // namespace
