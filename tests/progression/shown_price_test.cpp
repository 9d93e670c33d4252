#include "progression/shown_price.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

struct PriceCase {
    float cost;
    std::optional<std::int32_t> price;
};

TEST(ShownPrice, RoundsHalvesToEvenAndSaturatesAtTheIntRange) {
    const PriceCase cases[] = {
        {10.4f, 10},
        {10.5f, 10},
        {11.5f, 12},
        {2.5f, 2},
        {0.5f, 0},
        {-2.5f, -2},
        {-1.0f, -1},  // the cost of an unknown upgrade
        // The largest float below 2^31 is exact and fits.
        {2147483520.0f, 2147483520},
        // 2^31 and beyond would wrap to a negative price: the largest int.
        {2147483648.0f, kMax},
        {1e30f, kMax},
        {std::numeric_limits<float>::max(), kMax},
        {-2147483648.0f, kMin},
        {-1e30f, kMin},
        // No price: the button stays disabled.
        {std::numeric_limits<float>::infinity(), std::nullopt},
        {-std::numeric_limits<float>::infinity(), std::nullopt},
        {std::nanf(""), std::nullopt},
    };
    for (const PriceCase& c : cases) EXPECT_EQ(ShownPrice(c.cost), c.price) << c.cost;
}

}  // namespace
