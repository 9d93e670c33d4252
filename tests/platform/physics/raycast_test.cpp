/*
 * Casts rays into small scenes and checks what the physics world reports. The first suite puts one
 * shape at (0, 0, 5), turns and scales it, and compares the hit distance, point and collider with
 * values worked out by hand. The later tests line up spheres along +z and vary one thing at a
 * time: layer mask, reach, trigger filter, activity, direction and ties. Their scenes come from
 * the shared fixture, whose world is queried directly, in one test both before and after a step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "physics_scene.h"

namespace physics_test {
namespace {

// Distance from the centre of a box of side 2 to its upright edge, sqrt(1 + 1): how far the box
// reaches once it is turned 45 degrees about y.
constexpr float kRoot2 = 1.41421356f;

// --- exact distances per shape ---

struct RayCase {
    // Becomes the test's name through the generator at the end of the suite, so it must be unique
    // in the suite and hold only letters, digits and underscores.
    const char* name;
    std::function<void(GameObject&)> add;  // the shape, on an object at (0, 0, 5)
    Vec3 eulerDegrees;
    Vec3 scale;
    Vec3 origin;
    Vec3 direction;
    float expectedDistance;  // negative: a miss
};
void PrintTo(const RayCase& c, std::ostream* out) { *out << c.name; }

class RayShape : public PhysicsScene, public ::testing::WithParamInterface<RayCase> {};

// A ray that starts inside a shape counts as a miss, as the FromInside cases show: only entering
// the surface from outside is a hit.
TEST_P(RayShape, HitsWhereTheRayEntersTheShape) {
    const RayCase& c = GetParam();
    GameObject& object = Place("target", Vec3{0.0f, 0.0f, 5.0f});
    object.transform().SetRotation(EulerDegrees(c.eulerDegrees));
    object.transform().SetLocalScale(c.scale);
    c.add(object);
    // The reach of 100 is far beyond the expected distances, so it decides none of these cases.
    const auto hit = world().Raycast(c.origin, c.direction, 100.0f, kAllLayers);
    if (c.expectedDistance < 0.0f) {
        EXPECT_FALSE(hit.has_value());
        return;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, c.expectedDistance, 1e-4f);
    // Distance is measured in world units, not in multiples of the direction, so the direction is
    // normalised here too. For a direction of length 7 the sphere is still hit at 4, not at 4 / 7.
    const Vec3 expectedPoint = c.origin + glm::normalize(c.direction) * c.expectedDistance;
    EXPECT_NEAR(glm::length(hit->point - expectedPoint), 0.0f, 1e-4f);
    EXPECT_EQ(hit->collider, object.GetComponent<Collider>());
}

const auto sphere = [](GameObject& o) { o.AddComponent<SphereCollider>(1.0f); };
// The height counts the caps: 3 in all leaves cap centres at y = -1 and 1 and tips at -1.5 and
// 1.5.
const auto capsule = [](GameObject& o) { o.AddComponent<CapsuleCollider>(0.5f, 3.0f); };
const auto box2 = [](GameObject& o) { o.AddComponent<BoxCollider>(Vec3{2.0f}); };
const auto unitBox = [](GameObject& o) { o.AddComponent<BoxCollider>(Vec3{1.0f}); };
const Vec3 kNone{0.0f};
const Vec3 kOne{1.0f};
const Vec3 kAlongZ{0.0f, 0.0f, 1.0f};

// SphereGrazed enters at 5 - sqrt(1 - 0.6 * 0.6) = 4.2. CapsuleCapSide passes 0.4 above the upper
// cap's centre, so it enters sqrt(0.25 - 0.16) = 0.3 before z = 5. CapsuleDiagonal reaches the
// axis after 5 * sqrt(2) and the surface 0.5 earlier. BoxScaledAndTurned stretches local x to 4
// and turns it onto z, so the near face is at 5 - 2 = 3. The near misses lie just past an edge:
// 1.01 against radius 1, 1.51 against a tip at 1.5, 1.5 against a corner at 1.414.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayShape,
    ::testing::Values(
        RayCase{"SphereFront", sphere, kNone, kOne, kNone, kAlongZ, 4.0f},
        RayCase{"SphereGrazed", sphere, kNone, kOne, {0.6f, 0.0f, 0.0f}, kAlongZ, 5.0f - 0.8f},
        RayCase{"SphereMissed", sphere, kNone, kOne, {1.01f, 0.0f, 0.0f}, kAlongZ, -1.0f},
        RayCase{"SphereBehind", sphere, kNone, kOne, {0.0f, 0.0f, 10.0f}, kAlongZ, -1.0f},
        RayCase{"SphereFromInside", sphere, kNone, kOne, {0.0f, 0.0f, 5.2f}, kAlongZ, -1.0f},
        RayCase{"LongDirectionIsNormalised", sphere, kNone, kOne, kNone, {0.0f, 0.0f, 7.0f}, 4.0f},
        RayCase{"CapsuleBody", capsule, kNone, kOne, kNone, kAlongZ, 4.5f},
        RayCase{"CapsuleCapSide", capsule, kNone, kOne, {0.0f, 1.4f, 0.0f}, kAlongZ, 5.0f - 0.3f},
        RayCase{
            "CapsuleTopDown", capsule, kNone, kOne, {0.0f, 10.0f, 5.0f}, {0.0f, -1.0f, 0.0f}, 8.5f},
        RayCase{"CapsuleAboveMissed", capsule, kNone, kOne, {0.0f, 1.51f, 0.0f}, kAlongZ, -1.0f},
        RayCase{"CapsuleLyingEndOn", capsule, {90.0f, 0.0f, 0.0f}, kOne, kNone, kAlongZ, 3.5f},
        RayCase{"CapsuleDiagonal",
                capsule,
                kNone,
                kOne,
                {-5.0f, 0.0f, 0.0f},
                {1.0f, 0.0f, 1.0f},
                5.0f * kRoot2 - 0.5f},
        RayCase{"BoxFace", box2, kNone, kOne, kNone, kAlongZ, 4.0f},
        RayCase{"BoxTurnedCorner", box2, {0.0f, 45.0f, 0.0f}, kOne, kNone, kAlongZ, 5.0f - kRoot2},
        RayCase{"BoxTurnedMissedBesideCorner",
                box2,
                {0.0f, 45.0f, 0.0f},
                kOne,
                {1.5f, 0.0f, 0.0f},
                kAlongZ,
                -1.0f},
        RayCase{"BoxScaledAndTurned",
                unitBox,
                {0.0f, 90.0f, 0.0f},
                {4.0f, 1.0f, 1.0f},
                kNone,
                kAlongZ,
                3.0f},
        RayCase{"BoxFromInside", box2, kNone, kOne, {0.0f, 0.0f, 5.5f}, kAlongZ, -1.0f},
        RayCase{"BoxFromAbove", box2, kNone, kOne, {0.5f, 9.0f, 5.5f}, {0.0f, -1.0f, 0.0f}, 8.0f}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// --- masks, reach, triggers, sorting ---

class Rays : public PhysicsScene {
protected:
    // Spheres of radius 0.5 along +z; returns the collider.
    SphereCollider& Target(const std::string& name, float z, int layer = 0, bool trigger = false) {
        // The near surface is at z - 0.5, so a target at 3 is hit at 2.5.
        return Sphere(name, Vec3{0.0f, 0.0f, z}, 0.5f, trigger, layer);
    }
};

// The nearer sphere is on layer 1, so a mask of layer 2 alone must look past it instead of
// stopping at the first surface.
TEST_F(Rays, TheMaskPicksWhichLayersAreSeen) {
    Target("near", 3.0f, 1);
    SphereCollider& far = Target("far", 6.0f, 2);
    const auto hit = world().Raycast(Vec3{0.0f}, kAlongZ, 50.0f, MaskOf({2}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &far);
    EXPECT_FALSE(world().Raycast(Vec3{0.0f}, kAlongZ, 50.0f, MaskOf({3})));
    EXPECT_EQ(
        world().Raycast(Vec3{0.0f}, kAlongZ, 50.0f, kAllLayers)->collider->gameObject().name(),
        "near");
}

struct ReachCase {
    const char* name;
    float maxDistance;
    bool hits;
};
void PrintTo(const ReachCase& c, std::ostream* out) { *out << c.name; }

class RayReach : public Rays, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(RayReach, HitsOnlyWithinTheMaximumDistance) {
    Target("target", 5.0f);  // surface at 4.5
    EXPECT_EQ(world().Raycast(Vec3{0.0f}, kAlongZ, GetParam().maxDistance, kAllLayers).has_value(),
              GetParam().hits);
}

// With the surface at 4.5, a reach 0.001 to either side decides the hit. Infinity is a valid
// reach; zero, negative and NaN reaches find nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayReach,
    ::testing::Values(ReachCase{"JustInside", 4.501f, true},
                      ReachCase{"JustOutside", 4.499f, false},
                      ReachCase{"Unlimited", std::numeric_limits<float>::infinity(), true},
                      ReachCase{"Zero", 0.0f, false}, ReachCase{"Negative", -1.0f, false},
                      ReachCase{"NotANumber", std::nanf(""), false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The last argument of Raycast, when left out, lets triggers be hit. With false the ray passes
// through the zone at 2.5 and reports the wall at 5.5.
TEST_F(Rays, TriggersAreSeenUnlessLeftOut) {
    Target("zone", 3.0f, 0, true);
    Target("wall", 6.0f);
    EXPECT_EQ(
        world().Raycast(Vec3{0.0f}, kAlongZ, 50.0f, kAllLayers)->collider->gameObject().name(),
        "zone");
    EXPECT_EQ(world()
                  .Raycast(Vec3{0.0f}, kAlongZ, 50.0f, kAllLayers, false)
                  ->collider->gameObject()
                  .name(),
              "wall");
}

// The targets are created out of order, so the order of creation cannot pass for sorting by
// distance.
TEST_F(Rays, RaycastAllIsSortedByDistanceAndFiltered) {
    Target("c", 9.0f);
    Target("a", 3.0f);
    Target("skipped", 4.0f, 5);
    Target("d", 12.0f);
    Target("b", 6.0f, 0, true);
    // Its surface at 29.5 is past the reach of 20, so it is dropped by distance while "skipped" is
    // dropped by layer.
    Target("beyond", 30.0f);
    std::vector<RaycastHit> hits{RaycastHit{}};  // old contents are replaced
    const std::size_t count = world().RaycastAll(Vec3{0.0f}, kAlongZ, 20.0f, ~MaskOf({5}), hits);
    // Stops the test here on a wrong count, since hits[3] is read below.
    ASSERT_EQ(count, 4u);
    ASSERT_EQ(hits.size(), 4u);
    std::vector<std::string> names;
    names.reserve(hits.size());
    for (const RaycastHit& hit : hits) names.push_back(hit.collider->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-5f);
    EXPECT_NEAR(hits[3].distance, 11.5f, 1e-5f);

    // Leaving triggers out removes only "b".
    EXPECT_EQ(world().RaycastAll(Vec3{0.0f}, kAlongZ, 20.0f, ~MaskOf({5}), hits, false), 3u);
}

// Both removed spheres are nearer than "left", so either would win if it were still seen. The
// query runs right after the change and again after a step: removal must show at once and last.
TEST_F(Rays, InactiveAndDestroyedCollidersAreNotHit) {
    SphereCollider& off = Target("off", 3.0f);
    SphereCollider& gone = Target("gone", 4.5f);
    Target("left", 6.0f);
    off.gameObject().SetActive(false);
    scene().Destroy(gone.gameObject());
    EXPECT_EQ(
        world().Raycast(Vec3{0.0f}, kAlongZ, 50.0f, kAllLayers)->collider->gameObject().name(),
        "left");
    Step();
    EXPECT_EQ(
        world().Raycast(Vec3{0.0f}, kAlongZ, 50.0f, kAllLayers)->collider->gameObject().name(),
        "left");
}

// The target lies 5 ahead of the origin along z, but a zero direction cannot be normalised and
// must give an empty result from both queries.
TEST_F(Rays, AZeroDirectionHitsNothing) {
    Target("target", 0.0f);
    EXPECT_FALSE(world().Raycast(Vec3{0.0f, 0.0f, -5.0f}, Vec3{0.0f}, 50.0f, kAllLayers));
    std::vector<RaycastHit> hits;
    EXPECT_EQ(world().RaycastAll(Vec3{0.0f, 0.0f, -5.0f}, Vec3{0.0f}, 50.0f, kAllLayers, hits), 0u);
}

// Both surfaces are at 4.5, so the distance cannot choose. The collider created first wins, which
// keeps the result repeatable.
TEST_F(Rays, EqualDistancesGoToTheEarlierCollider) {
    SphereCollider& first = Target("first", 5.0f);
    Target("second", 5.0f);
    EXPECT_EQ(world().Raycast(Vec3{0.0f}, kAlongZ, 50.0f, kAllLayers)->collider, &first);
}

}  // namespace
}  // namespace physics_test
