/*
 * Builds small trees of game objects and checks that world positions, turns and scales follow from
 * the local values along the parent chain; the rotation helpers are tested apart from that at the
 * end. Many expected numbers rest on one convention: a quarter turn about kUp takes local +z to +x
 * and local +x to -z. The placement tests read a position and its version, change something at or
 * above the object, then read both again, so a result kept too long shows up. Sibling order is
 * read from both ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/math.h"

#include "common/case_name.h"

using namespace platform;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Same rotation (q and -q are the same).
void ExpectSameRotation(Quat a, Quat b) { EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f); }

class TransformTest : public ::testing::Test {
protected:
    // The child is created first and the parent moved afterwards, so what the tests read has to
    // pick up changes made above an existing child. The parent maps a local point by scale, then
    // turn, then offset: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (3, 2, 3).
    TransformTest() {
        parent = &engine.scene().CreateObject("parent");
        child = &engine.scene().CreateObject("child", parent);
        parent->transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
        parent->transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), kUp));
        parent->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    }
    Engine engine;
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
};

TEST_F(TransformTest, WorldFollowsARotatedScaledParent) {
    child->transform().SetLocalPosition({0.0f, 0.0f, 1.0f});
    // Parent faces +x after a 90 degree turn; its z axis of length 2 points along +x.
    ExpectNear(child->transform().Position(), {3.0f, 2.0f, 3.0f});
    ExpectNear(child->transform().Forward(), {1.0f, 0.0f, 0.0f});
    ExpectNear(child->transform().LossyScale(), {2.0f, 2.0f, 2.0f});
}

TEST_F(TransformTest, WorldAndLocalRoundTrip) {
    // Both values are in world space, so the setter has to undo the parent's offset, turn and
    // scale to find the local ones. The axis is tilted away from kUp so that the order in which
    // the two turns are combined matters.
    const Vec3 world{-4.0f, 0.5f, 7.0f};
    const Quat rotation = glm::angleAxis(glm::radians(30.0f), glm::normalize(Vec3{1, 1, 0}));
    child->transform().SetPositionAndRotation(world, rotation);
    ExpectNear(child->transform().Position(), world);
    ExpectSameRotation(child->transform().Rotation(), rotation);
    const Vec3 local{0.3f, -1.0f, 2.0f};
    ExpectNear(parent->transform().InverseTransformPoint(parent->transform().TransformPoint(local)),
               local);
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalPlacement) {
    GameObject& other = engine.scene().CreateObject("other");
    other.transform().SetLocalPosition({10.0f, 0.0f, 0.0f});
    child->transform().SetLocalPosition({0.0f, 0.0f, 1.0f});
    const Vec3 world = child->transform().Position();

    // With true the world placement is kept and the local values are worked out anew. The child
    // stands at (3, 2, 3), so under the other object at (10, 0, 0) its local position becomes (-7,
    // 2, 3).
    child->transform().SetParent(&other.transform(), true);
    ExpectNear(child->transform().Position(), world);
    ExpectNear(child->transform().LossyScale(), {2.0f, 2.0f, 2.0f});

    const Vec3 localUnderOther = child->transform().LocalPosition();
    ExpectNear(localUnderOther, world - Vec3{10.0f, 0.0f, 0.0f});
    // With false the local values are taken over as they are and the world placement changes: (-7,
    // 2, 3) is scaled to (-14, 4, 6), turned to (6, 4, 14) and moved to (7, 6, 17).
    child->transform().SetParent(&parent->transform(), false);
    ExpectNear(child->transform().LocalPosition(), localUnderOther);
    ExpectNear(child->transform().Position(), parent->transform().TransformPoint(localUnderOther));
    EXPECT_EQ(child->transform().parent(), &parent->transform());
    EXPECT_EQ(other.transform().children().size(), 0u);
}

TEST_F(TransformTest, KeptWorldPlacementFollowsEveryChangeAbove) {
    // A grandchild read once must not keep an old placement when anything
    // above it moves, turns, scales or changes parent.
    GameObject& grandchild = engine.scene().CreateObject("grandchild", child);
    grandchild.transform().SetLocalPosition({0.0f, 0.0f, 1.0f});
    child->transform().SetLocalPosition({0.0f, 0.0f, 1.0f});
    ExpectNear(grandchild.transform().Position(), {5.0f, 2.0f, 3.0f});
    std::uint64_t version = grandchild.transform().PlacementVersion();

    // Stores the version anew after each check, so a step is compared with the one just before it
    // and not with the first reading. Only the grandchild is read; the changes are made above it.
    const auto expectMovedTo = [&](Vec3 expected) {
        ExpectNear(grandchild.transform().Position(), expected);
        EXPECT_NE(grandchild.transform().PlacementVersion(), version);
        version = grandchild.transform().PlacementVersion();
    };
    parent->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    expectMovedTo({4.0f, 0.0f, 0.0f});
    parent->transform().SetLocalRotation(Quat{1.0f, 0.0f, 0.0f, 0.0f});
    expectMovedTo({0.0f, 0.0f, 4.0f});
    parent->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    expectMovedTo({0.0f, 0.0f, 2.0f});
    GameObject& other = engine.scene().CreateObject("other");
    other.transform().SetLocalPosition({10.0f, 0.0f, 0.0f});
    child->transform().SetParent(&other.transform(), false);
    expectMovedTo({10.0f, 0.0f, 2.0f});
    // Reading again without a change keeps the version.
    EXPECT_EQ(grandchild.transform().PlacementVersion(), version);

    // Under a holder at the origin world and local agree, until it moves.
    GameObject& holder = engine.scene().CreateObject("holder");
    GameObject& held = engine.scene().CreateObject("held", &holder);
    held.transform().SetPosition({1.0f, 2.0f, 3.0f});
    held.transform().SetRotation(glm::angleAxis(glm::radians(30.0f), kUp));
    ExpectNear(held.transform().LocalPosition(), {1.0f, 2.0f, 3.0f});
    holder.transform().SetPositionAndRotation({0.0f, 0.0f, 5.0f},
                                              glm::angleAxis(glm::radians(90.0f), kUp));
    // The quarter turn takes the local (1, 2, 3) to (3, 2, -1), and the holder's offset of 5 along
    // z makes it (3, 2, 4). Both turns share an axis, so their angles add up: 90 + 30 = 120.
    ExpectNear(held.transform().Position(), {3.0f, 2.0f, 4.0f});
    ExpectSameRotation(held.transform().Rotation(), glm::angleAxis(glm::radians(120.0f), kUp));
    // This is the holder's own new position, so the local one must be zero. Using the holder's
    // earlier placement at the origin would give (0, 0, 5).
    held.transform().SetPosition({0.0f, 0.0f, 5.0f});
    ExpectNear(held.transform().LocalPosition(), {0.0f, 0.0f, 0.0f});
}

TEST_F(TransformTest, ShearingChainMapsPointsThroughEveryLevel) {
    // A non-uniform scale above a turned child cannot be one scale and one
    // turn: points still go through each level in turn.
    parent->transform().SetLocalScale({1.0f, 1.0f, 3.0f});
    parent->transform().SetLocalRotation(Quat{1.0f, 0.0f, 0.0f, 0.0f});
    child->transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), kUp));
    // The child's local +z turns to the parent's +x, which is not stretched.
    ExpectNear(child->transform().TransformPoint({0.0f, 0.0f, 1.0f}), {2.0f, 2.0f, 3.0f});
    // Stretching first and turning afterwards would have put the point at (4, 2, 3) instead of (2,
    // 2, 3). The inverse must likewise undo the parent's offset and scale before the child's turn.
    ExpectNear(child->transform().InverseTransformPoint({2.0f, 2.0f, 3.0f}), {0.0f, 0.0f, 1.0f});
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
    GameObject& off = engine.scene().CreateObject("off");
    off.SetActive(false);
    // The test never switches the child itself off, so activeInHierarchy has to follow the
    // ancestors when the parent changes. With null the child becomes a root and is active again.
    child->transform().SetParent(&off.transform());
    EXPECT_FALSE(child->activeInHierarchy());
    child->transform().SetParent(nullptr);
    EXPECT_TRUE(child->activeInHierarchy());
}

// --- child links ---

// A child taken out from the front, the middle or the back of its parent's
// children: the rest keep their order read either way, and one added again
// goes to the end.
struct DetachCase {
    const char* name;
    std::size_t taken;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const DetachCase& c, std::ostream* os) { *os << c.name; }

class ChildLinksTest : public ::testing::TestWithParam<DetachCase> {};

std::vector<std::string> NamesForward(const Transform& parent) {
    std::vector<std::string> names;
    for (const Transform* child : parent.children()) names.push_back(child->gameObject().name());
    return names;
}

// Starts at the last child and follows previousSibling until it is null, putting each name in
// front, so the result can be compared with the same list as NamesForward. Without children back()
// is null and the result is empty.
std::vector<std::string> NamesBackward(const Transform& parent) {
    std::vector<std::string> names;
    for (const Transform* at = parent.children().back(); at; at = at->previousSibling())
        names.insert(names.begin(), at->gameObject().name());
    return names;
}

// In the middle case the order goes from a, b, c to a, c and then to a, c, b. The outer cases also
// change which child is at an end of the list.
TEST_P(ChildLinksTest, TakingAChildOutKeepsTheOthersInOrderBothWays) {
    Engine engine;
    Scene& scene = engine.scene();
    GameObject& parent = scene.CreateObject("parent");
    GameObject& elsewhere = scene.CreateObject("elsewhere");
    std::vector<GameObject*> children;
    std::vector<std::string> expected;
    for (const char* name : {"a", "b", "c"}) {
        children.push_back(&scene.CreateObject(name, &parent));
        expected.push_back(name);
    }
    GameObject& taken = *children[GetParam().taken];

    taken.transform().SetParent(&elsewhere.transform());
    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(GetParam().taken));
    EXPECT_EQ(NamesForward(parent.transform()), expected);
    EXPECT_EQ(NamesBackward(parent.transform()), expected);
    EXPECT_EQ(parent.transform().children().size(), 2u);
    EXPECT_EQ(NamesForward(elsewhere.transform()), std::vector<std::string>{taken.name()});
    EXPECT_EQ(taken.transform().previousSibling(), nullptr);
    EXPECT_EQ(taken.transform().nextSibling(), nullptr);
    scene.Validate();

    taken.transform().SetParent(&parent.transform());
    expected.push_back(taken.name());
    EXPECT_EQ(NamesForward(parent.transform()), expected);
    EXPECT_EQ(NamesBackward(parent.transform()), expected);
    EXPECT_TRUE(elsewhere.transform().children().empty());
    EXPECT_EQ(elsewhere.transform().children().back(), nullptr);
    scene.Validate();
}

INSTANTIATE_TEST_SUITE_P(Positions, ChildLinksTest,
                         ::testing::Values(DetachCase{"first", 0}, DetachCase{"middle", 1},
                                           DetachCase{"last", 2}),
                         CaseName());

// Moving a parent marks its subtree stale, and the walk stops at a part
// that is stale already. Whichever grandchildren were read before the move
// (the rest were never worked out), every one must follow the parent.
struct ReadBeforeCase {
    const char* name;
    std::vector<std::size_t> read;
};

void PrintTo(const ReadBeforeCase& c, std::ostream* os) { *os << c.name; }

class StaleWalkTest : public ::testing::TestWithParam<ReadBeforeCase> {};

TEST_P(StaleWalkTest, MovingAParentReachesEveryChildWhateverWasReadBefore) {
    Engine engine;
    Scene& scene = engine.scene();
    GameObject& parent = scene.CreateObject("parent");
    GameObject& other = scene.CreateObject("other");
    std::vector<GameObject*> grandchildren;
    for (int i = 0; i < 3; ++i) {
        GameObject& child = scene.CreateObject("child", &parent);
        child.transform().SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
        GameObject& grandchild = scene.CreateObject("grandchild", &child);
        grandchild.transform().SetLocalPosition({0.0f, 0.0f, 1.0f});
        grandchildren.push_back(&grandchild);
    }
    const Vec3 otherAt = other.transform().Position();
    // An unread grandchild keeps 0 here, so the later comparison also requires that a placement
    // once worked out has a version other than 0.
    std::vector<std::uint64_t> versions(grandchildren.size(), 0);
    for (std::size_t i : GetParam().read) {
        ExpectNear(grandchildren[i]->transform().Position(), {static_cast<float>(i), 0.0f, 1.0f});
        versions[i] = grandchildren[i]->transform().PlacementVersion();
    }

    // Read and unread branches can sit side by side under the parent, so skipping a stale one must
    // not end the walk before its siblings are reached. For i = 2 the grandchild's offset (2, 0,
    // 1) from the parent turns to (1, 0, -2) and lands at (6, 0, -2).
    parent.transform().SetPositionAndRotation({5.0f, 0.0f, 0.0f},
                                              glm::angleAxis(glm::radians(90.0f), kUp));
    for (std::size_t i = 0; i < grandchildren.size(); ++i) {
        SCOPED_TRACE(i);
        // Turned a quarter about y: local +x goes to -z, local +z to +x.
        ExpectNear(grandchildren[i]->transform().Position(), {6.0f, 0.0f, -static_cast<float>(i)});
        EXPECT_NE(grandchildren[i]->transform().PlacementVersion(), versions[i]);
    }
    // Nothing outside the subtree moved.
    ExpectNear(other.transform().Position(), otherAt);
}

INSTANTIATE_TEST_SUITE_P(ReadBefore, StaleWalkTest,
                         ::testing::Values(ReadBeforeCase{"none", {}}, ReadBeforeCase{"first", {0}},
                                           ReadBeforeCase{"middle", {1}},
                                           ReadBeforeCase{"last", {2}},
                                           ReadBeforeCase{"first_and_last", {0, 2}},
                                           ReadBeforeCase{"all", {0, 1, 2}}),
                         CaseName());

// A set that leaves the local value bit for bit as it was changes nothing:
// the placement version stays, for the object and below it. Any other set,
// even from 0 to -0, marks both.
struct RepeatedSetCase {
    const char* name;
    // Called twice on the same object, first with again false, then with true. The cases that
    // expect no change ignore the flag and repeat the same value.
    void (*set)(Transform&, bool again);
    bool changes;
};

void PrintTo(const RepeatedSetCase& c, std::ostream* os) { *os << c.name; }

class RepeatedSetTest : public ::testing::TestWithParam<RepeatedSetCase> {};

TEST_P(RepeatedSetTest, MarksTheSubtreeOnlyWhenTheValueChanges) {
    Engine engine;
    Scene& scene = engine.scene();
    GameObject& holder = scene.CreateObject("holder");
    // The turn makes a world set go through a real conversion to local values, so the world cases
    // test whether repeating that conversion gives the same bits.
    holder.transform().SetLocalRotation(glm::angleAxis(glm::radians(30.0f), kUp));
    GameObject& object = scene.CreateObject("object", &holder);
    GameObject& child = scene.CreateObject("child", &object);
    child.transform().SetLocalPosition({0.0f, 0.0f, 1.0f});
    GetParam().set(object.transform(), false);
    // Both versions are read after the first set, so only the second one can make them differ.
    const std::uint64_t objectVersion = object.transform().PlacementVersion();
    const std::uint64_t childVersion = child.transform().PlacementVersion();
    const Vec3 childAt = child.transform().Position();

    GetParam().set(object.transform(), true);
    EXPECT_EQ(object.transform().PlacementVersion() != objectVersion, GetParam().changes);
    EXPECT_EQ(child.transform().PlacementVersion() != childVersion, GetParam().changes);
    // The child always reads where the object now puts it.
    const Vec3 expected = object.transform().TransformPoint({0.0f, 0.0f, 1.0f});
    ExpectNear(child.transform().Position(), expected);
    if (!GetParam().changes) ExpectNear(child.transform().Position(), childAt);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, RepeatedSetTest,
    ::testing::Values(
        RepeatedSetCase{"same_local_position",
                        [](Transform& placement, bool) {
                            placement.SetLocalPosition({1.0f, 2.0f, 3.0f});
                        },
                        false},
        RepeatedSetCase{
            "same_local_rotation",
            [](Transform& placement, bool) {
                placement.SetLocalRotation(glm::angleAxis(0.7f, glm::normalize(Vec3{1, 2, 0})));
            },
            false},
        RepeatedSetCase{"same_local_scale",
                        [](Transform& placement, bool) {
                            placement.SetLocalScale({2.0f, 1.0f, 2.0f});
                        },
                        false},
        RepeatedSetCase{"same_world_position_under_a_turned_holder",
                        [](Transform& placement, bool) {
                            placement.SetPosition({-4.0f, 0.5f, 7.0f});
                        },
                        false},
        RepeatedSetCase{
            "same_world_rotation_under_a_turned_holder",
            [](Transform& placement, bool) { placement.SetRotation(glm::angleAxis(1.1f, kUp)); },
            false},
        RepeatedSetCase{"moved",
                        [](Transform& placement, bool again) {
                            placement.SetLocalPosition({again ? 1.5f : 1.0f, 0.0f, 0.0f});
                        },
                        true},
        RepeatedSetCase{"turned",
                        [](Transform& placement, bool again) {
                            placement.SetRotation(glm::angleAxis(again ? 1.2f : 1.1f, kUp));
                        },
                        true},
        RepeatedSetCase{"zero_to_negative_zero",
                        [](Transform& placement, bool again) {
                            // 0.0f == -0.0f is true although the sign bits differ, so a plain
                            // float comparison would miss this set. The version has to change even
                            // though the object does not move.
                            placement.SetLocalPosition({again ? -0.0f : 0.0f, 1.0f, 0.0f});
                        },
                        true}),
    CaseName());

struct LookCase {
    const char* name;
    Vec3 direction;
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class LookRotationTest : public ::testing::TestWithParam<LookCase> {};

// Straight up and straight down are the hard cases: the direction is parallel to kUp, their cross
// product is zero, and normalising that would give NaN. Directions need not be of unit length, so
// the expected vector is normalised here.
TEST_P(LookRotationTest, ForwardPointsAlongTheDirectionWithoutNaN) {
    const Vec3 d = GetParam().direction;
    const Quat q = LookRotation(d);
    EXPECT_FALSE(std::isnan(q.w) || std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z));
    ExpectNear(q * kForward, glm::normalize(d));
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LookRotationTest,
    ::testing::Values(LookCase{"forward", {0, 0, 1}}, LookCase{"back", {0, 0, -3}},
                      LookCase{"right", {2, 0, 0}}, LookCase{"diagonal", {1, 1, 1}},
                      LookCase{"straight_up", {0, 5, 0}}, LookCase{"straight_down", {0, -1, 0}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(GroundLook, TurnsAboutYOnlyAndKeepsTheFallbackStraightUpOrDown) {
    const Quat q = GroundLookRotation({3.0f, 4.0f, 0.0f});
    ExpectNear(q * kForward, {1.0f, 0.0f, 0.0f});
    ExpectNear(q * kUp, kUp);
    const Quat fallback = glm::angleAxis(1.0f, kUp);
    // Without their height these three have no length left, so no direction can be derived and the
    // fallback has to come back.
    for (Vec3 vertical : {Vec3{0, 1, 0}, Vec3{0, -2, 0}, Vec3{0, 0, 0}}) {
        const Quat kept = GroundLookRotation(vertical, fallback);
        EXPECT_FALSE(std::isnan(kept.w));
        ExpectSameRotation(kept, fallback);
    }
}

// The closed form against the general look along the flattened direction,
// all the way round and close to straight back, where its sum cancels.
TEST(GroundLook, TurnsAsTheGeneralLookDoesAllTheWayRound) {
    std::vector<Vec3> directions;
    for (int step = 0; step < 720; ++step) {
        const float angle = glm::radians(static_cast<float>(step) * 0.5f);
        directions.push_back({std::sin(angle), 0.0f, std::cos(angle)});
    }
    // For z = -1 the length of the vector rounds to exactly 1 in float once x is 1e-5 or smaller
    // in size, so length plus z is 0 although the direction is not quite straight back. Both signs
    // of x are there because the turn nears 180 degrees from either side.
    for (float x : {1e-3f, 1e-5f, 1e-7f, 0.0f, -1e-7f, -1e-5f, -1e-3f}) {
        directions.push_back({x, 0.0f, -1.0f});
        directions.push_back({x, 0.0f, 1.0f});
    }
    directions.push_back({3.0f, -2.0f, -4.0f});  // height is left out
    directions.push_back({-250.0f, 0.0f, 0.001f});
    for (const Vec3 d : directions) {
        SCOPED_TRACE(testing::Message() << d.x << " " << d.y << " " << d.z);
        const Quat q = GroundLookRotation(d);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
        EXPECT_EQ(q.x, 0.0f);
        EXPECT_EQ(q.z, 0.0f);
        EXPECT_NEAR(std::abs(glm::dot(q, LookRotation({d.x, 0.0f, d.z}))), 1.0f, 1e-6f);
        // The dot product barely changes for small angles: 1e-6 still lets about 0.16 degrees
        // through. The turned forward vector is therefore compared as well, and that check is much
        // stricter.
        ExpectNear(q * kForward, glm::normalize(Vec3{d.x, 0.0f, d.z}), 2e-6f);
    }
}

TEST(Blends, SphericalAndLinearTakeTheShortWay) {
    const Quat a = glm::angleAxis(glm::radians(10.0f), kUp);
    // -b is the same rotation as b; the blend must not go the long way round.
    const Quat b = -glm::angleAxis(glm::radians(50.0f), kUp);
    // The half angles are 5 and 25 degrees, so the dot product of a and the negated b is about
    // -0.94 and one of them has to be flipped. Halfway, the linear blend agrees with the spherical
    // one if it is normalised; otherwise its length would be about 0.985, outside the tolerance.
    for (const Quat mid : {Slerp(a, b, 0.5f), Lerp(a, b, 0.5f)}) {
        ExpectSameRotation(mid, glm::angleAxis(glm::radians(30.0f), kUp));
    }
    ExpectSameRotation(Slerp(a, b, 0.0f), a);
    ExpectSameRotation(Lerp(a, b, 1.0f), b);
    ExpectSameRotation(Slerp(a, b, 2.0f), b);  // clamped
}

// Several sets of angles can describe one rotation, so the way back gives the same numbers only
// for a set that ToEulerDegrees itself would choose. The tolerance of 1e-3 is in degrees.
TEST(Euler, RoundTrip) {
    const Vec3 degrees{20.0f, 135.0f, 10.0f};
    ExpectNear(ToEulerDegrees(EulerDegrees(degrees)), degrees, 1e-3f);
    ExpectSameRotation(EulerDegrees({0.0f, 90.0f, 0.0f}), glm::angleAxis(glm::radians(90.0f), kUp));
}

}  // namespace
