/*
 * Checks the shape of the curves behind jump and punch tweens by evaluating them at known points
 * and across a dense grid. JumpHops tests hop boundaries, hop middles and the range for several
 * hop counts. Punch groups the samples by swing and compares the peaks, for several vibration
 * counts and elasticities. Plain tests cover the odd arguments: too few hops, and elasticity
 * outside its range.
 */
#include "platform/tween/tween_curves.h"
#include "common/case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace platform;

namespace {

constexpr int kSamples = 10000;

// Gives exactly 0 for the first index and exactly 1 for kSamples, so the loops below run up to and
// including kSamples.
float At(int i) { return static_cast<float>(i) / static_cast<float>(kSamples); }

class JumpHops : public ::testing::TestWithParam<int> {};

TEST_P(JumpHops, EveryHopLeavesAndReturnsToTheBaseLineAndPeaksAtOne) {
    const int hops = GetParam();
    // Includes both ends: 3 hops have the four boundaries 0, 1/3, 2/3 and 1, and the middles 1/6,
    // 1/2 and 5/6.
    for (int hop = 0; hop <= hops; ++hop) {
        const float boundary = static_cast<float>(hop) / static_cast<float>(hops);
        EXPECT_NEAR(JumpHopFactor(boundary, hops), 0.0f, 1e-5f) << "hop boundary " << hop;
    }
    for (int hop = 0; hop < hops; ++hop) {
        const float middle = (static_cast<float>(hop) + 0.5f) / static_cast<float>(hops);
        EXPECT_NEAR(JumpHopFactor(middle, hops), 1.0f, 1e-5f) << "hop middle " << hop;
    }
    for (int i = 0; i <= kSamples; ++i) {
        const float h = JumpHopFactor(At(i), hops);
        ASSERT_GE(h, 0.0f);
        ASSERT_LE(h, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, JumpHops, ::testing::Values(1, 2, 3, 5), PrintedName{"hops"});

TEST(JumpHopFactor, FewerThanOneHopCountsAsOne) {
    // 0.5 is the middle of a single hop, so the peak value shows that one hop was used.
    EXPECT_FLOAT_EQ(JumpHopFactor(0.5f, 0), 1.0f);
    EXPECT_FLOAT_EQ(JumpHopFactor(0.5f, -3), 1.0f);
}

struct PunchCase {
    // Must be at least 1, since the test subtracts 1 from the number of peaks to find the last
    // swing.
    int vibrations;
    float elasticity;
};

void PrintTo(const PunchCase& c, std::ostream* os) {
    *os << c.vibrations << " vibrations elasticity " << c.elasticity;
}

class Punch : public ::testing::TestWithParam<PunchCase> {};

TEST_P(Punch, LeavesTowardThePunchSwingsSmallerAndEndsExactlyAtZero) {
    const PunchCase c = GetParam();
    EXPECT_EQ(PunchFactor(0.0f, c.vibrations, c.elasticity), 0.0f);
    EXPECT_EQ(PunchFactor(1.0f, c.vibrations, c.elasticity), 0.0f);
    // First move is toward +1, and the first swing reaches it.
    EXPECT_GT(PunchFactor(0.001f, c.vibrations, c.elasticity), 0.0f);

    // Peak size of each swing, sampled: it never grows.
    std::vector<float> peaks(static_cast<std::size_t>(c.vibrations), 0.0f);
    float lowest = 0.0f;
    for (int i = 0; i <= kSamples; ++i) {
        const float f = PunchFactor(At(i), c.vibrations, c.elasticity);
        // With 10 vibrations, t = 0.1234 falls in swing 1. At t = 1 the product is 10, one past
        // the last swing, so it is held at index 9.
        const auto swing = std::min(
            static_cast<std::size_t>(At(i) * static_cast<float>(c.vibrations)), peaks.size() - 1);
        peaks[swing] = std::max(peaks[swing], std::fabs(f));
        lowest = std::min(lowest, f);
    }
    // Swings on one side shrink from one to the next, down to the end.
    EXPECT_NEAR(peaks[0], 1.0f, 1e-3f);
    // Swings alternate sides, so each is compared with the one two before it. Neighbours cannot be
    // compared throughout: with elasticity 0 the odd swings are flat and the next even one is
    // larger.
    for (std::size_t s = 2; s < peaks.size(); ++s) {
        if (s % 2 == 0) {
            EXPECT_LT(peaks[s], peaks[s - 2]) << "swing " << s;
        } else {
            EXPECT_LE(peaks[s], peaks[s - 2]) << "swing " << s;  // all 0 without elasticity
        }
    }
    if (peaks.size() > 1) {
        EXPECT_LT(peaks[1], peaks[0]);
    }
    EXPECT_LT(std::fabs(PunchFactor(0.999f, c.vibrations, c.elasticity)), 0.05f);
    if (c.elasticity == 0.0f) {
        // The start value 0 is itself the minimum, so equality means that no sample went negative.
        EXPECT_EQ(lowest, 0.0f) << "elasticity 0 crossed below the start";
    } else if (c.vibrations > 1) {
        // A single vibration has no second swing, so it is left out here.
        EXPECT_LT(lowest, 0.0f) << "an elastic punch swings to the other side";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Punch,
                         ::testing::Values(PunchCase{1, 1.0f}, PunchCase{1, 0.0f},
                                           PunchCase{2, 1.0f}, PunchCase{2, 0.0f},
                                           PunchCase{10, 1.0f}, PunchCase{10, 0.0f},
                                           PunchCase{7, 0.5f}),
                         PrintedName{});

TEST(PunchFactor, OneVibrationGoesOutOnceAndBack) {
    float previous = 0.0f;
    bool falling = false;
    for (int i = 1; i <= kSamples; ++i) {
        const float f = PunchFactor(At(i), 1, 1.0f);
        ASSERT_GE(f, 0.0f);
        // Once set, this stays set, so a second rise anywhere after the peak fails the test.
        if (f < previous) falling = true;
        if (falling) {
            ASSERT_LE(f, previous) << "rose again at " << At(i);
        }
        previous = f;
    }
    EXPECT_FLOAT_EQ(PunchFactor(0.5f, 1, 1.0f), 1.0f);
}

TEST(PunchFactor, ElasticityOutsideZeroToOneIsClamped) {
    // The second of two swings sits on the far side, scaled by elasticity.
    EXPECT_FLOAT_EQ(PunchFactor(0.75f, 2, 5.0f), PunchFactor(0.75f, 2, 1.0f));
    // A negative elasticity acts as 0, which flattens the far side completely.
    EXPECT_EQ(PunchFactor(0.75f, 2, -1.0f), 0.0f);
}

}  // namespace
