/*
 * Follows tweens through their life: delay, start, progress, completion, kill, and the loss of
 * their target or scene. Tests make a tween through the fixture's tween system, step whole frames,
 * then read the handle, the target and counters bumped by completion callbacks. Handles are kept
 * past the end on purpose, since a stale one must read as not playing and do nothing. Time is
 * counted in frames of 1/60 s, so many checks sit on the frame just before and the frame just
 * after an expected change.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "common/case_name.h"
#include "platform/core/component.h"
#include "platform/routine/routine.h"
#include "tween_fixture.h"

using namespace platform;
using tween_test::TweenFixture;

namespace {

class TweenTest : public TweenFixture {};

TEST_F(TweenTest, MoveEndsExactlyOnItsEndValueOnItsLastFrame) {
    // Neither these starts nor these ends are exact in binary floating point, so the exact
    // comparison below leaves no room for rounding left over from interpolation.
    GameObject& obj = Make("obj", Vec3{0.1f, 0.2f, 0.3f});
    const Vec3 end{3.7f, -1.3f, 2.9f};
    Tween tween = tweens->Move(obj, end, 1.0f);
    Step(59);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_NE(PositionOf(obj), end);
    Step(1);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(PositionOf(obj), end);
    // Further frames must not write to the object again.
    Step(10);
    EXPECT_EQ(PositionOf(obj), end);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    GameObject& obj = Make();
    tweens->Move(obj, Vec3{10.0f, 0.0f, 0.0f}, 1.0f);
    Step(30);
    // OutQuad at progress 0.5 is 1 - 0.5 * 0.5 = 0.75, so x is 7.5. A linear ease would give 5.
    EXPECT_NEAR(PositionOf(obj).x, 7.5f, 1e-4f);
}

// Each frame sets the value from the progress: a push from elsewhere is
// overwritten, not added to.
TEST_F(TweenTest, ValuesComeFromProgressNotAccumulation) {
    GameObject& obj = Make();
    tweens->Move(obj, Vec3{10.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    Step(30);
    EXPECT_NEAR(PositionOf(obj).x, 5.0f, 1e-4f);
    obj.transform().SetPosition(Vec3{100.0f, 0.0f, 0.0f});
    Step(1);
    // Frame 31 gives 10 * 31 / 60 = 31/6, about 5.17. Adding a frame's movement to the pushed
    // position would give a little over 100.
    EXPECT_NEAR(PositionOf(obj).x, 31.0f / 6.0f, 1e-4f);
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstStep) {
    GameObject& obj = Make();
    int calls = 0;
    Tween tween = tweens->Scale(obj, Vec3{2.0f}, 0.0f).OnComplete([&calls] { ++calls; });
    // Making the tween writes nothing, even with no duration; the value changes in the first step.
    EXPECT_EQ(obj.transform().LocalScale(), Vec3{1.0f});
    Step(1);
    EXPECT_EQ(obj.transform().LocalScale(), Vec3{2.0f});
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, DelayHoldsTheValueAndTheStartIsTakenWhenItBegins) {
    GameObject& obj = Make();
    Tween tween =
        tweens->Move(obj, Vec3{3.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    // The delay is 30 frames, so after 29 the object has not moved.
    Step(29);
    EXPECT_EQ(PositionOf(obj), Vec3{0.0f});
    // Moved by other code during the delay: the tween starts from here.
    obj.transform().SetPosition(Vec3{1.0f, 0.0f, 0.0f});
    // One frame ends the delay and 30 more are half of the tween. Starting from x 1 toward 3 that
    // is 2; a start taken at creation, x 0, would give 1.5.
    Step(1 + 30);
    EXPECT_NEAR(PositionOf(obj).x, 2.0f, 1e-4f);
    EXPECT_TRUE(tween.IsPlaying());
    Step(30);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(PositionOf(obj).x, 3.0f);
}

TEST_F(TweenTest, CompletionCallbackRunsOnce) {
    GameObject& obj = Make();
    int calls = 0;
    std::int64_t frame = -1;
    tweens->Move(obj, Vec3{1.0f}, 0.5f).OnComplete([&calls, &frame] {
        ++calls;
        frame = Time::frameCount();
    });
    // Runs well past the end at frame 30, so a repeated callback would show in the count.
    Step(120);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(frame, 30);
}

// One way of killing a tween: when it happens, whether it completes, and what the position and the
// callback count must be afterwards.
struct KillCase {
    const char* name;
    float delay;
    // Zero kills the tween before it has been stepped at all.
    std::int64_t framesBeforeKill;
    bool complete;
    bool endsAtEnd;
    int calls;
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class KillTween : public TweenFixture, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillTween, StopsWhereItIsOrJumpsToTheEnd) {
    const KillCase c = GetParam();
    GameObject& obj = Make();
    int calls = 0;
    Tween tween =
        tweens->Move(obj, Vec3{4.0f, 0.0f, 0.0f}, 1.0f).SetDelay(c.delay).OnComplete([&calls] {
            ++calls;
        });
    Step(c.framesBeforeKill);
    // Read just before the kill, as a tween that stops without completing must leave the object
    // exactly here.
    const Vec3 before = PositionOf(obj);
    tween.Kill(c.complete);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(PositionOf(obj), (c.endsAtEnd ? Vec3{4.0f, 0.0f, 0.0f} : before));
    EXPECT_EQ(calls, c.calls);
    const Vec3 afterKill = PositionOf(obj);
    // 120 frames cover the longest case, a 1 s delay plus 1 s of movement, so a tween that
    // survived the kill would have moved the object by now.
    Step(120);
    EXPECT_EQ(PositionOf(obj), afterKill);
    EXPECT_EQ(calls, c.calls);
    tween.Kill(true);  // a second kill does nothing
    EXPECT_EQ(calls, c.calls);
}

// Completing works from each stage, including before the first step and during the delay, when the
// tween has not yet written a value.
INSTANTIATE_TEST_SUITE_P(
    Cases, KillTween,
    ::testing::Values(KillCase{"MidwayStays", 0.0f, 30, false, false, 0},
                      KillCase{"MidwayCompletes", 0.0f, 30, true, true, 1},
                      KillCase{"BeforeFirstStepCompletes", 0.0f, 0, true, true, 1},
                      KillCase{"DuringDelayCompletes", 1.0f, 10, true, true, 1},
                      KillCase{"DuringDelayStays", 1.0f, 10, false, false, 0}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// An empty component, needed as a tween target that can be destroyed while its object lives on.
class Probe final : public Component {};

TEST_F(TweenTest, TweenWhoseTargetIsDestroyedDiesQuietly) {
    GameObject& obj = Make();
    GameObject& panel = Make("panel");
    Probe& probe = panel.AddComponent<Probe>();
    int calls = 0;
    float alpha = 0.0f;
    Tween move = tweens->Move(obj, Vec3{1.0f}, 1.0f).OnComplete([&calls] { ++calls; });
    Tween fade = tweens->Float(probe, 0.0f, 1.0f, 1.0f, [&alpha](float a) { alpha = a; })
                     .OnComplete([&calls] { ++calls; });
    Step(10);
    engine.scene().Destroy(obj);
    engine.scene().Destroy(probe);  // a component target: the object stays
    const float alphaAtDeath = alpha;
    // Checked before the next step: the handles read as not playing as soon as the target is gone.
    EXPECT_FALSE(move.IsPlaying());
    EXPECT_FALSE(fade.IsPlaying());
    Step(100);
    EXPECT_EQ(calls, 0);
    // The setter captures a local variable that outlives the component, so a late call would show
    // up as a changed value.
    EXPECT_EQ(alpha, alphaAtDeath);
    move.Kill(true);  // a stale handle: nothing
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, KillCompleteOnATweenWhoseTargetIsGoneCallsNothing) {
    GameObject& obj = Make();
    int calls = 0;
    Tween move = tweens->Move(obj, Vec3{1.0f}, 1.0f).OnComplete([&calls] { ++calls; });
    // Destroyed before the first step, so the kill below would have to jump a missing object to
    // its end.
    engine.scene().Destroy(obj);
    move.Kill(true);
    EXPECT_FALSE(move.IsPlaying());
    EXPECT_EQ(calls, 0);
}

// A callback destroying the target of a tween stepped later in the same frame.
TEST_F(TweenTest, TargetDestroyedByAnotherTweensCallbackInTheSameStep) {
    GameObject& first = Make("first");
    GameObject& second = Make("second");
    int calls = 0;
    Scene* scene = &engine.scene();
    GameObject* doomed = &second;
    tweens->Move(first, Vec3{1.0f}, 0.5f).OnComplete([scene, doomed] { scene->Destroy(*doomed); });
    Tween later = tweens->Move(second, Vec3{1.0f}, 0.5f).OnComplete([&calls] { ++calls; });
    // Both tweens end on frame 30. The first one's callback destroys the second target within that
    // step, before the second tween completes, so the second callback must not run.
    Step(30);
    EXPECT_FALSE(later.IsPlaying());
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, TimeScaleThreeFinishesInAThirdOfTheRealTime) {
    GameObject& obj = Make();
    Time::SetTimeScale(3.0f);
    Tween tween = tweens->Move(obj, Vec3{1.0f}, 1.0f);
    // Each real frame counts as 3/60 = 0.05 s of game time: 19 frames make 0.95 s and the 20th
    // reaches 1 s.
    Step(19);
    EXPECT_TRUE(tween.IsPlaying());
    Step(1);
    EXPECT_FALSE(tween.IsPlaying());
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeTweens) {
    GameObject& obj = Make();
    Time::SetTimeScale(0.0f);
    Tween tween = tweens->Move(obj, Vec3{1.0f}, 1.0f);
    // Two real seconds pass, twice the duration, but no game time does.
    Step(120);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_EQ(PositionOf(obj), Vec3{0.0f});
}

class RealTimeTween : public TweenFixture, public ::testing::WithParamInterface<float> {};

TEST_P(RealTimeTween, IgnoresTheTimeScale) {
    GameObject& obj = Make();
    Time::SetTimeScale(GetParam());
    Tween tween = tweens->Move(obj, Vec3{1.0f}, 1.0f).SetRealTime();
    // The expected 59 and 60 frames are the same for each scale, even for 0, where a game time
    // tween would not move.
    Step(59);
    EXPECT_TRUE(tween.IsPlaying());
    Step(1);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(PositionOf(obj), Vec3{1.0f});
}

INSTANTIATE_TEST_SUITE_P(Scales, RealTimeTween, ::testing::Values(3.0f, 0.0f, 0.5f),
                         PrintedName{"scale"});

class Waiter final : public Component {
public:
    // Stays -1 until the routine gets past its wait.
    std::int64_t resumedFrame = -1;
    Routine AwaitTween(Tween tween) {
        co_await Wait::Completion(tween);
        resumedFrame = Time::frameCount();
    }
};

// The tween ends in the tween phase of frame 60; routines run before tweens,
// so the routine sees it in frame 61.
TEST_F(TweenTest, WaitCompletionResumesARoutineAfterTheTweenEnds) {
    GameObject& obj = Make();
    Waiter& waiter = obj.AddComponent<Waiter>();
    Tween tween = tweens->Move(obj, Vec3{1.0f}, 1.0f);
    waiter.StartRoutine(waiter.AwaitTween(tween));
    Step(60);
    EXPECT_EQ(waiter.resumedFrame, -1);
    Step(1);
    EXPECT_EQ(waiter.resumedFrame, 61);
}

TEST_F(TweenTest, WaitCompletionResumesWhenTheTweenIsKilled) {
    GameObject& obj = Make();
    Waiter& waiter = obj.AddComponent<Waiter>();
    Tween tween = tweens->Move(obj, Vec3{1.0f}, 1.0f);
    waiter.StartRoutine(waiter.AwaitTween(tween));
    Step(10);
    // Killed between frames 10 and 11. The routine finds the tween ended when frame 11 runs it,
    // without waiting for the original end at frame 60.
    tween.Kill();
    Step(1);
    EXPECT_EQ(waiter.resumedFrame, 11);
}

TEST_F(TweenTest, KillTweensOfKillsOnlyThatTargetsTweens) {
    GameObject& a = Make("a");
    GameObject& b = Make("b");
    float value = 0.0f;
    Tween moveA = tweens->Move(a, Vec3{1.0f}, 1.0f);
    Tween scaleA = tweens->Scale(a, Vec3{2.0f}, 1.0f);
    Tween floatA = tweens->Float(a, 0.0f, 1.0f, 1.0f, [&value](float v) { value = v; });
    Sequence holdingA = tweens->CreateSequence();
    // The sequence moves b first and reaches a only after 60 frames. At frame 10 its part for a
    // has not begun, yet it still counts as holding a.
    holdingA.Append(tweens->Move(b, Vec3{2.0f}, 1.0f)).Append(tweens->Move(a, Vec3{3.0f}, 1.0f));
    Tween moveB = tweens->Move(b, Vec3{1.0f}, 1.0f);
    Step(10);
    tweens->KillTweensOf(a);
    EXPECT_FALSE(moveA.IsPlaying());
    EXPECT_FALSE(scaleA.IsPlaying());
    EXPECT_FALSE(floatA.IsPlaying());
    EXPECT_FALSE(holdingA.IsPlaying());
    EXPECT_TRUE(moveB.IsPlaying());
    // Only moveB is left: the sequence goes as a whole, including the part that was moving b.
    EXPECT_EQ(tweens->PlayingCount(), 1u);
}

TEST_F(TweenTest, KillTweensOfWithCompleteJumpsToTheEnds) {
    GameObject& a = Make("a");
    int calls = 0;
    tweens->Move(a, Vec3{1.0f, 2.0f, 3.0f}, 1.0f).OnComplete([&calls] { ++calls; });
    tweens->Scale(a, Vec3{2.0f}, 1.0f).OnComplete([&calls] { ++calls; });
    // Nothing has been stepped, so both tweens jump to their ends from the unstarted state, and
    // each callback runs once inside this call.
    tweens->KillTweensOf(a, true);
    EXPECT_EQ(PositionOf(a), (Vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(a.transform().LocalScale(), Vec3{2.0f});
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(tweens->PlayingCount(), 0u);
}

// The old handle names a slot that a new tween now uses.
TEST_F(TweenTest, AStaleHandleDoesNotReachTheTweenThatReusesItsSlot) {
    GameObject& obj = Make();
    Tween old = tweens->Move(obj, Vec3{1.0f}, 0.1f);
    // 0.1 s is 6 frames, so the tween has ended and its slot is free for the next one.
    Step(10);
    ASSERT_FALSE(old.IsPlaying());
    Tween fresh = tweens->Move(obj, Vec3{2.0f}, 1.0f);
    old.Kill();
    // If these reached the new tween, the 5 s delay would keep the object from arriving at 2
    // within the 60 frames below.
    old.SetDelay(5.0f).SetEase(Ease::InBack);
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_EQ(old.Duration(), 0.0f);
    EXPECT_EQ(fresh.Duration(), 1.0f);
    EXPECT_FALSE(Tween{}.IsPlaying());
    Step(60);
    EXPECT_EQ(PositionOf(obj), Vec3{2.0f});
}

TEST_F(TweenTest, HandlesReadNotPlayingOnceTheSceneIsGone) {
    GameObject& obj = Make();
    Tween tween = tweens->Move(obj, Vec3{1.0f}, 1.0f);
    // obj and the fixture's tweens pointer belong to the scene from before the rebuild, so only
    // the handle may be used from here on.
    engine.Rebuild();
    EXPECT_FALSE(tween.IsPlaying());
    tween.Kill(true);
    tween.SetEase(Ease::Linear);
}

// A chain made from a callback: the next tween begins in the next frame.
TEST_F(TweenTest, TweenMadeInACompletionCallbackBeginsNextFrame) {
    GameObject& obj = Make();
    TweenSystem* system = tweens;
    GameObject* target = &obj;
    std::int64_t secondDone = -1;
    // The system and target are captured as pointer copies because the callback runs during later
    // steps. secondDone is captured by reference and has to outlive those steps.
    tweens->Move(obj, Vec3{1.0f, 0.0f, 0.0f}, 1.0f).OnComplete([system, target, &secondDone] {
        system->Move(*target, Vec3{2.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&secondDone] {
            secondDone = Time::frameCount();
        });
    });
    // Frame 60 ends the first tween and makes the second, whose first step is frame 61, with
    // progress 1/60.
    Step(61);
    EXPECT_NEAR(PositionOf(obj).x, 1.0f + Evaluate(kDefaultEase, 1.0f / 60.0f), 1e-4f);
    Step(60);
    // Frames 61 to 120 are the second tween's 60 frames.
    EXPECT_EQ(secondDone, 120);
    EXPECT_EQ(PositionOf(obj).x, 2.0f);
}

TEST_F(TweenTest, ATweenKilledByItsOwnSetterStopsCleanly) {
    float last = 0.0f;
    int calls = 0;
    Tween tween;
    // The setter needs the handle that Float has yet to return, so it takes the variable's
    // address. That works because the setter is first called in a step, after the assignment.
    Tween* self = &tween;
    tween = tweens->Float(0.0f, 1.0f, 1.0f, [&last, self](float v) {
        last = v;
        // With the default OutQuad, frame 18 is the first past the half: progress 0.3 gives 1 -
        // 0.7 * 0.7 = 0.51. That stays the last value.
        if (v > 0.5f) self->Kill();
    });
    tween.OnComplete([&calls] { ++calls; });
    Step(120);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_GT(last, 0.5f);
    EXPECT_LT(last, 1.0f);
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, NegativeDurationCountsAsZero) {
    GameObject& obj = Make();
    Tween tween = tweens->Move(obj, Vec3{1.0f}, -2.0f);
    // The duration is clamped when the tween is made, so the handle reads 0 and a single step
    // completes it.
    EXPECT_EQ(tween.Duration(), 0.0f);
    Step(1);
    EXPECT_EQ(PositionOf(obj), Vec3{1.0f});
}

}  // namespace
