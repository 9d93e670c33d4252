/*
 * Checks when an animator raises the events of a clip, and in which order. Each test builds a
 * controller as JSON, steps whole frames and compares the fixture's list of "name@frame" entries,
 * so both order and frame are pinned. Clip speed and length are chosen so that a frame covers a
 * small part of a pass, a large part or many passes. The last tests let a listener destroy the
 * object or change state while events are being raised.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animator_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace {

using platform::Animator;
using test_animation::AnimatorFixture;
using Events = std::vector<std::string>;

// One state named "S" of length seconds; frames are 1/60 s.
std::string OneState(const std::string& length, bool loop, const std::string& events,
                     const std::string& speed = "1") {
    // The length, speed and events strings are pasted in unquoted, so they must be valid JSON as
    // they stand: numbers for the first two, an array for events.
    return R"({"states": [{"name": "S", "clip": "s", "length": )" + length + R"(, "loop": )" +
           (loop ? "true" : "false") + R"(, "speed": )" + speed + R"(, "events": )" + events +
           R"(}], "defaultState": "S"})";
}

using AnimatorEventTest = AnimatorFixture;

// One pass is 60 frames. Hit at 0.5 falls on frames 30 and 90, and Start belongs to the frame on
// which a pass begins, so the wraps give it on 60 and 120.
TEST_F(AnimatorEventTest, LoopRaisesEachPointOncePerPass) {
    Start(OneState(
        "1", true,
        R"([{"name": "Hit", "normalizedTime": 0.5}, {"name": "Start", "normalizedTime": 0}])"));
    EXPECT_TRUE(events.empty()) << "nobody listens before the first frame";
    Step(120);
    // The point at 0 fires on entry and again each time the loop wraps.
    EXPECT_EQ(events, (Events{"Start@1", "Hit@30", "Start@60", "Hit@90", "Start@120"}));
}

// Speed 20 moves 20/60 of the clip per frame. The frames end at 1/3, 2/3 and 1, so 0.1, 0.5 and
// 0.9 each fall inside a different one.
TEST_F(AnimatorEventTest, FrameThatJumpsOverPointsRaisesEachOnce) {
    // A third of the clip per frame: every point is jumped over, and the
    // third frame ends exactly at the wrap.
    Start(OneState(
        "1", true,
        R"([{"name": "Early", "normalizedTime": 0.1}, {"name": "Hit", "normalizedTime": 0.5},
                       {"name": "Late", "normalizedTime": 0.9}])",
        "20"));
    Step(6);
    EXPECT_EQ(events, (Events{"Early@1", "Hit@2", "Late@3", "Early@4", "Hit@5", "Late@6"}));
}

// Frame 2 runs from 0.6 to 1.2: it meets B at 0.8, wraps, then meets A at 0.1 of the next pass.
// Sorting by position alone would put A first.
TEST_F(AnimatorEventTest, PointsOfOneFrameFireInClipOrderAcrossTheWrap) {
    // 0.6 of the clip per frame, events authored out of order.
    Start(OneState(
        "1", true,
        R"([{"name": "B", "normalizedTime": 0.8}, {"name": "A", "normalizedTime": 0.1}])", "36"));
    Step(2);
    EXPECT_EQ(events, (Events{"A@1", "B@2", "A@2"}));
}

// A frame of 1/60 s covers 3.33 passes of 0.005 s and meets 0.5, 1.5 and 2.5. The second frame
// ends at 6.67 and adds 3.5 to 6.5, four more, for 7 in total.
TEST_F(AnimatorEventTest, SeveralLoopsInOneFrameRaiseThePointPerLoop) {
    Start(OneState("0.005", true, R"([{"name": "Hit", "normalizedTime": 0.5}])"));
    Step(1);  // 3.33 loops
    EXPECT_EQ(events.size(), 3u);
    Step(1);  // to 6.67 loops
    EXPECT_EQ(events.size(), 7u);
}

// A clip of 0.0001 s would pass about 167 times in a frame, so the cap decides how many events
// come out.
TEST_F(AnimatorEventTest, LoopsReportedPerFrameAreBounded) {
    Start(OneState("0.0001", true, R"([{"name": "Hit", "normalizedTime": 0.5}])"));
    for (int frame = 0; frame < 3; ++frame) {
        events.clear();
        Step(1);
        EXPECT_LE(events.size(), static_cast<std::size_t>(Animator::kMaxPassesPerFrame));
        // One less than the cap is accepted because a pass that is only partly covered may not
        // contain the point at 0.5.
        EXPECT_GE(events.size(), static_cast<std::size_t>(Animator::kMaxPassesPerFrame - 1));
    }
}

// The clip lasts 30 frames and a point at exactly 1 counts as reached. The remaining 90 frames
// must add nothing, although the state is still current.
TEST_F(AnimatorEventTest, NonLoopingClipRaisesItsPointsOnceAndTheEndWhenReached) {
    // The start point is not met again at the end: a held clip has one pass.
    Start(OneState("0.5", false,
                   R"([{"name": "End", "normalizedTime": 1}, {"name": "Mid", "normalizedTime": 0.5},
                       {"name": "Start", "normalizedTime": 0}])"));
    Step(120);
    EXPECT_EQ(events, (Events{"Start@1", "Mid@15", "End@30"}));
}

// The any-state transition here may also lead from B to B, so the second trigger re-enters it on
// frame 7. Play then enters it once more with no frame in between, which is why Enter@7 appears
// twice.
TEST_F(AnimatorEventTest, PointAtZeroFiresOnEveryEntry) {
    Start(R"({"parameters": [{"name": "Go", "type": "trigger"}],
              "states": [{"name": "A", "clip": "a", "length": 1, "loop": true},
                         {"name": "B", "clip": "b", "length": 1, "events": [{"name": "Enter", "normalizedTime": 0}]}],
              "defaultState": "A",
              "anyStateTransitions": [{"to": "B", "conditions": [{"parameter": "Go", "mode": "trigger"}]}]})");
    animator->SetTrigger("Go");
    Step(1);
    Step(5);
    animator->SetTrigger("Go");
    Step(1);
    // Play raises it before it returns.
    animator->Play("B");
    EXPECT_EQ(events, (Events{"Enter@1", "Enter@7", "Enter@7"}));
}

// Kill and After share one point, so After is still due when the object goes. It must not be
// raised, and the remaining steps must run without the animator.
TEST_F(AnimatorEventTest, ListenerThatDestroysTheObjectEndsTheFrame) {
    Start(
        OneState(
            "1", true,
            R"([{"name": "Kill", "normalizedTime": 0.5}, {"name": "After", "normalizedTime": 0.5}])"),
        [](Animator& a) {
            a.animationEvent.Add([&a](const std::string& name) {
                if (name == "Kill") a.scene().Destroy(a.gameObject());
            });
        });
    Step(40);
    EXPECT_EQ(events, (Events{"Kill@30"}));
    // The reference tests false once its object is destroyed; it does not keep the animator alive.
    EXPECT_FALSE(animator);
}

TEST_F(AnimatorEventTest, ListenerThatPlaysAStateSkipsTheRestOfTheFrame) {
    // Without the skip, the any-state transition the listener armed would
    // fire in the same frame.
    Start(R"({"parameters": [{"name": "Flag", "type": "bool"}],
              "states": [{"name": "A", "clip": "a", "length": 1, "loop": true,
                          "events": [{"name": "Swap", "normalizedTime": 0.5}, {"name": "After", "normalizedTime": 0.5}]},
                         {"name": "B", "clip": "b", "length": 1, "events": [{"name": "Enter", "normalizedTime": 0}]},
                         {"name": "C", "clip": "c", "length": 1}],
              "defaultState": "A",
              "anyStateTransitions": [{"to": "C", "conditions": [{"parameter": "Flag", "mode": "true"}],
                                       "canTransitionToSelf": false}]})",
          [](Animator& a) {
              a.animationEvent.Add([&a](const std::string& name) {
                  // Play raises Enter through this same listener before it returns. Without the
                  // name check that call would play B again, and so on without end.
                  if (name != "Swap") return;
                  a.SetBool("Flag", true);
                  a.Play("B");
              });
          });
    Step(30);
    // After is due at the same point as Swap but belongs to the state that was left, so it is
    // dropped. Flag stays true, and the next frame moves on to C.
    EXPECT_EQ(events, (Events{"Swap@30", "Enter@30"}));
    EXPECT_EQ(animator->CurrentStateName(), "B");
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "C");
}

}  // namespace
