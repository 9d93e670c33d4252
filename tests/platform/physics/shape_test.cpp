/*
 * Checks the geometry under the physics queries at three levels. Real colliders on placed objects
 * are asked for closest points and bounds, which must follow position, rotation, scale, size and
 * parent. Shapes built directly in world space are then tested for overlap in pairs, close to the
 * point where contact begins. Last, the segment distance functions are compared with brute-force
 * sampling over random but repeatable input, which covers placements nobody worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "physics_scene.h"
#include "platform/physics/geometry.h"
#include "platform/physics/world_shape.h"

namespace physics_test {
namespace {

// Half the diagonal of a face of side 2: how far a box with half extents of 1 reaches sideways or
// upwards once it is turned 45 degrees.
constexpr float kRoot2 = 1.41421356f;

// Compares each axis on its own, so a failure shows which one is off. The tolerance is absolute,
// which suits the coordinates of around 15 or less used here.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// --- closest point through a real object's transform ---

struct Placement {
    Vec3 position{0.0f};
    Vec3 eulerDegrees{0.0f};
    Vec3 scale{1.0f};
};

// Stays at the origin, so the expected points depend on rotation and scale alone.
Placement Turned(Vec3 eulerDegrees, Vec3 scale = Vec3{1.0f}) {
    return {Vec3{0.0f}, eulerDegrees, scale};
}
Placement Scaled(Vec3 scale) { return {Vec3{0.0f}, Vec3{0.0f}, scale}; }
const Placement kPlain{};

// The query and the expected point are both in world space, after the placement has been applied.
struct ClosestCase {
    const char* name;
    std::function<Collider&(GameObject&)> add;
    Placement placement;
    Vec3 query;
    Vec3 expected;
};
void PrintTo(const ClosestCase& c, std::ostream* out) { *out << c.name; }

class ClosestPoint : public PhysicsScene, public ::testing::WithParamInterface<ClosestCase> {};

// A query point outside must land on the surface, while one inside must come back unchanged rather
// than be moved out to the nearest face.
TEST_P(ClosestPoint, IsOnTheShapeOrThePointItselfInside) {
    const ClosestCase& c = GetParam();
    GameObject& object = Place("shape", c.placement.position);
    object.transform().SetRotation(EulerDegrees(c.placement.eulerDegrees));
    object.transform().SetLocalScale(c.placement.scale);
    // The collider is added after the transform is set, so this suite covers shapes placed once.
    // Changes made after a first read are covered by AShapeReadOnceFollowsSizesAndEveryMoveAbove.
    const Collider& collider = c.add(object);
    ExpectNear(collider.ClosestPoint(c.query), c.expected);
}

// These helpers return the base type, so that one function type in ClosestCase serves all three
// shapes.
Collider& AddSphere(GameObject& o, float radius, Vec3 center = Vec3{0.0f}) {
    return o.AddComponent<SphereCollider>(radius, center);
}
Collider& AddCapsule(GameObject& o, float radius, float height) {
    return o.AddComponent<CapsuleCollider>(radius, height);
}
Collider& AddBox(GameObject& o, Vec3 size, Vec3 center = Vec3{0.0f}) {
    return o.AddComponent<BoxCollider>(size, center);
}

// The written return type matters: without it the lambdas would deduce a Collider by value instead
// of a reference to the component on the object.
const auto sphere1 = [](GameObject& o) -> Collider& { return AddSphere(o, 1.0f); };
const auto capsule3 = [](GameObject& o) -> Collider& { return AddCapsule(o, 0.5f, 3.0f); };
const auto box2 = [](GameObject& o) -> Collider& { return AddBox(o, Vec3{2.0f}); };
const auto unitBox = [](GameObject& o) -> Collider& { return AddBox(o, Vec3{1.0f}); };

// A sphere stays a sphere under uneven scale and takes the largest absolute factor: (1, -3, 2)
// gives radius 3. A capsule's radius follows x and z and its height follows y: doubling x gives
// radius 1, doubling y gives height 6 and a tip at 3. A box scales per local axis before it turns:
// unit size doubled along x and turned 90 degrees about y reaches 1 along z but only 0.5 along x.
INSTANTIATE_TEST_SUITE_P(Cases, ClosestPoint,
                         ::testing::Values(
                             ClosestCase{"SphereOutside",
                                         sphere1,
                                         kPlain,
                                         {3.0f, 0.0f, 0.0f},
                                         {1.0f, 0.0f, 0.0f}},
                             ClosestCase{"SphereInside",
                                         sphere1,
                                         kPlain,
                                         {0.5f, 0.2f, 0.0f},
                                         {0.5f, 0.2f, 0.0f}},
                             ClosestCase{"SphereScalesByLargestAxis",
                                         sphere1,
                                         Scaled({1.0f, -3.0f, 2.0f}),
                                         {5.0f, 0.0f, 0.0f},
                                         {3.0f, 0.0f, 0.0f}},
                             ClosestCase{"SphereCenterFollowsTheTransform",
                                         [](GameObject& o) -> Collider& {
                                             // The local centre is scaled as well: (0, 1, 0)
                                             // doubled and moved by (2, 0, 0) is (2, 2, 0). The
                                             // radius becomes 2, so the top is at y = 4.
                                             return AddSphere(o, 1.0f, {0.0f, 1.0f, 0.0f});
                                         },
                                         Placement{{2.0f, 0.0f, 0.0f}, Vec3{0.0f}, Vec3{2.0f}},
                                         {2.0f, 10.0f, 0.0f},
                                         {2.0f, 4.0f, 0.0f}},
                             ClosestCase{"CapsuleSide",
                                         capsule3,
                                         kPlain,
                                         {2.0f, 0.5f, 0.0f},
                                         {0.5f, 0.5f, 0.0f}},
                             ClosestCase{"CapsuleCap",
                                         capsule3,
                                         kPlain,
                                         {0.0f, 5.0f, 0.0f},
                                         {0.0f, 1.5f, 0.0f}},
                             ClosestCase{"CapsuleInside",
                                         capsule3,
                                         kPlain,
                                         {0.2f, 1.0f, 0.1f},
                                         {0.2f, 1.0f, 0.1f}},
                             ClosestCase{"CapsuleLyingAlongX",
                                         capsule3,
                                         Turned({0.0f, 0.0f, 90.0f}),
                                         {5.0f, 0.0f, 0.0f},
                                         {1.5f, 0.0f, 0.0f}},
                             ClosestCase{"CapsuleRadiusScalesByXZ",
                                         capsule3,
                                         Scaled({2.0f, 1.0f, 1.0f}),
                                         {3.0f, 0.0f, 0.0f},
                                         {1.0f, 0.0f, 0.0f}},
                             ClosestCase{"CapsuleHeightScalesByY",
                                         capsule3,
                                         Scaled({1.0f, 2.0f, 1.0f}),
                                         {0.0f, 9.0f, 0.0f},
                                         {0.0f, 3.0f, 0.0f}},
                             ClosestCase{
                                 "BoxFace", box2, kPlain, {5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
                             ClosestCase{"BoxCorner",
                                         box2,
                                         kPlain,
                                         {5.0f, 5.0f, -5.0f},
                                         {1.0f, 1.0f, -1.0f}},
                             ClosestCase{"BoxInside",
                                         box2,
                                         kPlain,
                                         {0.5f, 0.2f, -0.3f},
                                         {0.5f, 0.2f, -0.3f}},
                             ClosestCase{"BoxRotatedShowsItsEdge",
                                         box2,
                                         Turned({0.0f, 45.0f, 0.0f}),
                                         {5.0f, 0.0f, 0.0f},
                                         {kRoot2, 0.0f, 0.0f}},
                             ClosestCase{"BoxRotatedInside",
                                         box2,
                                         Turned({0.0f, 45.0f, 0.0f}),
                                         {1.3f, 0.0f, 0.0f},
                                         {1.3f, 0.0f, 0.0f}},
                             ClosestCase{"BoxScaledThenRotated",
                                         unitBox,
                                         Turned({0.0f, 90.0f, 0.0f}, {2.0f, 1.0f, 1.0f}),
                                         {0.0f, 0.0f, 5.0f},
                                         {0.0f, 0.0f, 1.0f}},
                             ClosestCase{"BoxScaledThenRotatedNarrowSide",
                                         unitBox,
                                         Turned({0.0f, 90.0f, 0.0f}, {2.0f, 1.0f, 1.0f}),
                                         {5.0f, 0.0f, 0.0f},
                                         {0.5f, 0.0f, 0.0f}},
                             ClosestCase{"BoxCenterTurnsWithTheObject",
                                         [](GameObject& o) -> Collider& {
                                             // A turn of +90 degrees about y carries the centre
                                             // from (1, 0, 0) to (0, 0, -1), and half a unit more
                                             // gives the far face at z = -1.5. A turn in the
                                             // opposite sense would put the box on +z and fail.
                                             return AddBox(o, Vec3{1.0f}, {1.0f, 0.0f, 0.0f});
                                         },
                                         Turned({0.0f, 90.0f, 0.0f}),
                                         {0.0f, 0.0f, -5.0f},
                                         {0.0f, 0.0f, -1.5f}}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Bounds are axis-aligned and must be refitted to the turned shape. The capsule lying along x
// spans 1.5 on x and its radius of 0.5 on y and z.
TEST_F(PhysicsScene, BoundsEncloseTurnedShapes) {
    GameObject& lying = Place("lying", Vec3{0.0f});
    lying.transform().SetRotation(EulerDegrees({0.0f, 0.0f, 90.0f}));
    const Aabb capsuleBounds = lying.AddComponent<CapsuleCollider>(0.5f, 3.0f).Bounds();
    ExpectNear(capsuleBounds.min, {-1.5f, -0.5f, -0.5f});
    ExpectNear(capsuleBounds.max, {1.5f, 0.5f, 0.5f});

    GameObject& turned = Place("turned", Vec3{0.0f, 0.0f, 10.0f});
    turned.transform().SetRotation(EulerDegrees({0.0f, 45.0f, 0.0f}));
    const BoxCollider& box = turned.AddComponent<BoxCollider>(Vec3{2.0f});
    // The turn about y widens x and z from 1 to sqrt(2) and leaves y at 1.
    ExpectNear(box.Bounds().min, {-kRoot2, -1.0f, 10.0f - kRoot2});
    ExpectNear(box.Bounds().max, {kRoot2, 1.0f, 10.0f + kRoot2});
    // On the bounds, not on the box: the bounds' corner is outside the box.
    ExpectNear(box.ClosestPointOnBounds({5.0f, 5.0f, 5.0f}), {kRoot2, 1.0f, 10.0f - kRoot2});
}

// Each collider's bounds are read before anything changes, so a shape kept from that read would
// show up as a stale value below. Sizes, centre, parent position and parent scale are then changed
// in turn, and each change must show at the next read without a step in between.
TEST_F(PhysicsScene, AShapeReadOnceFollowsSizesAndEveryMoveAbove) {
    GameObject& holder = Place("holder", Vec3{0.0f});
    // A child of the holder, so the later moves reach the colliders only through the parent's
    // transform.
    GameObject& object = scene().CreateObject("object", &holder);
    auto& sphere = object.AddComponent<SphereCollider>(1.0f);
    auto& capsule = object.AddComponent<CapsuleCollider>(0.5f, 2.0f);
    auto& box = object.AddComponent<BoxCollider>(Vec3{2.0f});
    ExpectNear(sphere.Bounds().max, {1.0f, 1.0f, 1.0f});
    ExpectNear(capsule.Bounds().max, {0.5f, 1.0f, 0.5f});
    ExpectNear(box.Bounds().max, {1.0f, 1.0f, 1.0f});

    // Doubles each size; the capsule's height of 4 puts its tip at 2 while its radius stays 0.5.
    sphere.SetRadius(2.0f);
    capsule.SetHeight(4.0f);
    box.SetSize(Vec3{4.0f});
    ExpectNear(sphere.Bounds().max, {2.0f, 2.0f, 2.0f});
    ExpectNear(capsule.Bounds().max, {0.5f, 2.0f, 0.5f});
    ExpectNear(box.Bounds().max, {2.0f, 2.0f, 2.0f});

    // The centre at x = 1 plus radius 2 reaches 3 on x only. The capsule widens to 1 but keeps its
    // tip at 2, because the height includes the caps.
    sphere.SetCenter({1.0f, 0.0f, 0.0f});
    capsule.SetRadius(1.0f);
    ExpectNear(sphere.Bounds().max, {3.0f, 2.0f, 2.0f});
    ExpectNear(capsule.Bounds().max, {1.0f, 2.0f, 1.0f});

    // The parent's shift adds 10 to the sphere's 3.
    holder.transform().SetPosition({10.0f, 0.0f, 0.0f});
    ExpectNear(sphere.Bounds().max, {13.0f, 2.0f, 2.0f});
    // Scale applies about the holder, which stays at x = 10: the box's half size of 2 becomes 4,
    // reaching 14 on x and 4 on y and z.
    holder.transform().SetLocalScale(Vec3{2.0f});
    ExpectNear(box.Bounds().max, {14.0f, 4.0f, 4.0f});
}

// Covers both ways in, the constructor and a setter.
TEST_F(PhysicsScene, NegativeSizesAreTakenAsZero) {
    GameObject& object = Place("object", Vec3{0.0f});
    auto& sphere = object.AddComponent<SphereCollider>(-1.0f);
    EXPECT_EQ(sphere.radius(), 0.0f);
    // Each component is limited on its own: only the negative y becomes zero, and x and z are
    // kept.
    auto& box = object.AddComponent<BoxCollider>(Vec3{1.0f, -2.0f, 3.0f});
    EXPECT_EQ(box.size(), (Vec3{1.0f, 0.0f, 3.0f}));
    auto& capsule = object.AddComponent<CapsuleCollider>(0.5f, 2.0f);
    // A plain "less than zero" test is false for NaN and would let it through, so NaN is checked
    // as a case of its own.
    capsule.SetHeight(std::nanf(""));
    EXPECT_EQ(capsule.height(), 0.0f);
}

// --- overlap of placed shapes ---

OrientedBox Box(Vec3 center, Vec3 half, Quat rotation = kIdentityRotation) {
    // Builds a box straight in world space. The axes are the rotated unit directions, so they stay
    // perpendicular and of length 1, and each half extent is a world distance along its axis.
    OrientedBox box;
    box.center = center;
    box.axes[0] = rotation * kRight;
    box.axes[1] = rotation * kUp;
    box.axes[2] = rotation * kForward;
    box.halfExtents = half;
    return box;
}

// Both shapes are already in world space, so no scene or collider is needed.
struct OverlapCase {
    const char* name;
    WorldShape first;
    WorldShape second;
    bool overlaps;
};
void PrintTo(const OverlapCase& c, std::ostream* out) { *out << c.name; }

class ShapeOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(ShapeOverlap, MatchesTheGeometry) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(ShapesOverlap(c.first, c.second), c.overlaps);
    // A mixed pair, such as a sphere and a box, must give the same answer whichever comes first.
    EXPECT_EQ(ShapesOverlap(c.second, c.first), c.overlaps) << "order does not matter";
}

// With half extents of 1, the raised edge of either diamond is sqrt(2), about 1.414, above the
// centre.
const Quat kEdgeUpZ = EulerDegrees({0.0f, 0.0f, 45.0f});  // diamond in xy, edges along z
const Quat kEdgeUpX = EulerDegrees({45.0f, 0.0f, 0.0f});  // diamond in yz, edges along x

// Touching counts as overlap: spheres of radius 1 at distance 2 overlap, at 2.01 they do not. The
// box edge at (1, 1) is 0.707 from (1.5, 1.5), so radius 0.7 misses and 0.72 reaches. The capsule
// at height 1.5 clears the raised edge by 0.086, more than its radius of 0.05; at 1.4 its core is
// already inside. A turned box's corner meets the face of the other at 1 + 1.414, tried 0.01 to
// either side. Two crossed edges meet at 2.828, so 2.9 is apart and 2.8 overlaps.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeOverlap,
    ::testing::Values(
        OverlapCase{"SpheresTouching", WorldShape::Sphere({0, 0, 0}, 1),
                    WorldShape::Sphere({2, 0, 0}, 1), true},
        OverlapCase{"SpheresApart", WorldShape::Sphere({0, 0, 0}, 1),
                    WorldShape::Sphere({2.01f, 0, 0}, 1), false},
        OverlapCase{"SphereBesideCapsule", WorldShape::Sphere({1.4f, 0.5f, 0}, 0.5f),
                    WorldShape::Capsule({0, -1, 0}, {0, 1, 0}, 1), true},
        OverlapCase{"SphereAboveCapsule", WorldShape::Sphere({0, 2.6f, 0}, 0.5f),
                    WorldShape::Capsule({0, -1, 0}, {0, 1, 0}, 1), false},
        OverlapCase{"CapsulesCrossing", WorldShape::Capsule({-2, 0, 0}, {2, 0, 0}, 0.1f),
                    WorldShape::Capsule({0, -0.15f, -2}, {0, -0.15f, 2}, 0.1f), true},
        OverlapCase{"ParallelCapsulesApart", WorldShape::Capsule({-2, 0, 0}, {2, 0, 0}, 0.5f),
                    WorldShape::Capsule({-1, 1.01f, 0}, {1, 1.01f, 0}, 0.5f), false},
        OverlapCase{"SphereMissesBoxEdge", WorldShape::Sphere({1.5f, 1.5f, 0}, 0.7f),
                    WorldShape::Box(Box({0, 0, 0}, {1, 1, 1})), false},
        OverlapCase{"SphereReachesBoxEdge", WorldShape::Sphere({1.5f, 1.5f, 0}, 0.72f),
                    WorldShape::Box(Box({0, 0, 0}, {1, 1, 1})), true},
        OverlapCase{"SphereInsideBox", WorldShape::Sphere({0.2f, 0, 0}, 0.1f),
                    WorldShape::Box(Box({0, 0, 0}, {1, 1, 1})), true},
        OverlapCase{"CapsuleThroughBox", WorldShape::Capsule({-5, 0, 0}, {5, 0, 0}, 0.1f),
                    WorldShape::Box(Box({0, 0, 0}, {1, 1, 1})), true},
        OverlapCase{"CapsuleOverTurnedBox", WorldShape::Capsule({-5, 1.5f, 0}, {5, 1.5f, 0}, 0.05f),
                    WorldShape::Box(Box({0, 0, 0}, {1, 1, 1}, kEdgeUpZ)), false},
        OverlapCase{"CapsuleOnTurnedBoxEdge",
                    WorldShape::Capsule({-5, 1.4f, 0}, {5, 1.4f, 0}, 0.05f),
                    WorldShape::Box(Box({0, 0, 0}, {1, 1, 1}, kEdgeUpZ)), true},
        OverlapCase{"BoxesTouching", WorldShape::Box(Box({0, 0, 0}, {1, 1, 1})),
                    WorldShape::Box(Box({2, 0, 0}, {1, 1, 1})), true},
        OverlapCase{
            "TurnedBoxCornerShort", WorldShape::Box(Box({0, 0, 0}, {1, 1, 1})),
            WorldShape::Box(Box({1 + kRoot2 + 0.01f, 0, 0}, {1, 1, 1}, EulerDegrees({0, 45, 0}))),
            false},
        OverlapCase{
            "TurnedBoxCornerIn", WorldShape::Box(Box({0, 0, 0}, {1, 1, 1})),
            WorldShape::Box(Box({1 + kRoot2 - 0.01f, 0, 0}, {1, 1, 1}, EulerDegrees({0, 45, 0}))),
            true},
        // Only the axis across both boxes' edges separates these.
        OverlapCase{"EdgesCrossedApart", WorldShape::Box(Box({0, 0, 0}, {1, 1, 1}, kEdgeUpZ)),
                    WorldShape::Box(Box({0, 2.9f, 0}, {1, 1, 1}, kEdgeUpX)), false},
        OverlapCase{"EdgesCrossedTouching", WorldShape::Box(Box({0, 0, 0}, {1, 1, 1}, kEdgeUpZ)),
                    WorldShape::Box(Box({0, 2.8f, 0}, {1, 1, 1}, kEdgeUpX)), true}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// --- exact distances against dense sampling ---

float SampledSegmentBoxDistance(Vec3 a, Vec3 b, const OrientedBox& box) {
    // Larger than any distance between the inputs used here, so the first sample replaces it.
    float best = 1e30f;
    constexpr int kSamples = 4000;
    // Runs to kSamples inclusive, so both ends of the segment are sampled; the closest point is
    // often an end.
    for (int i = 0; i <= kSamples; ++i) {
        const Vec3 p = a + (b - a) * (static_cast<float>(i) / kSamples);
        // Every sample is a real point of the segment, so apart from rounding the result can be
        // too large but not too small. The tests below rely on that.
        best = std::min(best, glm::length(p - ClosestPointOnBox(box, p)));
    }
    return best;
}

// Samples only the first segment and takes the exact closest point on the second. That leaves a
// single source of error, the spacing of the samples.
float SampledSegmentSegmentDistance(Vec3 a1, Vec3 b1, Vec3 a2, Vec3 b2) {
    float best = 1e30f;
    constexpr int kSamples = 4000;
    for (int i = 0; i <= kSamples; ++i) {
        const Vec3 p = a1 + (b1 - a1) * (static_cast<float>(i) / kSamples);
        best = std::min(best, glm::length(p - ClosestPointOnSegment(p, a2, b2)));
    }
    return best;
}

// Random segments may pass through the box, touch it or stay clear, so zero distances are compared
// as well as positive ones.
TEST(ClosestBetween, SegmentAndBoxMatchDenseSampling) {
    // A fixed seed gives the same trials on each run, so a reported trial number can be
    // reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
    // Kept above zero, so no box is flat.
    std::uniform_real_distribution<float> half(0.1f, 1.5f);
    std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
    for (int trial = 0; trial < 200; ++trial) {
        const OrientedBox box = Box({coordinate(random), coordinate(random), coordinate(random)},
                                    {half(random), half(random), half(random)},
                                    EulerDegrees({angle(random), angle(random), angle(random)}));
        const Vec3 a{coordinate(random), coordinate(random), coordinate(random)};
        const Vec3 b{coordinate(random), coordinate(random), coordinate(random)};
        const ClosestPair pair = ClosestSegmentBox(a, b, box);
        const float exact = glm::length(pair.onFirst - pair.onSecond);
        const float sampled = SampledSegmentBoxDistance(a, b, box);
        // The exact distance is a minimum over the whole segment and cannot exceed one taken over
        // samples; 1e-4 allows for rounding.
        EXPECT_LE(exact, sampled + 1e-4f) << "trial " << trial;
        // The other side is looser. A segment is at most 6 * sqrt(3), about 10.4 long, so samples
        // are at most 0.0026 apart, and the nearest one overshoots the true distance by no more
        // than half of that.
        EXPECT_NEAR(exact, sampled, 5e-3f) << "trial " << trial;
        // A right distance could still come from a wrong pair of points, so the first point must
        // also lie on the segment: projecting it back must not move it.
        EXPECT_NEAR(glm::length(ClosestPointOnSegment(pair.onFirst, a, b) - pair.onFirst), 0.0f,
                    1e-4f);
    }
}

// Parallel segments are mixed in because the usual formula for two lines divides by a value that
// becomes zero for them.
TEST(ClosestBetween, SegmentsMatchDenseSampling) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
    for (int trial = 0; trial < 200; ++trial) {
        const Vec3 a1{coordinate(random), coordinate(random), coordinate(random)};
        const Vec3 b1{coordinate(random), coordinate(random), coordinate(random)};
        const Vec3 a2{coordinate(random), coordinate(random), coordinate(random)};
        // Every fourth one is parallel to the first.
        const Vec3 b2 = trial % 4 == 0
                            ? a2 + (b1 - a1) * 0.5f
                            : Vec3{coordinate(random), coordinate(random), coordinate(random)};
        // Parallel segments can have many closest pairs, so only the distance is compared and not
        // the points chosen.
        const ClosestPair pair = ClosestBetweenSegments(a1, b1, a2, b2);
        const float exact = glm::length(pair.onFirst - pair.onSecond);
        const float sampled = SampledSegmentSegmentDistance(a1, b1, a2, b2);
        EXPECT_LE(exact, sampled + 1e-4f) << "trial " << trial;
        EXPECT_NEAR(exact, sampled, 5e-3f) << "trial " << trial;
    }
}

TEST(ClosestBetween, StandingSegmentsMatchDenseSampling) {
    // Standing capsules take a short path; spans that overlap, lie apart,
    // point down or lean by a rounding error must agree with sampling.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
    for (int trial = 0; trial < 200; ++trial) {
        // The lean tilts the first segment in x and the second in z, so in such a trial neither is
        // exactly upright unless rounding removes the tilt or the first one is a point.
        const float lean = trial % 5 == 0 ? 1e-8f : 0.0f;
        // Heights are drawn separately for both ends of each segment, so either may point up or
        // down and their spans may overlap, nest or lie apart.
        const Vec3 a1{coordinate(random), coordinate(random), coordinate(random)};
        // Every seventh first one is a point (a sphere's core).
        const Vec3 b1 = trial % 7 == 0 ? a1 : Vec3{a1.x + lean, coordinate(random), a1.z};
        const Vec3 a2{coordinate(random), coordinate(random), coordinate(random)};
        // Shares x with its start and, without a lean, z as well, which makes it upright.
        const Vec3 b2{a2.x, coordinate(random), a2.z - lean};
        const ClosestPair pair = ClosestBetweenSegments(a1, b1, a2, b2);
        const float exact = glm::length(pair.onFirst - pair.onSecond);
        const float sampled = SampledSegmentSegmentDistance(a1, b1, a2, b2);
        EXPECT_LE(exact, sampled + 1e-4f) << "trial " << trial;
        EXPECT_NEAR(exact, sampled, 5e-3f) << "trial " << trial;
        // Both points are checked against their own segments. Where upright spans overlap, a whole
        // range of heights gives the same distance, so any pair is accepted as long as it lies on
        // the segments.
        EXPECT_NEAR(glm::length(ClosestPointOnSegment(pair.onFirst, a1, b1) - pair.onFirst), 0.0f,
                    1e-4f);
        EXPECT_NEAR(glm::length(ClosestPointOnSegment(pair.onSecond, a2, b2) - pair.onSecond), 0.0f,
                    1e-4f);
    }
}

}  // namespace
}  // namespace physics_test
