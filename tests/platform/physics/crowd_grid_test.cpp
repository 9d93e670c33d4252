/*
 * Compares the crowd grid's rectangle queries with a brute-force scan over the same points.
 * GridCases supplies the point sets, and the parameterised test builds one grid per set and asks
 * it for 300 pseudo-random rectangles. Returned indices refer to positions in xs and zs, which
 * therefore have to be equally long. A query may also list points outside its rectangle, but it
 * may not miss one inside, repeat one or list a non-finite one.
 */
#include "platform/physics/crowd_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/case_name.h"

namespace physics_test {
namespace {

using platform::CrowdGrid;

struct GridCase {
    const char* name;
    std::vector<float> xs;
    std::vector<float> zs;
    float cellSize;
};
void PrintTo(const GridCase& c, std::ostream* out) { *out << c.name; }

// The seed is fixed, so a failing run can be repeated with the same points.
GridCase Scattered(const char* name, int count, float spread, float cellSize) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> at(-spread, spread);
    GridCase c{name, {}, {}, cellSize};
    for (int i = 0; i < count; ++i) {
        c.xs.push_back(at(random));
        c.zs.push_back(at(random));
    }
    return c;
}

class GridQuery : public ::testing::TestWithParam<GridCase> {};

// Every finite point inside a rectangle is found, once; a brute-force scan
// is the reference.
TEST_P(GridQuery, FindsEveryPointInsideOnce) {
    const GridCase& c = GetParam();
    CrowdGrid grid;
    grid.Build(c.xs, c.zs, c.cellSize);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> at(-60.0f, 60.0f);
    std::uniform_real_distribution<float> size(0.0f, 8.0f);
    std::vector<std::uint32_t> found;
    for (int q = 0; q < 300; ++q) {
        const float minX = at(random);
        const float minZ = at(random);
        const float maxX = minX + size(random);
        const float maxZ = minZ + size(random);
        found.clear();
        grid.Query(minX, minZ, maxX, maxZ, found);
        std::vector<std::uint32_t> sorted = found;
        // Sorting a copy brings duplicates side by side for adjacent_find and gives binary_search
        // the order it needs.
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
            << "a point listed twice";
        for (std::uint32_t i = 0; i < c.xs.size(); ++i) {
            // Comparisons with NaN are false and an infinite x exceeds maxX, so the scan never
            // demands a non-finite point.
            const bool inside =
                c.xs[i] >= minX && c.xs[i] <= maxX && c.zs[i] >= minZ && c.zs[i] <= maxZ;
            if (!inside) continue;
            ASSERT_TRUE(std::binary_search(sorted.begin(), sorted.end(), i))
                << "point " << i << " missed by query " << q;
        }
        for (const std::uint32_t i : found) {
            ASSERT_TRUE(std::isfinite(c.xs[i]) && std::isfinite(c.zs[i])) << "a left-out point";
        }
    }
}

std::vector<GridCase> GridCases() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<GridCase> cases;
    cases.push_back(Scattered("ACrowd", 400, 20.0f, 1.0f));
    // Far-flung points: cells widen rather than the grid growing huge.
    cases.push_back({"TwoFarApart", {-1.0e6f, 1.0e6f, 0.5f}, {0.0f, 3.0f, 0.5f}, 0.5f});
    cases.push_back(
        {"AllOnOnePoint", {2.0f, 2.0f, 2.0f, 2.0f}, {-1.0f, -1.0f, -1.0f, -1.0f}, 1.0f});
    // Only point 1, at (1, 1), is finite in both coordinates; each of the others has one bad x or
    // z.
    cases.push_back(
        {"NonFinitePointsLeftOut", {nan, 1.0f, INFINITY, -3.0f}, {0.0f, 1.0f, 2.0f, nan}, 1.0f});
    cases.push_back({"Empty", {}, {}, 1.0f});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, GridQuery, ::testing::ValuesIn(GridCases()), CaseName{});

}  // namespace
}  // namespace physics_test
