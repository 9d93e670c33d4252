/*
 * Checks that the static Random calls match a RandomGenerator of the same seed draw for draw, and
 * that empty or reversed ranges give back their start.
 */
#include <gtest/gtest.h>

#include "platform/random/random.h"

namespace {

using platform::Random;
using platform::RandomGenerator;

TEST(RandomTest, SharedStreamFollowsItsSeed) {
    Random::Seed(1234);
    RandomGenerator reference(1234);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(Random::Range(-4.0f, 4.0f), reference.Range(-4.0f, 4.0f));
        EXPECT_EQ(Random::Range(0, 10), reference.Range(0, 10));
        EXPECT_EQ(Random::Value(), reference.Value());
    }
    // Comparing the generators themselves covers their state after the last draw.
    EXPECT_EQ(Random::Shared(), reference);
}

TEST(RandomTest, DegenerateRangesReturnTheStart) {
    EXPECT_EQ(Random::Range(0.75f, 0.75f), 0.75f);
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(4, -4), 4);
}

}  // namespace
