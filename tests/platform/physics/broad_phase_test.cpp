/*
 * Checks the broad phase against brute force, first the spatial grid alone and then a physics
 * world full of colliders. The grid tests build a SpatialGrid from random boxes and compare its
 * pairs and query results with plain double loops over the same boxes. The world tests fill a
 * scene through ManyColliders::Build, let IndexedLog components record trigger entries during
 * Step, and compare the record with overlaps computed just before that step. Cell size is the
 * parameter in both halves, because it may change the cost but not the answers. Random generators
 * have fixed seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/case_name.h"
#include "physics_scene.h"
#include "platform/physics/spatial_grid.h"

namespace physics_test {
namespace {

// --- the grid alone ---

std::vector<Aabb> RandomBoxes(std::mt19937& random, int count) {
    // Makes boxes scattered over a wide, flat area: y is scaled to a tenth, so low corners lie
    // within 20 of the origin on x and z but within 2 on y. Every 25th box, starting with the
    // first, is large, which mixes boxes that span many cells with boxes that fit in a few. The
    // count must be at least 1, since the last box is changed below.
    std::uniform_real_distribution<float> coordinate(-20.0f, 20.0f);
    std::uniform_real_distribution<float> small(0.0f, 1.5f);
    std::uniform_real_distribution<float> large(5.0f, 30.0f);
    std::vector<Aabb> boxes;
    for (int i = 0; i < count; ++i) {
        const Vec3 low{coordinate(random), coordinate(random) * 0.1f, coordinate(random)};
        const bool big = i % 25 == 0;
        Vec3 size{0.0f};
        for (int axis = 0; axis < 3; ++axis) size[axis] = big ? large(random) : small(random);
        boxes.push_back({low, low + size});
    }
    // Left out rather than breaking the grid.
    boxes[static_cast<std::size_t>(count) / 2].max.x = std::numeric_limits<float>::quiet_NaN();
    // With 400 boxes the unusable ones are 200 and 399; with 3 they are 1 and 2, which leaves a
    // single box and therefore no pairs.
    boxes[static_cast<std::size_t>(count) - 1].min.z = -std::numeric_limits<float>::infinity();
    return boxes;
}

// The brute force's side of the rule for which boxes the grid takes in: all six bounds must be
// finite. A huge but finite box still counts, which the test with float's maximum relies on.
bool Listed(const Aabb& box) {
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(box.min[i]) || !std::isfinite(box.max[i])) return false;
    }
    return true;
}

struct GridCase {
    float cellSize;
    float cellHeight;  // 0: cubic cells
    int items;         // a few are tested one by one, without cells
};
void PrintTo(const GridCase& c, std::ostream* out) {
    *out << c.cellSize << "x" << c.cellHeight << " with " << c.items;
}

class GridCellSize : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridCellSize, PairsAndQueriesMatchBruteForce) {
    std::mt19937 random(3);
    const std::vector<Aabb> boxes = RandomBoxes(random, GetParam().items);
    SpatialGrid grid;
    grid.Build(boxes, GetParam().cellSize, GetParam().cellHeight);
    grid.Validate();

    std::vector<std::uint64_t> pairs;
    grid.OverlappingPairs(pairs);
    // A pair is one 64-bit key with the lower index in the upper half, so (1, 3) becomes
    // 4294967299. Sorting keys therefore sorts by first index and then by second, which is the
    // order this double loop already produces.
    std::vector<std::uint64_t> expected;
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        for (std::uint32_t j = i + 1; j < boxes.size(); ++j) {
            // Both boxes are tested with Listed because one with a NaN or infinite bound must not
            // be reported, whatever Overlaps would answer for it.
            if (Listed(boxes[i]) && Listed(boxes[j]) && boxes[i].Overlaps(boxes[j])) {
                expected.push_back((std::uint64_t{i} << 32) | j);
            }
        }
    }
    const std::size_t reported = pairs.size();
    std::sort(pairs.begin(), pairs.end());
    // std::unique needs the sorted order to bring equal keys together. When there are none it
    // returns the end and leaves the vector unchanged, ready for the full comparison below.
    EXPECT_EQ(std::unique(pairs.begin(), pairs.end()), pairs.end()) << "a pair came out twice";
    EXPECT_EQ(reported, expected.size());
    EXPECT_EQ(pairs, expected);

    std::uniform_real_distribution<float> coordinate(-22.0f, 22.0f);
    std::vector<std::uint32_t> found;
    for (int q = 0; q < 50; ++q) {
        const Vec3 low{coordinate(random), -1.0f, coordinate(random)};
        // Queries start up to 22 from the origin, slightly beyond the boxes' low corners, so some
        // lie at the edge or find little. Every tenth has a side of 25 instead of 2 and covers
        // many cells at once.
        const Aabb query{low, low + Vec3{q % 10 == 0 ? 25.0f : 2.0f}};
        found.clear();
        grid.Query(query, found);
        std::vector<std::uint32_t> want;
        for (std::uint32_t i = 0; i < boxes.size(); ++i) {
            if (Listed(boxes[i]) && boxes[i].Overlaps(query)) want.push_back(i);
        }
        // Only the set of indices matters here, so the result is sorted to match the ascending
        // order in which the loop fills want.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, want) << "query " << q;
    }
    grid.Validate();
}

// Cells range from far smaller than a large box, where a side of 30 spans about 100 cells of 0.3,
// to 100, wider than any box. Some rows use tall cells, and the last three have few items.
INSTANTIATE_TEST_SUITE_P(Cases, GridCellSize,
                         ::testing::Values(GridCase{0.3f, 0.0f, 400}, GridCase{2.0f, 0.0f, 400},
                                           GridCase{7.0f, 0.0f, 400}, GridCase{100.0f, 0.0f, 400},
                                           GridCase{2.0f, 8.0f, 400}, GridCase{0.5f, 30.0f, 400},
                                           GridCase{2.0f, 0.0f, 16}, GridCase{2.0f, 0.0f, 17},
                                           GridCase{2.0f, 8.0f, 3}),
                         PrintedName{});

// A body larger than the world (a radius of 1e30, or the whole float range
// on every axis) spans more cells than any count holds: it is kept aside and
// met one by one, and building the grid neither overflows nor hangs.
TEST(GridHugeBoxes, AreKeptAsideAndMeetEveryBoxTheyCover) {
    std::mt19937 random(5);
    std::vector<Aabb> boxes = RandomBoxes(random, 40);
    constexpr float kMax = std::numeric_limits<float>::max();
    // The extent of this box overflows float to infinity when max - min is taken. The next one is
    // 2e30 wide, which makes 1e30 cells of size 2 along one axis, far more than a 64-bit integer
    // can count.
    boxes.push_back({Vec3{-kMax}, Vec3{kMax}});
    boxes.push_back({Vec3{-1e30f, 0.0f, -1e30f}, Vec3{1e30f, 2.0f, 1e30f}});
    // Overlaps the whole-range box but not the flat one: they touch on x and z at 1e30, but the
    // flat box ends at y = 2.
    boxes.push_back({Vec3{1e30f, 1e30f, 1e30f}, Vec3{kMax}});
    for (const float cellHeight : {0.0f, 8.0f}) {
        SpatialGrid grid;
        grid.Build(boxes, 2.0f, cellHeight);
        grid.Validate();
        std::vector<std::uint64_t> pairs;
        grid.OverlappingPairs(pairs);
        std::vector<std::uint64_t> expected;
        for (std::uint32_t i = 0; i < boxes.size(); ++i) {
            for (std::uint32_t j = i + 1; j < boxes.size(); ++j) {
                if (Listed(boxes[i]) && Listed(boxes[j]) && boxes[i].Overlaps(boxes[j]))
                    expected.push_back((std::uint64_t{i} << 32) | j);
            }
        }
        std::sort(pairs.begin(), pairs.end());
        // A pair reported twice fails here as well, because the vectors would differ in length.
        EXPECT_EQ(pairs, expected) << "cell height " << cellHeight;

        std::vector<std::uint32_t> found;
        grid.Query({Vec3{-kMax}, Vec3{kMax}}, found);
        std::size_t listed = 0;
        for (const Aabb& box : boxes) listed += Listed(box) ? 1 : 0;
        // The query is finite and covers the whole float range, so it must return each listed box:
        // 43 boxes less the two unusable ones from RandomBoxes, 41 in all.
        EXPECT_EQ(found.size(), listed);
    }
}

// --- the world with a few hundred colliders ---

// Every trigger entry heard, as (listener's index, other's index).
using Heard = std::vector<std::pair<int, int>>;

// Gives an object a number and writes down the entries its triggers hear. Objects that can meet a
// trigger must carry one, because the handler reads the other object's index without checking that
// the component exists. The log is borrowed, not owned.
class IndexedLog final : public Component {
public:
    IndexedLog(Heard* heard, int index) : _heard(heard), _index(index) {}
    int index() const { return _index; }

protected:
    void OnTriggerEntered(Collider& other) override {
        _heard->push_back({_index, other.gameObject().GetComponent<IndexedLog>()->index()});
    }

private:
    Heard* _heard;
    int _index;
};

// The parameter is the world's cell size. WithParamInterface is used instead of TestWithParam
// because PhysicsScene already brings in the GoogleTest base class.
class ManyColliders : public PhysicsScene, public ::testing::WithParamInterface<float> {
protected:
    void Build(int count) {
        world().SetCellSize(GetParam());
        std::uniform_int_distribution<int> kind(0, 2);
        std::uniform_int_distribution<int> layer(0, 3);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
        for (int i = 0; i < count; ++i) {
            GameObject& object = Place("c" + std::to_string(i), RandomPosition(), layer(random));
            object.transform().SetRotation(
                EulerDegrees({angle(random), angle(random), angle(random)}));
            object.transform().SetLocalScale(Vec3{0.5f + unit(random), 0.5f + unit(random), 1.0f});
            object.AddComponent<IndexedLog>(&heard, i);
            Collider* collider = nullptr;
            switch (kind(random)) {
                case 0: collider = &object.AddComponent<SphereCollider>(0.2f + unit(random)); break;
                case 1:
                    collider = &object.AddComponent<CapsuleCollider>(0.2f + 0.5f * unit(random),
                                                                     1.0f + 2.0f * unit(random));
                    break;
                default:
                    collider = &object.AddComponent<BoxCollider>(
                        Vec3{0.3f + unit(random), 0.3f + unit(random), 0.3f + 2.0f * unit(random)});
                    break;
            }
            collider->SetIsTrigger(unit(random) < 0.3f);
            // Most see everything; some see only a few layers.
            if (unit(random) < 0.3f) collider->SetLayerMask(MaskOf({layer(random), layer(random)}));
            colliders.push_back(collider);
            // A few objects also carry a very large trigger, like an attack
            // range, registered right after their first collider.
            if (i % 60 == 0) {
                auto& range = object.AddComponent<SphereCollider>(6.0f);
                range.SetIsTrigger(true);
                // With 300 objects this adds five colliders, 305 in all, so positions in
                // `colliders` run ahead of object numbers: object 1 sits at position 2. Both
                // colliders of such an object report the same index, so one entry can rightly
                // appear twice in the log.
                colliders.push_back(&range);
            }
        }
    }

    Vec3 RandomPosition() {
        std::uniform_real_distribution<float> ground(-15.0f, 15.0f);
        std::uniform_real_distribution<float> height(-1.0f, 1.0f);
        return {ground(random), height(random), ground(random)};
    }

    // Two colliders matter to each other if at least one is a trigger, they sit on different
    // objects and each one's mask admits the other's layer. One mask refusing is enough to rule
    // the pair out.
    static bool Interacts(const Collider& a, const Collider& b) {
        return (a.isTrigger() || b.isTrigger()) && &a.gameObject() != &b.gameObject() &&
               MaskHas(a.layerMask(), b.layer()) && MaskHas(b.layerMask(), a.layer());
    }

    // Pairs overlapping now, as indices into `colliders` (registration order).
    std::set<std::pair<std::size_t, std::size_t>> BruteForceOverlaps() const {
        std::set<std::pair<std::size_t, std::size_t>> overlaps;
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            for (std::size_t j = i + 1; j < colliders.size(); ++j) {
                if (Interacts(*colliders[i], *colliders[j]) &&
                    colliders[i]->Overlaps(*colliders[j])) {
                    overlaps.insert({i, j});
                }
            }
        }
        return overlaps;
    }

    int IndexOf(const Collider* collider) const {
        return collider->gameObject().GetComponent<IndexedLog>()->index();
    }

    // What a step must deliver for the new pairs, in the promised order.
    Heard Expected(const std::set<std::pair<std::size_t, std::size_t>>& now,
                   const std::set<std::pair<std::size_t, std::size_t>>& before) const {
        // The set iterates by first and then second registration position, which gives the
        // delivery order. If both colliders are triggers, the earlier one hears first and the
        // later one second; if just one is, it alone hears.
        Heard expected;
        for (const auto& [i, j] : now) {
            // Pairs that already overlapped last frame are no entry. A pair that parted and met
            // again counts as new, since `before` reaches back one frame only.
            if (before.count({i, j})) continue;
            if (colliders[i]->isTrigger())
                expected.push_back({IndexOf(colliders[i]), IndexOf(colliders[j])});
            if (colliders[j]->isTrigger())
                expected.push_back({IndexOf(colliders[j]), IndexOf(colliders[i])});
        }
        return expected;
    }

    std::mt19937 random{2024};
    std::vector<Collider*> colliders;  // registration order
    Heard heard;
};

TEST_P(ManyColliders, EntriesMatchBruteForceFrameAfterFrame) {
    // The brute force needs colliders in registration order; colliders of
    // one object are made one after the other, so creation order is it.
    Build(300);
    // Empty at first, so all overlaps of the first frame count as entries.
    std::set<std::pair<std::size_t, std::size_t>> before;
    std::size_t delivered = 0;
    for (int frame = 0; frame < 6; ++frame) {
        // Taken before the step, from the same positions the step will see.
        const auto now = BruteForceOverlaps();
        heard.clear();
        Step();
        EXPECT_EQ(heard, Expected(now, before)) << "frame " << frame;
        delivered += heard.size();
        before = now;
        // Move a third of them somewhere else for the next frame.
        for (std::size_t i = 0; i < colliders.size(); i += 3) {
            // Moves the whole object, so an object with a range trigger takes both colliders
            // along. Those two are neighbours in the list, so a stride of 3 does not move an
            // object twice.
            colliders[i]->transform().SetPosition(RandomPosition());
        }
    }
    // Guards against a scene so sparse that comparing empty logs would pass.
    EXPECT_GT(delivered, 100u) << "the scene should be crowded enough to test something";
}

TEST_P(ManyColliders, OverlapBoundsMatchesBruteForce) {
    Build(300);
    // The second step grids what the first one's triggers asked for.
    Step(2);
    // Some moved a little since the step, some were made since.
    for (std::size_t i = 0; i < colliders.size(); i += 5) {
        colliders[i]->transform().Translate(Vec3{0.2f, 0.0f, -0.2f});
    }
    // No step follows the moves and this new object, so the queries must work from current
    // placements and not from what the last step saw.
    GameObject& late = Place("late", Vec3{0.0f});
    late.AddComponent<IndexedLog>(&heard, 9999);
    colliders.push_back(&late.AddComponent<BoxCollider>(Vec3{3.0f}));

    std::vector<Collider*> found;
    std::uniform_real_distribution<float> ground(-16.0f, 16.0f);
    for (int q = 0; q < 40; ++q) {
        const Vec3 low{ground(random), -1.0f, ground(random)};
        const Aabb query{low, low + Vec3{2.0f, 2.0f, 2.0f}};
        // Even queries include triggers and odd ones leave them out, matching the filter in the
        // loop below.
        world().OverlapBounds(query, MaskOf({0, 2}), found, q % 2 == 0);
        std::vector<Collider*> want;
        for (Collider* c : colliders) {
            if (!MaskHas(MaskOf({0, 2}), c->layer())) continue;
            if (q % 2 != 0 && c->isTrigger()) continue;
            // Compares bounding boxes, not exact shapes, so a sphere counts even if the query
            // touches just an empty corner of its box. The collider's own layer mask plays no
            // part.
            if (c->Bounds().Overlaps(query)) want.push_back(c);
        }
        // Not sorted first, unlike the grid queries: the world must return colliders in
        // registration order.
        EXPECT_EQ(found, want) << "query " << q;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ManyColliders, ::testing::Values(0.5f, 2.0f, 40.0f),
                         PrintedName{"cell"});

TEST_F(PhysicsScene, ACellSizeThatIsNotASizeIsIgnored) {
    world().SetCellSize(3.0f);
    world().SetCellSize(0.0f);
    world().SetCellSize(-1.0f);
    // NaN fails each ordered comparison, so a check for sizes at or below zero would not catch it.
    // The last valid size, 3, must survive all three calls.
    world().SetCellSize(std::nanf(""));
    EXPECT_EQ(world().cellSize(), 3.0f);
}

}  // namespace
}  // namespace physics_test
