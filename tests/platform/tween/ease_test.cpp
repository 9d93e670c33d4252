/*
 * Checks the easing curves that map a tween's progress to its eased value. EaseAt runs one set of
 * checks for each listed curve: exact ends, a known middle, and clamping outside the range.
 * Separate tests sample the back curves for their extremes and pin the default ease.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

struct EaseCase {
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    Ease ease;
    float atHalf;
};

void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }

class EaseAt : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseAt, StartsAtZeroEndsAtOneAndPassesItsMiddle) {
    const EaseCase c = GetParam();
    // The ends are compared exactly, so that an eased value lands on its target without a rounding
    // remainder.
    EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
    // Outside [0, 1] the ends hold.
    EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(c.ease, 1.5f), 1.0f);
}

// Back curves at the middle: 1 + 2.70158 (-0.125) + 1.70158 (0.25) and its mirror.
INSTANTIATE_TEST_SUITE_P(Curves, EaseAt,
                         ::testing::Values(EaseCase{"Linear", Ease::Linear, 0.5f},
                                           EaseCase{"InQuad", Ease::InQuad, 0.25f},
                                           EaseCase{"OutQuad", Ease::OutQuad, 0.75f},
                                           EaseCase{"InQuart", Ease::InQuart, 0.0625f},
                                           EaseCase{"OutBack", Ease::OutBack, 1.0876975f},
                                           EaseCase{"InBack", Ease::InBack, -0.0876975f}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The back curves' peak and trough: about 10 % past their ends.
TEST(Ease, OutBackOvershootsAndInBackDips) {
    float highest = 0.0f;
    float lowest = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        // For OutBack the peak lies where t - 1 is about -0.42, near t = 0.58, so the steps of
        // 0.001 come close enough to it.
        highest = std::fmax(highest, Evaluate(Ease::OutBack, t));
        lowest = std::fmin(lowest, Evaluate(Ease::InBack, t));
    }
    EXPECT_NEAR(highest, 1.1f, 0.005f);
    EXPECT_NEAR(lowest, -0.1f, 0.005f);
}

TEST(Ease, DefaultIsOutQuad) { EXPECT_EQ(kDefaultEase, Ease::OutQuad); }

}  // namespace
