// Clips that move things: curve sampling, the targets an animator binds and
// writes each frame, and blends between states. Frames are 1/60 s.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animator_fixture.h"
#include "common/case_name.h"
#include "platform/animation/animation_curve_data.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/log/log_capture.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_element.h"

namespace {

using platform::AnimationCurveData;
using platform::Animator;
using platform::CurveInterpolation;
using platform::LogCapture;
using platform::LogLevel;
using platform::LogRecord;
using platform::Vec3;
using test_animation::AnimatorFixture;

// --- sampling ---

struct SampleCase {
    const char* name;
    CurveInterpolation interpolation;
    float time;
    float expected;
};

// gtest finds this overload by argument-dependent lookup, so it has to stay in the namespace of
// SampleCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.name; }

class CurveSampleTest : public testing::TestWithParam<SampleCase> {};

// Each case samples the same three keys, which rise from 10 to 30 and then fall to 0, so a result
// depends only on the interpolation and the time.
TEST_P(CurveSampleTest, ReadsTheKeysAroundTheTime) {
    const SampleCase& c = GetParam();
    AnimationCurveData curve;
    curve.interpolation = c.interpolation;
    // Keys are {time, value} in rising time. Linear at 0.2 is half way from 10 to 30, which gives
    // 20; at 0.4 it is half way from 30 down to 0, which gives 15.
    curve.keys = {{0.1f, 10.0f}, {0.3f, 30.0f}, {0.5f, 0.0f}};
    // Times such as 0.1f and 0.3f have no exact binary form, so the comparison allows a few units
    // in the last place.
    EXPECT_FLOAT_EQ(curve.Sample(c.time), c.expected);
}

// Times outside the keys take the value of the nearest end key in both modes; nothing is
// extrapolated. Constant keeps 10 right up to 0.29 and takes 30 at exactly 0.3, so a key belongs
// to the span that it opens.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurveSampleTest,
    testing::Values(
        SampleCase{"BeforeTheFirstKey", CurveInterpolation::Linear, 0.0f, 10.0f},
        SampleCase{"OnTheFirstKey", CurveInterpolation::Linear, 0.1f, 10.0f},
        SampleCase{"BetweenKeys", CurveInterpolation::Linear, 0.2f, 20.0f},
        SampleCase{"OnAnInnerKey", CurveInterpolation::Linear, 0.3f, 30.0f},
        SampleCase{"BetweenFallingKeys", CurveInterpolation::Linear, 0.4f, 15.0f},
        SampleCase{"OnTheLastKey", CurveInterpolation::Linear, 0.5f, 0.0f},
        SampleCase{"AfterTheLastKey", CurveInterpolation::Linear, 2.0f, 0.0f},
        SampleCase{"ConstantBeforeTheFirstKey", CurveInterpolation::Constant, 0.0f, 10.0f},
        SampleCase{"ConstantHoldsTheKeyBefore", CurveInterpolation::Constant, 0.29f, 10.0f},
        SampleCase{"ConstantStepsOnTheKey", CurveInterpolation::Constant, 0.3f, 30.0f},
        SampleCase{"ConstantAfterTheLastKey", CurveInterpolation::Constant, 2.0f, 0.0f}),
    CaseName{});

// With one key there is no pair to interpolate between, so times before, on and after it must all
// give 7. No arithmetic is expected on the value, hence the exact comparison.
TEST(CurveSampleTest, OneKeyHoldsItsValueEverywhere) {
    AnimationCurveData curve;
    curve.keys = {{0.2f, 7.0f}};
    for (float t : {0.0f, 0.2f, 5.0f}) EXPECT_EQ(curve.Sample(t), 7.0f) << t;
}

// --- targets in the engine ---

using AnimatorCurveTest = AnimatorFixture;

// "unit" gets a UI child "Panel" (with a canvas group) holding "Icon".
void AddPanel(Animator& animator) {
    // Passed to Start as its setup, so it runs once the animator exists but before any frame. The
    // clip can therefore name objects that were not there when the component was added.
    platform::Scene& scene = animator.scene();
    platform::UiElement& panel = platform::CreateUiElement(scene, "Panel", &animator.gameObject());
    // The "alpha" curve is written to this component, while anchoredPosition and sizeDelta go to
    // the UI element itself.
    panel.gameObject().AddComponent<platform::UiCanvasGroup>();
    scene.CreateObject("Icon", &panel.gameObject());
}

// A curve without a path drives the animator's own object; a path names a descendant, with a slash
// for each further level, as in "Panel/Icon". The clip mixes transform, UI element and canvas
// group properties, so each kind of target is written in the same frame.
TEST_F(AnimatorCurveTest, AClipDrivesItsObjectAndNamedDescendants) {
    Start(R"({"states": [{"name": "Show", "clip": "show", "length": 1, "curves": [
        {"property": "localPosition.x", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 60}]},
        {"property": "localScale.z", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 3}]},
        {"path": "Panel", "property": "anchoredPosition.y", "keys": [{"time": 0, "value": 200}, {"time": 1, "value": -400}]},
        {"path": "Panel", "property": "sizeDelta.x", "keys": [{"time": 0, "value": 100}, {"time": 1, "value": 700}]},
        {"path": "Panel", "property": "alpha", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
        {"path": "Panel/Icon", "property": "localPosition.y", "interpolation": "constant",
         "keys": [{"time": 0, "value": 5}, {"time": 0.75, "value": 9}]}]}],
      "defaultState": "Show"})",
          AddPanel);
    // The pointers and references below are fetched once and read after both steps, which holds
    // because nothing in this test destroys an object.
    platform::GameObject& unit = animator->gameObject();
    platform::GameObject& panel = *unit.FindChild("Panel");
    auto* element = panel.GetComponent<platform::UiElement>();
    auto* group = panel.GetComponent<platform::UiCanvasGroup>();
    platform::Transform& icon = unit.FindChild("Icon")->transform();

    // 30 frames are 0.5 s of a 1 s clip. Linear curves are at their midpoint: y goes from 200 to
    // -400 and reads -100, and the width goes from 100 to 700 and reads 400. The constant curve on
    // the icon still reads 5, as its next key is at 0.75.
    Step(30);  // half way
    EXPECT_NEAR(unit.transform().LocalPosition().x, 30.0f, 1e-3f);
    EXPECT_NEAR(unit.transform().LocalScale().z, 2.0f, 1e-4f);
    EXPECT_EQ(unit.transform().LocalScale().x, 1.0f) << "an axis not keyed stays";
    EXPECT_NEAR(element->anchoredPosition.y, -100.0f, 1e-2f);
    EXPECT_EQ(element->anchoredPosition.x, 0.0f);
    EXPECT_NEAR(element->sizeDelta.x, 400.0f, 1e-2f);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-4f);
    EXPECT_EQ(icon.LocalPosition().y, 5.0f);

    // 90 frames in all make 1.5 s. Every curve rests on its last key, and the icon has passed 0.75
    // and stepped to 9.
    Step(60);  // past the end of a clip that does not loop: it holds there
    EXPECT_FLOAT_EQ(unit.transform().LocalPosition().x, 60.0f);
    EXPECT_FLOAT_EQ(element->anchoredPosition.y, -400.0f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_EQ(icon.LocalPosition().y, 9.0f);
}

// The value climbs by 1 per frame, so x frames into a pass read x. After 45 frames y is 45; after
// 75 the clip has wrapped once and is 15 frames into its second pass.
TEST_F(AnimatorCurveTest, ALoopingClipStartsOverEachPass) {
    Start(R"({"states": [{"name": "Bob", "clip": "bob", "length": 1, "loop": true, "curves": [
        {"property": "localPosition.y", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 60}]}]}],
      "defaultState": "Bob"})");
    Step(45);
    EXPECT_NEAR(animator->transform().LocalPosition().y, 45.0f, 1e-3f);
    Step(30);  // 1.25 passes
    EXPECT_NEAR(animator->transform().LocalPosition().y, 15.0f, 1e-3f);
}

// A counts x up one per frame in a one-second loop; B holds x at 100.
std::string TwoStates(const char* blendIn, const char* blendBack) {
    // Both durations are pasted in as JSON number text; "0.5" lasts 30 frames and "0" gives a cut.
    // The explicit std::string is needed because two character pointers cannot be joined with +.
    return std::string(
               R"({"parameters": [{"name": "Go", "type": "trigger"}, {"name": "Back", "type": "trigger"}],
      "states": [{"name": "A", "clip": "a", "length": 1, "loop": true, "curves": [
                   {"property": "localPosition.x", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 60}]}]},
                 {"name": "B", "clip": "b", "length": 1, "curves": [
                   {"property": "localPosition.x", "keys": [{"time": 0, "value": 100}]}]}],
      "defaultState": "A",
      "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "trigger"}], "blendDuration": )") +
           blendIn + R"(},
                      {"from": "B", "to": "A", "conditions": [{"parameter": "Back", "mode": "trigger"}], "blendDuration": )" +
           blendBack + "}]}";
}

// During this blend the state being left keeps advancing, so the result mixes a moving source with
// B's fixed 100. The weight grows from 0 on the frame of the switch to 1 after 30 frames.
TEST_F(AnimatorCurveTest, ABlendMovesFromTheStateLeftStillPlayingToTheNewOne) {
    Start(TwoStates("0.5", "0"));
    const auto x = [this] { return animator->transform().LocalPosition().x; };
    Step(30);
    animator->SetTrigger("Go");
    // A still advances on the frame that switches, from 30 to 31, and the new state has no weight
    // yet.
    Step(1);  // frame 31 switches: the blend starts where A is
    EXPECT_TRUE(animator->IsInState("B"));
    EXPECT_NEAR(x(), 31.0f, 1e-3f);
    Step(15);  // half the blend: A has moved on to 46
    // 15 of 30 blend frames give a weight of 0.5, so x is 46 + 54 * 0.5 = 73. Were A frozen at 31
    // it would be 65.5.
    EXPECT_NEAR(x(), 46.0f + (100.0f - 46.0f) * 0.5f, 1e-2f);
    Step(16);  // a frame past the blend's end, clear of float rounding
    EXPECT_FLOAT_EQ(x(), 100.0f);

    // Without a blend the switch is a cut.
    animator->SetTrigger("Back");
    // A is entered afresh at time 0 and has not advanced on this frame, so x is 0 rather than 1 or
    // the place where A was left.
    Step(1);
    EXPECT_NEAR(x(), 0.0f, 1e-3f);
}

// An interrupted blend uses the value last written as its start and holds it there, unlike a blend
// out of a single state, whose source goes on playing.
TEST_F(AnimatorCurveTest, ASwitchDuringABlendStartsFromWhereTheValueIs) {
    Start(TwoStates("0.5", "0.5"));
    const auto x = [this] { return animator->transform().LocalPosition().x; };
    animator->SetTrigger("Go");
    Step(1);
    Step(15);  // half way from A (near 16) to B
    // The switch was on frame 1, so A is now at 16 and x is about 16 + 84 * 0.5 = 58. The asserts
    // stop the test here if the value is not well between the two states, since the checks below
    // would then prove nothing.
    const float between = x();
    ASSERT_GT(between, 40.0f);
    ASSERT_LT(between, 70.0f);

    animator->SetTrigger("Back");
    // The new blend has weight 0 on its first frame, so x must equal the value of the frame
    // before.
    Step(1);  // no jump to B's 100, nor to A's own pose
    EXPECT_NEAR(x(), between, 1e-3f);
    Step(15);
    const float toA = 15.0f;  // A restarted at 0 on the switch, 15 frames ago
    // With 58 held as the start and A at 15, half the blend gives 58 + (15 - 58) * 0.5 = 36.5.
    EXPECT_NEAR(x(), between + (toA - between) * 0.5f, 1e-2f);
}

// A curve that cannot be bound is reported and left out, while the others in the same clip go on.
// Two causes are covered: a path with no object, and a UI property on an object without a UI
// element.
TEST_F(AnimatorCurveTest, MissingTargetsWarnOnceAndTheRestStillMoves) {
    // Has to exist before Start, or warnings logged while the engine is being set up would be
    // missed.
    const LogCapture capture;
    Start(R"({"parameters": [{"name": "Go", "type": "trigger"}],
      "states": [{"name": "A", "clip": "a", "length": 1, "curves": [
                   {"path": "Ghost", "property": "localPosition.x", "keys": [{"time": 0, "value": 1}]},
                   {"property": "anchoredPosition.x", "keys": [{"time": 0, "value": 1}]},
                   {"property": "localScale.x", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 60}]}]},
                 {"name": "B", "clip": "b", "length": 1, "curves": [
                   {"path": "Ghost", "property": "localPosition.x", "keys": [{"time": 0, "value": 2}]}]}],
      "defaultState": "A",
      "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "trigger"}]}]})");
    Step(30);
    EXPECT_NEAR(animator->transform().LocalScale().x, 30.0f, 1e-3f);
    const std::string prefix = "Animator on [unit] (unit.json): state ";
    // The whole log is compared after 30 frames, so a warning repeated each frame would fail here.
    // The brackets are empty in the second line because that curve has no path.
    EXPECT_EQ(capture.Lines(),
              (std::vector<LogRecord>{
                  {LogLevel::Warning,
                   prefix + "[A]: curve [Ghost] localPosition.x: there is no such object"},
                  {LogLevel::Warning,
                   prefix + "[A]: curve [] anchoredPosition.x: it has no UI element"}}));

    // B keys nothing that was bound: what A wrote last stays, and so does a
    // value set by hand.
    animator->SetTrigger("Go");
    // The transition has no blend, so A writes nothing on the frame that switches: the scale stays
    // at 30 and does not reach 31.
    Step(2);
    EXPECT_TRUE(animator->IsInState("B"));
    EXPECT_NEAR(animator->transform().LocalScale().x, 30.0f, 1e-3f);
    // If B wrote back a remembered scale for the property A had bound, the next two frames would
    // overwrite this 4.
    animator->transform().SetLocalScale(Vec3{4.0f});
    Step(2);
    EXPECT_EQ(animator->transform().LocalScale().x, 4.0f);
}

}  // namespace
