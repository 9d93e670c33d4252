#include "progression/shown_price.h"

#include <cmath>
#include <limits>

std::optional<std::int32_t> ShownPrice(float cost) {
    if (!std::isfinite(cost)) return std::nullopt;
    // Rounded in double, where every float and both int ends are exact, so the
    // comparisons below are the whole story (halves to even: the default mode).
    const double rounded = std::nearbyint(static_cast<double>(cost));
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    constexpr double kMin = std::numeric_limits<std::int32_t>::min();
    if (rounded >= kMax) return std::numeric_limits<std::int32_t>::max();
    if (rounded <= kMin) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}
