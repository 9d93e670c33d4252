/*
 * Checks a seeded random generator from its raw 64-bit stream up to the float and integer ranges
 * built on it. Bits become a unit value through UnitFromBits, and RangeFromUnit stretches that
 * over a range; both are static, so their edge values are tested directly, without hunting for a
 * lucky seed. Tests on drawn values use fixed seeds and therefore repeat exactly. Comparing a
 * generator with an earlier copy shows whether a call has consumed anything from the stream.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include "common/case_name.h"
#include "platform/random/random_generator.h"

namespace {

using platform::RandomGenerator;

TEST(RandomGeneratorTest, RawStreamMatchesReferenceXoshiro) {
    // Worked out with an independent implementation of splitmix64 seeding
    // and xoshiro256**: a change here breaks every saved seed and replay.
    struct Case {
        std::uint64_t seed;
        std::vector<std::uint64_t> bits;
    };
    const Case cases[] = {
        {0, {0x99ec5f36cb75f2b4u, 0xbf6e1f784956452au, 0x1a5f849d4933e6e0u, 0x6aa594f1262d2d2cu}},
        {42, {0x15780b2e0c2ec716u, 0x6104d9866d113a7eu, 0xae17533239e499a1u, 0xecb8ad4703b360a1u}},
    };
    for (const Case& c : cases) {
        // Adds the seed to failure messages, since the same check runs for each case.
        SCOPED_TRACE(c.seed);
        RandomGenerator generator(c.seed);
        for (std::uint64_t expected : c.bits) EXPECT_EQ(generator.NextBits(), expected);
    }
}

TEST(RandomGeneratorTest, SameSeedRepeatsAndOtherSeedsDiffer) {
    RandomGenerator first(7);
    RandomGenerator second(7);
    RandomGenerator other(8);
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        const float value = first.Range(-10.0f, 10.0f);
        EXPECT_EQ(value, second.Range(-10.0f, 10.0f));
        EXPECT_EQ(first.Range(0, 1000), second.Range(0, 1000));
        if (value != other.Range(-10.0f, 10.0f)) ++differences;
        // The result is dropped; the draw keeps other at the same point of its stream as the first
        // two, which also draw an int each round.
        other.Range(0, 1000);
    }
    // Not 100, because two different streams may give the same float now and then by chance.
    EXPECT_GT(differences, 90);

    // Seeding again restarts the stream.
    first.Seed(7);
    RandomGenerator fresh(7);
    EXPECT_EQ(first, fresh);
    EXPECT_EQ(first.NextBits(), fresh.NextBits());
}

TEST(RandomGeneratorTest, CopyForksAnIndependentStream) {
    RandomGenerator original(3);
    original.NextBits();
    RandomGenerator copy = original;
    const std::uint64_t fromOriginal = original.NextBits();
    // An extra draw from the original: if the two shared state, the copy would now be ahead and
    // give a different number.
    original.NextBits();
    EXPECT_EQ(copy.NextBits(), fromOriginal);
}

TEST(RandomGeneratorTest, UnitMappingReachesBothEnds) {
    EXPECT_EQ(RandomGenerator::UnitFromBits(0), 0.0f);
    // The top 24 bits are all ones here, step 2^24 - 1, and dividing by that same number gives
    // exactly 1. Dividing by 2^24 would leave 1 out of reach.
    EXPECT_EQ(RandomGenerator::UnitFromBits(UINT64_MAX), 1.0f);
    // Only the top 24 bits count: everything below the top step stays under 1.
    EXPECT_LT(RandomGenerator::UnitFromBits(UINT64_MAX - (std::uint64_t{1} << 40)), 1.0f);
    EXPECT_GT(RandomGenerator::UnitFromBits(std::uint64_t{1} << 40), 0.0f);
    // All 40 low bits are set but the step is still 0, so they must not leak into the result.
    EXPECT_EQ(RandomGenerator::UnitFromBits((std::uint64_t{1} << 40) - 1), 0.0f);
}

TEST(RandomGeneratorTest, UnitMappingIsEvenlySpaced) {
    // Neighbouring steps differ by 1 / (2^24 - 1) everywhere, near 0 as near 1.
    const double step = 1.0 / 16777215.0;
    // The last position is 2^24 - 2 because the loop also uses position + 1, and 2^24 - 1 is the
    // highest step that 24 bits can hold.
    const std::uint64_t positions[] = {0, 1, 1000, 1u << 23, (1u << 24) - 2};
    for (std::uint64_t position : positions) {
        const float low = RandomGenerator::UnitFromBits(position << 40);
        const float high = RandomGenerator::UnitFromBits((position + 1) << 40);
        // The subtraction is done in double, so it adds no float rounding. The tolerance is a
        // millionth of a step, enough for the rounding of the two floats themselves.
        EXPECT_NEAR(static_cast<double>(high) - low, step, step * 1e-6) << position;
    }
}

struct RangeCase {
    float a;
    float b;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.a << " to " << c.b; }

class RangeMappingTest : public testing::TestWithParam<RangeCase> {};

// Exact equality is asked for, including ranges given backwards. From -FLT_MAX to FLT_MAX the
// plain formula a + t * (b - a) fails, because b - a overflows to infinity.
TEST_P(RangeMappingTest, UnitEndsMapExactlyToRangeEnds) {
    const auto [a, b] = GetParam();
    EXPECT_EQ(RandomGenerator::RangeFromUnit(a, b, 0.0f), a);
    EXPECT_EQ(RandomGenerator::RangeFromUnit(a, b, 1.0f), b);
}

TEST_P(RangeMappingTest, EveryUnitStaysInsideTheRange) {
    const auto [a, b] = GetParam();
    // Some cases have a above b, so the bounds are sorted before comparing.
    const float low = std::min(a, b);
    const float high = std::max(a, b);
    // Takes every 4099th of the 2^24 steps, about 4,100 samples, which keeps the test quick. The
    // last sample falls just short of the top, so the step below the highest is checked separately
    // after the loop.
    for (std::uint64_t step = 0; step < (1u << 24); step += 4099) {
        const float value =
            RandomGenerator::RangeFromUnit(a, b, RandomGenerator::UnitFromBits(step << 40));
        ASSERT_GE(value, low) << step;
        ASSERT_LE(value, high) << step;
    }
    const float nearTop = RandomGenerator::UnitFromBits(UINT64_MAX - (std::uint64_t{1} << 40));
    EXPECT_LE(RandomGenerator::RangeFromUnit(a, b, nearTop), high);
    EXPECT_GE(RandomGenerator::RangeFromUnit(a, b, nearTop), low);
}

// The range from 1000000 to 1000000.125 holds just three floats, since they lie 0.0625 apart
// there, so a slight rounding error would already step outside it.
INSTANTIATE_TEST_SUITE_P(Ranges, RangeMappingTest,
                         testing::Values(RangeCase{0.0f, 1.0f}, RangeCase{-5.0f, 5.0f},
                                         RangeCase{0.1f, 0.7f}, RangeCase{5.0f, -5.0f},
                                         RangeCase{-FLT_MAX, FLT_MAX}, RangeCase{1e-45f, 1.0f},
                                         RangeCase{1000000.0f, 1000000.125f},
                                         RangeCase{-3.3f, -3.2f}),
                         PrintedName{});

TEST(RandomGeneratorTest, FloatRangeDraws) {
    RandomGenerator generator(11);
    // A degenerate range returns its end and leaves the stream alone.
    const RandomGenerator before = generator;
    EXPECT_EQ(generator.Range(2.5f, 2.5f), 2.5f);
    // Equal state proves that no draw was made, which the returned value alone could not show.
    EXPECT_EQ(generator, before);

    for (int i = 0; i < 10000; ++i) {
        const float forward = generator.Range(-1.0f, 3.0f);
        ASSERT_GE(forward, -1.0f);
        ASSERT_LE(forward, 3.0f);
        const float reversed = generator.Range(3.0f, -1.0f);
        ASSERT_GE(reversed, -1.0f);
        ASSERT_LE(reversed, 3.0f);
        const float unit = generator.Value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
    }
}

TEST(RandomGeneratorTest, IntRangeCoversEveryValueButTheEnd) {
    RandomGenerator generator(5);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        const int value = generator.Range(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 3);
        seen.insert(value);
    }
    // Five possible values in 1000 draws give about 200 each, so a missing one points to a fault
    // in the range. The 3 must be absent, because the end is exclusive.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));

    for (int i = 0; i < 1000; ++i) ASSERT_EQ(generator.Range(9, 10), 9);
}

TEST(RandomGeneratorTest, EmptyIntRangeReturnsStartWithoutDrawing) {
    struct Case {
        int a;
        int b;
    };
    // The ends are equal or reversed in each case. In the last one b - a does not fit in an int,
    // so the empty check cannot rely on a plain int subtraction.
    const Case cases[] = {{5, 5}, {5, 3}, {0, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MAX, INT_MIN}};
    RandomGenerator generator(1);
    const RandomGenerator before = generator;
    for (const Case& c : cases) EXPECT_EQ(generator.Range(c.a, c.b), c.a) << c.a << ", " << c.b;
    EXPECT_EQ(generator, before);
}

TEST(RandomGeneratorTest, WidestIntRangeStaysInside) {
    RandomGenerator generator(2);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 1000; ++i) {
        // The span is 2^32 - 1, more than an int can hold. Seeing both signs shows that the draws
        // are not confined to one half.
        const int value = generator.Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
        sawNegative = sawNegative || value < 0;
        sawPositive = sawPositive || value > 0;
    }
    EXPECT_TRUE(sawNegative);
    EXPECT_TRUE(sawPositive);
}

TEST(RandomGeneratorTest, IntRangeHasNoBias) {
    // The span 3 * 2^30 shows both usual mistakes: 32 bits modulo the span
    // land in the lowest third half of the time, and a multiply without the
    // redraw picks every third value half of the time.
    const int start = INT_MIN;
    // The sum comes to 2^30, which fits in an int, but 3 * 2^30 on its own does not, hence the
    // 64-bit arithmetic.
    const int end =
        static_cast<int>(static_cast<std::int64_t>(INT_MIN) + 3 * (std::int64_t{1} << 30));
    RandomGenerator generator(99);
    const int draws = 30000;
    int inLowestThird = 0;
    int multipleOfThree = 0;
    for (int i = 0; i < draws; ++i) {
        // Widened before subtracting, because offsets reach 3 * 2^30 - 1, beyond the int range.
        const std::int64_t offset = static_cast<std::int64_t>(generator.Range(start, end)) - start;
        if (offset < (std::int64_t{1} << 30)) ++inLowestThird;
        if (offset % 3 == 0) ++multipleOfThree;
    }
    // With 30000 draws a fair share has a standard deviation of about 0.003, so 0.02 leaves ample
    // room, while either mistake would give 0.5 and miss by 0.17.
    EXPECT_NEAR(static_cast<double>(inLowestThird) / draws, 1.0 / 3.0, 0.02);
    EXPECT_NEAR(static_cast<double>(multipleOfThree) / draws, 1.0 / 3.0, 0.02);
}

}  // namespace
