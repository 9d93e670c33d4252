/*
 * Checks how a sequence places tweens, intervals and callbacks on one timeline and drives them
 * from there. Tests build a sequence, advance it with Step, and compare the frames or values seen
 * with those worked out at 60 frames a second, so 0.25 s is frame 15. Recorded supplies tweens
 * that note their first and last frame in a Span. Other tests cover killing, destroyed targets,
 * nesting, late additions and waiting in a routine.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/log/log_capture.h"
#include "platform/routine/routine.h"
#include "tween_fixture.h"

using namespace platform;
using tween_test::TweenFixture;

namespace {

// When an item of a sequence was first applied and when it ended, in frames.
struct Span {
    // -1 marks an event that has not happened, which no frame count can be mistaken for.
    std::int64_t first = -1;
    std::int64_t done = -1;
};

class SequenceTest : public TweenFixture {
protected:
    // An unbound float tween that records its span.
    Tween Recorded(Span* span, float duration) {
        // Both callbacks keep the raw pointer, so the Span must outlive the tween.
        return tweens
            ->Float(0.0f, 1.0f, duration,
                    [span](float) {
                        // The setter runs on each update, so only the first call may store the
                        // frame.
                        if (span->first < 0) span->first = Time::frameCount();
                    })
            .OnComplete([span] { span->done = Time::frameCount(); });
    }
};

// The 1 s fade inserted at 1.75 s ends at 2.75 s, and so does the sequence.
TEST_F(SequenceTest, InsertedFadeEndsAtItsPlaceAndTheSequenceWithIt) {
    GameObject& obj = Make();
    float alpha = 0.0f;
    int calls = 0;
    std::int64_t doneFrame = -1;
    Sequence sequence = tweens->CreateSequence();
    sequence.Append(tweens->Move(obj, Vec3{1.0f}, 1.0f))
        .Insert(1.75f, tweens->Float(obj, 0.0f, 1.0f, 1.0f, [&alpha](float a) { alpha = a; })
                           .SetEase(Ease::Linear))
        .OnComplete([&calls, &doneFrame] {
            ++calls;
            doneFrame = Time::frameCount();
        });
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.75f);
    // Frame 104 is 1.733 s, the last one before the fade's place at 1.75 s.
    Step(104);
    EXPECT_EQ(alpha, 0.0f);
    Step(30);  // 2.2333 s
    EXPECT_NEAR(alpha, (134.0f / 60.0f) - 1.75f, 1e-4f);
    // Frame 164 is 2.733 s, one frame short of the end at 2.75 * 60 = 165.
    Step(30);  // frame 164
    EXPECT_TRUE(sequence.IsPlaying());
    Step(1);
    EXPECT_FALSE(sequence.IsPlaying());
    EXPECT_EQ(alpha, 1.0f);
    EXPECT_EQ(doneFrame, 165);
    // Running on past the end shows that the completion callback does not fire again.
    Step(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceItemsInTime) {
    // Sized up front because the tweens hold pointers to the elements, and a growing vector would
    // move them.
    std::vector<Span> spans(6);
    Sequence sequence = tweens->CreateSequence();
    sequence
        .Append(Recorded(&spans[0], 1.0f))                 // 0.00 .. 1.00
        .Join(Recorded(&spans[1], 0.5f))                   // 0.00 .. 0.50
        .Append(Recorded(&spans[2], 0.5f))                 // 1.00 .. 1.50
        .AppendInterval(0.5f)                              // to 2.00
        .Append(Recorded(&spans[3], 0.25f))                // 2.00 .. 2.25
        .Insert(0.25f, Recorded(&spans[4], 0.5f))          // 0.25 .. 0.75
        .Join(Recorded(&spans[5], 0.25f).SetDelay(0.5f));  // 0.75 .. 1.00
    // The furthest end counts, not the item added last: the final Join ends at 1.00, but the
    // fourth item runs until 2.25.
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.25f);
    Step(200);
    // Items starting at 0 are first applied in frame 1, the first one stepped. A later item is
    // applied in the frame that reaches its start, so the third begins in frame 60, the very frame
    // in which the first ends.
    const std::vector<Span> expected{{1, 60}, {1, 30}, {60, 90}, {120, 135}, {15, 45}, {45, 60}};
    for (std::size_t i = 0; i < spans.size(); ++i) {
        EXPECT_EQ(spans[i].first, expected[i].first) << "item " << i;
        EXPECT_EQ(spans[i].done, expected[i].done) << "item " << i;
    }
}

TEST_F(SequenceTest, CallbacksRunOnceAtTheirPlace) {
    std::vector<std::int64_t> frames;
    Sequence sequence = tweens->CreateSequence();
    sequence.AppendInterval(0.5f)
        .AppendCallback([&frames] { frames.push_back(Time::frameCount()); })
        .AppendInterval(0.5f)
        .InsertCallback(0.25f, [&frames] { frames.push_back(Time::frameCount()); });
    Step(120);
    // Order follows the place in time and not the order of adding: the callback inserted last, at
    // 0.25 s, runs first.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{15, 30}));
    EXPECT_FALSE(sequence.IsPlaying());
}

// A placed tween waits for the sequence and takes its start when reached.
TEST_F(SequenceTest, ATweenInASequenceIsDrivenByItNotOnItsOwn) {
    GameObject& obj = Make();
    Tween move = tweens->Move(obj, Vec3{3.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    Sequence sequence = tweens->CreateSequence();
    sequence.AppendInterval(1.0f).Append(move);
    Step(30);
    EXPECT_EQ(PositionOf(obj), Vec3{0.0f});
    // A tween waiting for its place counts as playing although it has not moved anything yet.
    EXPECT_TRUE(move.IsPlaying());
    obj.transform().SetPosition(Vec3{1.0f, 0.0f, 0.0f});
    Step(60);
    // Frame 90 is halfway through the move, from the new start 1 to 3, which gives 2. A start
    // taken at creation would give 1.5.
    EXPECT_NEAR(PositionOf(obj).x, 2.0f, 1e-4f);
    Step(30);
    EXPECT_FALSE(move.IsPlaying());
    EXPECT_FALSE(sequence.IsPlaying());
    EXPECT_EQ(PositionOf(obj).x, 3.0f);
}

TEST_F(SequenceTest, DelayAndRealTimeApplyToTheWholeSequence) {
    Span span;
    // Scaled time stands still, so any progress must come from real time.
    Time::SetTimeScale(0.0f);
    Sequence sequence = tweens->CreateSequence();
    sequence.Append(Recorded(&span, 0.5f)).SetDelay(0.5f).SetRealTime();
    Step(60);
    // The delay of 0.5 s is set on the sequence and shifts its item by 30 frames.
    EXPECT_EQ(span.first, 30);
    EXPECT_EQ(span.done, 60);
    EXPECT_FALSE(sequence.IsPlaying());
}

TEST_F(SequenceTest, KillCompleteFinishesEveryItemInOrderThenTheSequence) {
    GameObject& obj = Make();
    std::vector<std::string> order;
    Sequence sequence = tweens->CreateSequence();
    sequence
        .Append(
            tweens->Move(obj, Vec3{1.0f}, 1.0f).OnComplete([&order] { order.push_back("move"); }))
        .AppendCallback([&order] { order.push_back("callback"); })
        .Append(
            tweens->Scale(obj, Vec3{3.0f}, 1.0f).OnComplete([&order] { order.push_back("scale"); }))
        .OnComplete([&order] { order.push_back("sequence"); });
    Step(30);
    // At 0.5 s the move is half done and neither the callback nor the scale has begun. Completing
    // has to run all of them and leave both targets at their end values.
    sequence.Kill(true);
    EXPECT_EQ(order, (std::vector<std::string>{"move", "callback", "scale", "sequence"}));
    EXPECT_EQ(PositionOf(obj), Vec3{1.0f});
    EXPECT_EQ(obj.transform().LocalScale(), Vec3{3.0f});
    EXPECT_FALSE(sequence.IsPlaying());
}

TEST_F(SequenceTest, KillStopsEveryItemWithoutCallbacks) {
    GameObject& obj = Make();
    int calls = 0;
    Tween move = tweens->Move(obj, Vec3{1.0f}, 1.0f).OnComplete([&calls] { ++calls; });
    Sequence sequence = tweens->CreateSequence();
    sequence.Append(move).OnComplete([&calls] { ++calls; });
    Step(30);
    const Vec3 where = PositionOf(obj);
    sequence.Kill();
    EXPECT_FALSE(move.IsPlaying());
    Step(60);
    EXPECT_EQ(PositionOf(obj), where);
    EXPECT_EQ(calls, 0);
}

TEST_F(SequenceTest, ASequenceDiesQuietlyWhenAHeldTargetIsDestroyed) {
    GameObject& first = Make("first");
    GameObject& second = Make("second");
    int calls = 0;
    Sequence sequence = tweens->CreateSequence();
    sequence.Append(tweens->Move(first, Vec3{1.0f}, 0.5f))
        .AppendCallback([&calls] { ++calls; })
        .Append(tweens->Move(second, Vec3{1.0f}, 0.5f).OnComplete([&calls] { ++calls; }))
        .OnComplete([&calls] { ++calls; });
    Step(10);
    engine.scene().Destroy(second);  // its tween has not begun yet
    // No Step comes between the destruction and this check, so the sequence must end at once and
    // not at its next update.
    EXPECT_FALSE(sequence.IsPlaying());
    Step(120);
    EXPECT_EQ(calls, 0);
}

TEST_F(SequenceTest, NestedSequencePlaysAtItsPlace) {
    Span a;
    Span b;
    Sequence inner = tweens->CreateSequence();
    inner.Append(Recorded(&a, 0.25f)).Append(Recorded(&b, 0.25f));
    Sequence outer = tweens->CreateSequence();
    outer.AppendInterval(0.5f).Append(inner);
    // The inner sequence counts with its full length of 0.5 s after the interval.
    EXPECT_FLOAT_EQ(outer.Duration(), 1.0f);
    Step(60);
    EXPECT_EQ(a.first, 30);
    EXPECT_EQ(a.done, 45);
    EXPECT_EQ(b.done, 60);
    EXPECT_FALSE(inner.IsPlaying());
    EXPECT_FALSE(outer.IsPlaying());
}

TEST_F(SequenceTest, PlacingIntoASequenceThatHasBegunDoesNothing) {
    Sequence sequence = tweens->CreateSequence();
    sequence.AppendInterval(1.0f);
    Step(1);
    LogCapture log;
    Span span;
    Tween late = Recorded(&span, 1.0f);
    // The sequence took its first step above, which closes it to new items: it logs a warning and
    // keeps its length.
    sequence.Append(late);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "already begun"));
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.0f);
    // The refused tween plays on its own.
    Step(60);
    // The tween was made in frame 1 and runs for 60 frames.
    EXPECT_EQ(span.done, 61);
}

class SequenceWaiter final : public Component {
public:
    std::int64_t resumedFrame = -1;
    // The handle is taken by value, so the coroutine keeps its own copy while suspended.
    Routine AwaitSequence(Sequence sequence) {
        co_await Wait::Completion(sequence);
        resumedFrame = Time::frameCount();
    }
};

TEST_F(SequenceTest, WaitCompletionWorksOnASequence) {
    GameObject& obj = Make();
    SequenceWaiter& waiter = obj.AddComponent<SequenceWaiter>();
    Sequence sequence = tweens->CreateSequence();
    sequence.AppendInterval(0.5f).Append(tweens->Move(obj, Vec3{1.0f}, 0.5f));
    waiter.StartRoutine(waiter.AwaitSequence(sequence));
    Step(60);
    // The sequence ends in frame 60, but the routine resumes only in the frame after it.
    EXPECT_EQ(waiter.resumedFrame, -1);
    Step(1);
    EXPECT_EQ(waiter.resumedFrame, 61);
}

}  // namespace
