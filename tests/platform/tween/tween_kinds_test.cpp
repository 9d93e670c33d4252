/*
 * Plays single tweens of different kinds on a fixture object and compares the transform, or the
 * values handed to a setter, with the curve that kind should follow. Each test starts its tween
 * before stepping, so elapsed seconds are the stepped frames divided by 60. Values along the way
 * get a tolerance, while landing on an end that the tween writes directly is compared exactly. The
 * jump and scale punch suites run one body over a table of samples or shapes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/case_name.h"
#include "tween_fixture.h"

using namespace platform;
using tween_test::TweenFixture;

namespace {

class TweenKinds : public TweenFixture {};

// Jump from (0, 0, 0) to (4, 1, 0): 2 hops of height 2 over 1 s.
struct JumpSample {
    // Frames stepped before sampling; progress is frame / 60 because the jump lasts 1 s.
    std::int64_t frame;
    float x;
    float y;
};

void PrintTo(const JumpSample& c, std::ostream* os) { *os << "frame " << c.frame; }

class JumpPath : public TweenFixture, public ::testing::WithParamInterface<JumpSample> {};

// The sample at frame 20 shows the hop's shape. Progress is 1/3, so x is 4/3 and the base line is
// 1/3. With two hops the first covers progress 0 to 1/2, so the jump is 2/3 through it, and the
// parabola 4 * 2/3 * 1/3 gives 8/9 of the height 2.
TEST_P(JumpPath, GroundMovesLinearlyAndHopsRiseFromTheBlendedBaseLine) {
    const JumpSample s = GetParam();
    GameObject& obj = Make();
    tweens->Jump(obj, Vec3{4.0f, 1.0f, 0.0f}, 2.0f, 2, 1.0f);
    Step(s.frame);
    EXPECT_NEAR(PositionOf(obj).x, s.x, 1e-4f);
    EXPECT_NEAR(PositionOf(obj).y, s.y, 1e-4f);
    EXPECT_NEAR(PositionOf(obj).z, 0.0f, 1e-6f);
}

// Base line at progress t is t (from 0 to 1); hop peaks add 2.
INSTANTIATE_TEST_SUITE_P(Samples, JumpPath,
                         ::testing::Values(JumpSample{15, 1.0f, 0.25f + 2.0f},  // first peak
                                           JumpSample{30, 2.0f, 0.5f},          // between hops
                                           JumpSample{45, 3.0f, 0.75f + 2.0f},  // second peak
                                           JumpSample{20, 4.0f / 3.0f,
                                                      1.0f / 3.0f + 2.0f * 8.0f / 9.0f}),
                         PrintedName{});

TEST_F(TweenKinds, JumpNeverDipsBelowItsBaseLineAndLandsExactly) {
    GameObject& obj = Make("jumper", Vec3{1.0f, 2.0f, 3.0f});
    const Vec3 end{-3.0f, 0.5f, 7.0f};
    Tween jump = tweens->Jump(obj, end, 1.5f, 3, 1.0f);
    // Stops one frame short of the end, so each pass sees a jump still in the air.
    for (int frame = 1; frame < 60; ++frame) {
        Step(1);
        const float t = static_cast<float>(frame) / 60.0f;
        // The base line falls from 2 to 0.5. At frame 30 it is 1.25, so y must lie between 1.25
        // and 2.75.
        const float base = 2.0f + (0.5f - 2.0f) * t;
        ASSERT_GE(PositionOf(obj).y, base - 1e-4f) << "frame " << frame;
        ASSERT_LE(PositionOf(obj).y, base + 1.5f + 1e-4f) << "frame " << frame;
    }
    Step(1);
    EXPECT_FALSE(jump.IsPlaying());
    EXPECT_EQ(PositionOf(obj), end);
}

TEST_F(TweenKinds, MoveHeightLeavesTheGroundPlaneToOthers) {
    GameObject& obj = Make("obj", Vec3{1.0f, 0.0f, 2.0f});
    tweens->MoveHeight(obj, 4.0f, 1.0f).SetEase(Ease::Linear);
    Step(30);
    // Halfway through, x and z are changed from outside and y is passed back unchanged. A tween
    // that wrote the whole position would put x and z back to 1 and 2.
    obj.transform().SetPosition(Vec3{5.0f, PositionOf(obj).y, -1.0f});
    Step(30);
    EXPECT_NEAR(PositionOf(obj).x, 5.0f, 1e-5f);
    EXPECT_NEAR(PositionOf(obj).z, -1.0f, 1e-5f);
    EXPECT_EQ(PositionOf(obj).y, 4.0f);
}

TEST_F(TweenKinds, MoveLocalWorksUnderAParent) {
    GameObject& parent = Make("parent", Vec3{10.0f, 0.0f, 0.0f});
    GameObject& child = engine.scene().CreateObject("child", &parent);
    // The end is relative to the parent: local x 0 under a parent at x 10 is world x 10. 0.5 s is
    // 30 frames.
    tweens->MoveLocal(child, Vec3{0.0f, 1.0f, 0.0f}, 0.5f);
    Step(30);
    EXPECT_EQ(child.transform().LocalPosition(), (Vec3{0.0f, 1.0f, 0.0f}));
    EXPECT_NEAR(PositionOf(child).x, 10.0f, 1e-5f);
    EXPECT_NEAR(PositionOf(child).y, 1.0f, 1e-5f);
}

TEST_F(TweenKinds, MoveSetsTheWorldPositionUnderAParent) {
    GameObject& parent = Make("parent", Vec3{10.0f, 0.0f, 0.0f});
    GameObject& child = engine.scene().CreateObject("child", &parent);
    // The end is in world space here, so for world x 0 the child's local x has to come out as -10.
    tweens->Move(child, Vec3{0.0f, 0.0f, 5.0f}, 0.5f);
    Step(30);
    EXPECT_NEAR(PositionOf(child).x, 0.0f, 1e-5f);
    EXPECT_NEAR(PositionOf(child).z, 5.0f, 1e-5f);
}

TEST_F(TweenKinds, ScaleWithOutBackOvershootsThenSettlesExactly) {
    GameObject& obj = Make();
    tweens->Scale(obj, Vec3{2.0f}, 1.0f).SetEase(Ease::OutBack);
    float largest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        Step(1);
        largest = std::max(largest, obj.transform().LocalScale().x);
    }
    // From 1 to 2 this asks for an overshoot of more than 5% of the distance, which an ease that
    // stays within its ends cannot give.
    EXPECT_GT(largest, 2.05f);
    EXPECT_EQ(obj.transform().LocalScale(), Vec3{2.0f});
}

// A punch shape: how often it swings and how far it swings back past the start. Elasticity 0 keeps
// it on the punch's side.
struct PunchCase {
    const char* name;
    int vibrations;
    float elasticity;
};

void PrintTo(const PunchCase& c, std::ostream* os) { *os << c.name; }

class PunchScale : public TweenFixture, public ::testing::WithParamInterface<PunchCase> {
protected:
    // Local scale x at every frame of a 1 s punch of +0.5 from scale 1.5.
    std::vector<float> Run() {
        const PunchCase c = GetParam();
        GameObject& obj = Make();
        obj.transform().SetLocalScale(Vec3{1.5f});
        Tween punch = tweens->PunchScale(obj, Vec3{0.5f}, 1.0f, c.vibrations, c.elasticity);
        std::vector<float> xs;
        for (int frame = 0; frame < 60; ++frame) {
            Step(1);
            xs.push_back(obj.transform().LocalScale().x);
        }
        // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void.
        EXPECT_FALSE(punch.IsPlaying());
        EXPECT_EQ(obj.transform().LocalScale(), Vec3{1.5f}) << "a punch ends exactly at its start";
        return xs;
    }
};

TEST_P(PunchScale, LeavesTowardThePunchAndEndsExactlyAtItsStart) {
    const PunchCase c = GetParam();
    const std::vector<float> xs = Run();
    EXPECT_GT(xs.front(), 1.5f);
    const float highest = *std::max_element(xs.begin(), xs.end());
    const float lowest = *std::min_element(xs.begin(), xs.end());
    // The peak is 1.5 + 0.5 = 2. The tolerance is wide because values are read once per frame and
    // the true peak may fall between two frames.
    EXPECT_NEAR(highest, 2.0f, 0.02f);
    // The single vibration with elasticity 1 takes neither branch: it has no second swing to cross
    // over with.
    if (c.elasticity == 0.0f) {
        EXPECT_GE(lowest, 1.5f) << "elasticity 0 crossed to the other side";
    } else if (c.vibrations > 1) {
        EXPECT_LT(lowest, 1.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PunchScale,
                         ::testing::Values(PunchCase{"Elastic", 10, 1.0f},
                                           PunchCase{"Stiff", 10, 0.0f},
                                           PunchCase{"StiffTwo", 2, 0.0f},
                                           PunchCase{"One", 1, 1.0f}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Counts changes of direction. Equal neighbours count as no change, and one turn means a single
// rise followed by a single fall.
TEST_F(TweenKinds, PunchWithOneVibrationGoesOutOnceAndBack) {
    GameObject& obj = Make();
    tweens->PunchScale(obj, Vec3{1.0f}, 1.0f, 1, 1.0f);
    float previous = 1.0f;
    int turns = 0;
    bool rising = true;
    for (int frame = 0; frame < 60; ++frame) {
        Step(1);
        const float x = obj.transform().LocalScale().x;
        ASSERT_GE(x, 1.0f);
        if (rising && x < previous) {
            rising = false;
            ++turns;
        } else if (!rising && x > previous) {
            rising = true;
            ++turns;
        }
        previous = x;
    }
    EXPECT_EQ(turns, 1);
}

TEST_F(TweenKinds, FloatThroughASetterReachesItsEndExactly) {
    GameObject& owner = Make();
    std::vector<float> values;
    tweens->Float(owner, 0.2f, 0.9f, 0.5f, [&values](float v) { values.push_back(v); })
        .SetEase(Ease::InQuad);
    Step(40);
    // The tween lasts 30 frames of the 40 stepped, so 30 values mean one setter call per frame and
    // none after the end.
    ASSERT_EQ(values.size(), 30u);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    // Index 14 is frame 15, progress 0.5. InQuad squares it to 0.25, so the value is 0.2 + 0.7 *
    // 0.25 = 0.375.
    EXPECT_NEAR(values[14], 0.2f + 0.7f * 0.25f, 1e-4f);
    EXPECT_EQ(values.back(), 0.9f);
}

TEST_F(TweenKinds, PunchFloatEndsExactlyAtItsStart) {
    GameObject& owner = Make();
    float value = 0.0f;
    tweens->PunchFloat(
        owner, 0.3f, 0.2f, 0.5f, [&value](float v) { value = v; }, 4, 0.5f);
    Step(1);
    EXPECT_GT(value, 0.3f);
    // 1 + 29 frames make up the full 0.5 s.
    Step(29);
    EXPECT_EQ(value, 0.3f);
}

}  // namespace
