// The tween system's invariant checks fire on the faults they exist for:
// each case breaks the pool's bookkeeping through a test-only accessor and
// expects the next step to stop with the matching line. Only where the
// checks are compiled in.

#include <gtest/gtest.h>

#include "platform/core/invariant.h"
#include "tween_fixture.h"

namespace platform {

struct TweenSystemTestAccess {
    // A slot freed a second time (a subtree swept twice would do it).
    static void FreeLastFreedAgain(TweenSystem& tweens) {
        tweens._free.push_back(tweens._free.back());
    }
    // A playing tween dropped from the playing list: never stepped again,
    // never freed.
    static void LoseFirstPlaying(TweenSystem& tweens) {
        tweens._active.erase(tweens._active.begin());
    }
};

}  // namespace platform

using namespace platform;
using tween_test::TweenFixture;

namespace {

class TweenInvariants : public TweenFixture {
protected:
    void SetUp() override {
        if constexpr (!kInvariantChecks) GTEST_SKIP() << "invariant checks are compiled out";
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // One tween ended and freed, a sequence of two still playing.
        GameObject& target = Make();
        tweens->Scale(target, Vec3{2.0f}, 0.0f);
        sequence = tweens->CreateSequence();
        sequence.Append(tweens->Move(target, Vec3{1.0f}, 1.0f))
            .Join(tweens->Scale(target, Vec3{3.0f}, 0.5f));
        Step(2);
    }

    Sequence sequence;
};

TEST_F(TweenInvariants, APoolInUsePasses) {
    ASSERT_TRUE(sequence.IsPlaying());
    tweens->Validate();
}

TEST_F(TweenInvariants, ASlotFreedTwiceStopsTheStep) {
    EXPECT_DEATH(
        {
            TweenSystemTestAccess::FreeLastFreedAgain(*tweens);
            Step(1);
        },
        "a slot is in the free list twice");
}

TEST_F(TweenInvariants, APlayingTweenLostFromThePlayingListStopsTheStep) {
    EXPECT_DEATH(
        {
            TweenSystemTestAccess::LoseFirstPlaying(*tweens);
            Step(1);
        },
        "a slot in use is reached from neither the playing list nor a sequence");
}

}  // namespace
