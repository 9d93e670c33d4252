// The physics world's and the grid's invariant checks fire on the faults
// they exist for. Only where the checks are compiled in.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "physics_scene.h"
#include "platform/core/invariant.h"
#include "platform/physics/spatial_grid.h"

namespace platform {

struct PhysicsWorldTestAccess {
    // Files the first body under the other kind's bucket of its layer, as a
    // placement that read the trigger flag wrongly would.
    static void MisfileFirstBody(PhysicsWorld& world) {
        const PhysicsWorld::Body& body = world._bodies.front();
        const int from = PhysicsWorld::BucketOf(body.layer, body.isTrigger);
        const int to = PhysicsWorld::BucketOf(body.layer, !body.isTrigger);
        std::erase(world._buckets[static_cast<std::size_t>(from)].bodies, 0u);
        auto& into = world._buckets[static_cast<std::size_t>(to)].bodies;
        into.insert(into.begin(), 0u);
        // Keep the other flags consistent, so this is the one fault.
        world._builtBuckets = 0;
        world._usedBuckets |= std::uint64_t{1} << to;
        if (world._buckets[static_cast<std::size_t>(from)].bodies.empty()) {
            world._usedBuckets &= ~(std::uint64_t{1} << from);
        }
    }
};

struct SpatialGridTestAccess {
    // Lists another item in the first occupied cell.
    static void RelistFirstCell(SpatialGrid& grid, std::uint32_t item) {
        grid._cellItems[grid._cellStarts[0]] = item;
    }
};

}  // namespace platform

namespace physics_test {
namespace {

// A sphere whose radius setter forgets to drop the kept shape: the fault the
// kept-shape check is for.
class ForgetfulSphere final : public Collider {
public:
    float radius = 0.5f;

protected:
    WorldShape PlaceShape() const override { return PlaceSphere(transform(), Vec3{0.0f}, radius); }
    float LocalReach(Vec3 from) const override { return glm::length(from) + radius; }
};

class PhysicsInvariants : public PhysicsScene {
protected:
    void SetUp() override {
        if constexpr (!kInvariantChecks) GTEST_SKIP() << "invariant checks are compiled out";
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(PhysicsInvariants, AWorldInUsePasses) {
    Sphere("trigger", Vec3{0.0f}, 1.0f, true);
    Sphere("solid", Vec3{0.5f, 0.0f, 0.0f}, 1.0f, false);
    Step(3);
    world().Validate();
}

TEST_F(PhysicsInvariants, AShapeKeptPastAChangeOfSizeStopsTheStep) {
    auto& sphere = Place("sphere", Vec3{1.0f, 0.0f, 0.0f}).AddComponent<ForgetfulSphere>();
    Step(1);
    (void)sphere.Shape();
    EXPECT_DEATH(
        {
            sphere.radius = 2.0f;
            Step(1);
        },
        "kept shape is out of date though the placement is unchanged");
}

TEST_F(PhysicsInvariants, ABodyInAnotherBucketStopsTheCheck) {
    Sphere("trigger", Vec3{0.0f}, 1.0f, true);
    Sphere("solid", Vec3{0.5f, 0.0f, 0.0f}, 1.0f, false);
    Step(1);
    EXPECT_DEATH(
        {
            PhysicsWorldTestAccess::MisfileFirstBody(world());
            world().Validate();
        },
        "a body is in a bucket its layer and trigger kind do not say");
}

TEST_F(PhysicsInvariants, AnItemListedInACellItDoesNotTouchStopsTheGridCheck) {
    // More than a few items, so the grid uses cells; each far from the next.
    std::vector<Aabb> boxes;
    for (int i = 0; i < 20; ++i) {
        const Vec3 low{10.0f * static_cast<float>(i), 0.0f, 0.0f};
        boxes.push_back({low, low + Vec3{1.0f}});
    }
    SpatialGrid grid;
    grid.Build(boxes);
    grid.Validate();
    EXPECT_DEATH(
        {
            SpatialGridTestAccess::RelistFirstCell(grid, 19);
            grid.Validate();
        },
        "an item is listed in a cell its box does not touch");
}

}  // namespace
}  // namespace physics_test
