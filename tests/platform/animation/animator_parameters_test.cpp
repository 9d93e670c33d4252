/*
 * Checks how parameters and states are addressed by name or index, and what happens when the name
 * or type is wrong. Most tests run the one machine below and compare the captured log in full, so
 * an extra warning fails as surely as a missing one. The last test runs two animators on one
 * controller to show that only the definition is shared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animator_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/log/log_capture.h"
#include "platform/time/headless_driver.h"

namespace {

using platform::Animator;
using platform::LogCapture;
using platform::LogLevel;
using platform::LogRecord;
using test_animation::AnimatorFixture;

// Level defaults to 2 so that an untouched value can be told from the zero that a failed read
// returns.
const char* const kMachine = R"({
  "parameters": [{"name": "Speed", "type": "float"}, {"name": "Open", "type": "bool"},
                 {"name": "Level", "type": "int", "default": 2}, {"name": "Go", "type": "trigger"}],
  "states": [{"name": "Idle", "clip": "idle", "length": 1, "loop": true},
             {"name": "Run", "clip": "run", "length": 1, "loop": true}],
  "defaultState": "Idle",
  "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Go", "mode": "trigger"}]}]
})";

std::string Warning(const std::string& name, const std::string& problem) {
    return "Animator on [unit] (unit.json): [" + name + "]: " + problem;
}

using AnimatorParameterTest = AnimatorFixture;

TEST_F(AnimatorParameterTest, UnknownNameWarnsOnceAndDoesNothing) {
    Start(kMachine);
    // Created after Start, so the log holds only what the calls below cause.
    const LogCapture capture;
    animator->SetTrigger("Nope");
    animator->SetFloat("Nope", 1.0f);
    animator->SetBool("Nope", true);
    animator->SetInteger("Nope", 3);
    animator->ResetTrigger("Nope");
    EXPECT_EQ(animator->GetFloat("Nope"), 0.0f);
    EXPECT_EQ(animator->GetInteger("Nope"), 0);
    EXPECT_FALSE(animator->GetBool("Nope"));
    EXPECT_FALSE(animator->IsTriggerSet("Nope"));
    // Two frames give a wrongly accepted trigger the chance to leave Idle.
    Step(2);
    EXPECT_EQ(capture.Lines(),
              (std::vector<LogRecord>{
                  {LogLevel::Warning, Warning("Nope", "there is no such parameter")}}));
    EXPECT_EQ(animator->CurrentStateName(), "Idle");

    // Another unknown name gets its own warning.
    animator->SetFloat("Other", 1.0f);
    EXPECT_EQ(capture.Lines().size(), 2u);
}

// A setter or getter of the wrong type changes nothing, and a failed read gives zero. The log has
// three lines for four misuses: Go was already reported by GetFloat, so the refused SetBool adds
// none.
TEST_F(AnimatorParameterTest, ValueOfTheWrongTypeWarnsAndLeavesTheParameter) {
    Start(kMachine);
    const LogCapture capture;
    animator->SetFloat("Open", 1.0f);
    EXPECT_FALSE(animator->GetBool("Open"));
    animator->SetTrigger("Level");
    EXPECT_EQ(animator->GetInteger("Level"), 2);
    EXPECT_EQ(animator->GetFloat("Go"), 0.0f);
    animator->SetBool("Go", true);  // a trigger is not set through SetBool
    EXPECT_FALSE(animator->IsTriggerSet("Go"));
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_EQ(capture.Lines(),
              (std::vector<LogRecord>{{LogLevel::Warning, Warning("Open", "it is not a float")},
                                      {LogLevel::Warning, Warning("Level", "it is not a trigger")},
                                      {LogLevel::Warning, Warning("Go", "it is not a float")}}));
}

TEST_F(AnimatorParameterTest, UnknownStateWarnsAndKeepsPlaying) {
    Start(kMachine);
    // Moves the time off 0; otherwise a restart of Idle by the failed Play would go unnoticed
    // below.
    Step(10);
    const double before = animator->NormalizedTime();
    const LogCapture capture;
    animator->Play("Fly");
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_EQ(animator->NormalizedTime(), before);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, Warning("Fly", "there is no such state")));
}

// An index found once works in place of the name in both setters and getters, and the two forms
// reach the same value.
TEST_F(AnimatorParameterTest, IndexLookupForHotPaths) {
    Start(kMachine);
    const int speed = animator->ParameterIndex("Speed");
    const int go = animator->ParameterIndex("Go");
    // Stops here on a failed lookup, as the calls below would then quietly do nothing.
    ASSERT_NE(speed, Animator::kNoParameter);
    animator->SetFloat(speed, 2.5f);
    EXPECT_EQ(animator->GetFloat("Speed"), 2.5f);
    EXPECT_EQ(animator->GetFloat(speed), 2.5f);
    animator->SetTrigger(go);
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "Run");

    const LogCapture capture;
    EXPECT_EQ(animator->ParameterIndex("Missing"), Animator::kNoParameter);
    EXPECT_EQ(capture.Lines().size(), 1u);
    // The lookup warned already; using its result stays silent.
    animator->SetFloat(Animator::kNoParameter, 1.0f);
    EXPECT_EQ(animator->GetFloat(Animator::kNoParameter), 0.0f);
    EXPECT_EQ(capture.Lines().size(), 1u);
}

// Does not use the fixture, which holds a single animator. The references are declared before the
// engine because its setup callback fills them in.
TEST(AnimatorSharingTest, AnimatorsSharingAControllerKeepTheirOwnState) {
    const auto controller = test_animation::Controller(kMachine);
    platform::Ref<Animator> first;
    platform::Ref<Animator> second;
    platform::Engine engine([&](platform::Scene& scene) {
        first = scene.CreateObject("first").AddComponent<Animator>(controller);
        second = scene.CreateObject("second").AddComponent<Animator>(controller);
    });
    platform::HeadlessDriver driver(engine);
    // Compares addresses: both animators use the same controller object, not equal copies.
    EXPECT_EQ(&first->controller(), &second->controller());

    first->SetTrigger("Go");
    first->SetFloat("Speed", 3.0f);
    // Only the first was triggered, so a current state or parameter value kept in the controller
    // would show up in the second.
    driver.StepFrames(1);
    EXPECT_EQ(first->CurrentStateName(), "Run");
    EXPECT_EQ(second->CurrentStateName(), "Idle");
    EXPECT_EQ(second->GetFloat("Speed"), 0.0f);
}

}  // namespace
