/*
 * Exercises a capsule-shaped character mover against walls, floors, blocks and balls: it should
 * slide along what blocks it, keep its height and ignore colliders that do not concern it. The
 * Mover fixture places walkers and walls, and MoveOver splits a displacement over frames with a
 * Step after each part. Most tests call Move, step the scene and compare the final position with
 * one worked out from the geometry. Others cover when a move counts: with a wall made or
 * reactivated since the last step, or with the mover switched off before its move is carried out.
 */
#include "platform/physics/character_mover.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_hook.h"
#include "physics_scene.h"

namespace physics_test {
namespace {

class Mover : public PhysicsScene {
protected:
    // A standing capsule (radius 0.5, height 2) with its feet at y = 0.
    CharacterMover& Walker(Vec3 feet) {
        GameObject& object = Place("walker", feet);
        // The object's origin is at the feet, and the centre offset of 1 lifts the capsule so that
        // it spans y = 0 to 2 above them.
        return object.AddComponent<CharacterMover>(0.5f, 2.0f, Vec3{0.0f, 1.0f, 0.0f});
    }
    // Takes the full size, not half extents: a wall centred at x = 2.5 with size 1 has its near
    // face at x = 2. All walls share one name, so looking one up by name is only clear in a test
    // that makes a single wall.
    BoxCollider& Wall(Vec3 center, Vec3 size, float yawDegrees = 0.0f, int layer = 0) {
        GameObject& object = Place("wall", center, layer);
        object.transform().SetRotation(EulerDegrees({0.0f, yawDegrees, 0.0f}));
        return object.AddComponent<BoxCollider>(size);
    }
    // Moves in `frames` equal parts, one a frame.
    void MoveOver(CharacterMover& mover, Vec3 displacement, int frames) {
        for (int i = 0; i < frames; ++i) {
            mover.Move(displacement / static_cast<float>(frames));
            Step();
        }
    }
};

TEST_F(Mover, ItsCapsuleFollowsEveryChangeOfPlacementOrSize) {
    CharacterMover& mover = Walker(Vec3{0.0f});
    GameObject& holder = Place("holder", Vec3{0.0f});
    mover.transform().SetParent(&holder.transform());
    // The segment's ends lie height / 2 - radius above and below the centre: 2 / 2 - 0.5 gives 1 ±
    // 0.5 at first. Changes add up from check to check, and no step runs between them, so Shape
    // must reflect each change when it is read.
    const auto expectCapsule = [&](Vec3 a, Vec3 b, float radius, const char* after) {
        const WorldShape& shape = mover.Shape();
        EXPECT_NEAR(glm::length(shape.a - a), 0.0f, 1e-5f) << after;
        EXPECT_NEAR(glm::length(shape.b - b), 0.0f, 1e-5f) << after;
        EXPECT_FLOAT_EQ(shape.radius, radius) << after;
    };
    expectCapsule({0.0f, 0.5f, 0.0f}, {0.0f, 1.5f, 0.0f}, 0.5f, "made");
    mover.radius = 0.25f;
    expectCapsule({0.0f, 0.25f, 0.0f}, {0.0f, 1.75f, 0.0f}, 0.25f, "a new radius");
    mover.height = 1.0f;
    expectCapsule({0.0f, 0.75f, 0.0f}, {0.0f, 1.25f, 0.0f}, 0.25f, "a new height");
    mover.center = Vec3{0.0f, 2.0f, 0.0f};
    expectCapsule({0.0f, 1.75f, 0.0f}, {0.0f, 2.25f, 0.0f}, 0.25f, "a new centre");
    // Only the parent moves here and the mover's local placement stays the same, so the capsule
    // has to follow the world transform.
    holder.transform().SetPosition(Vec3{3.0f, 0.0f, 0.0f});
    expectCapsule({3.0f, 1.75f, 0.0f}, {3.0f, 2.25f, 0.0f}, 0.25f, "its holder moved");
}

TEST_F(Mover, MovesFreelyWithNothingInTheWay) {
    CharacterMover& mover = Walker(Vec3{0.0f});
    const Vec3 moved = mover.Move(Vec3{3.0f, 0.0f, -4.0f});
    // Exact equality: with nothing in the way, no gap or rounding may creep into the move. The
    // position is read without a step in between.
    EXPECT_EQ(moved, (Vec3{3.0f, 0.0f, -4.0f}));
    EXPECT_EQ(mover.transform().Position(), (Vec3{3.0f, 0.0f, -4.0f}));
}

struct SlideCase {
    const char* name;
    int frames;  // the move split over this many frames
};
void PrintTo(const SlideCase& c, std::ostream* out) { *out << c.name; }

class MoverSlide : public Mover, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(MoverSlide, EndsBesideTheWallHavingMovedAlongIt) {
    // The wall's face is the plane x = 2.
    Wall(Vec3{2.5f, 1.0f, 0.0f}, Vec3{1.0f, 2.0f, 20.0f});
    CharacterMover& mover = Walker(Vec3{0.0f});
    // The capsule's side meets the wall at x = 1.5, halfway through the move, when z is 1. The
    // rest, (1.5, 0, 1), loses its x part and keeps its z, ending at z = 2. The wall reaches to z
    // = 10, so its end plays no part, and the number of frames must not change the result.
    MoveOver(mover, Vec3{3.0f, 0.0f, 2.0f}, GetParam().frames);
    const Vec3 end = mover.transform().Position();
    EXPECT_NEAR(end.x, 1.5f, 2e-3f) << "stopped with its side against the wall";
    EXPECT_NEAR(end.z, 2.0f, 2e-3f) << "kept the part of the move along the wall";
    EXPECT_EQ(end.y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, MoverSlide,
                         ::testing::Values(SlideCase{"OneCall", 1}, SlideCase{"TenFrames", 10},
                                           SlideCase{"SixtyFrames", 60}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(Mover, SlidesAlongATurnedWall) {
    // A wall turned 45 degrees: its face runs diagonally, so a move along +x
    // is turned along the face.
    Wall(Vec3{3.0f, 1.0f, 0.0f}, Vec3{1.0f, 2.0f, 20.0f}, 45.0f);
    CharacterMover& mover = Walker(Vec3{0.0f});
    MoveOver(mover, Vec3{4.0f, 0.0f, 0.0f}, 20);
    const Vec3 end = mover.transform().Position();
    // Never inside the wall, and pushed off to the side it leans toward.
    const OrientedBox wall = scene().FindObject("wall")->GetComponent<BoxCollider>()->Shape().box;
    // Measured from the capsule's middle, 1 above the feet and within the wall's height, so the
    // closest point is level with it and the ground distance is the true gap to its axis.
    const Vec3 onWall = ClosestPointOnBox(wall, end + Vec3{0.0f, 1.0f, 0.0f});
    EXPECT_GE(GroundDistance(onWall, end), 0.5f - 2e-3f);
    // The capsule touches at about x = 1.59, leaving 2.41 of the move. Sliding along a 45 degree
    // face turns half of that into z, about 1.2, so 0.5 tells a slide from a stop without fixing
    // its direction.
    EXPECT_GT(std::abs(end.z), 0.5f);
    EXPECT_EQ(end.y, 0.0f);
}

struct HeightCase {
    const char* name;
    Vec3 displacement;
};
void PrintTo(const HeightCase& c, std::ostream* out) { *out << c.name; }

class MoverHeight : public Mover, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(MoverHeight, NeverChangesHeight) {
    // A floor under it, a low block, a sloped block and a ball in the way.
    Wall(Vec3{0.0f, -0.5f, 0.0f}, Vec3{40.0f, 1.0f, 40.0f});
    Wall(Vec3{2.0f, 0.2f, 0.0f}, Vec3{1.0f, 0.4f, 1.0f});
    GameObject& slope = Place("slope", Vec3{-2.0f, 0.0f, 0.0f});
    slope.transform().SetRotation(EulerDegrees({0.0f, 0.0f, 30.0f}));
    slope.AddComponent<BoxCollider>(Vec3{2.0f, 0.5f, 2.0f});
    Place("ball", Vec3{0.0f, 1.5f, 2.0f}).AddComponent<SphereCollider>(0.8f);
    // The feet start at 0.3, above the floor's top at 0 but below the low block's top at 0.4, so
    // the block is a small step the mover must not climb.
    CharacterMover& mover = Walker(Vec3{0.0f, 0.3f, 0.0f});
    for (int i = 0; i < 30; ++i) {
        mover.Move(GetParam().displacement);
        Step();
        // Compared exactly and on each frame, so neither a slow drift nor a short hop that settles
        // back can pass.
        EXPECT_EQ(mover.transform().Position().y, 0.3f) << "frame " << i;
    }
}

// Each displacement is applied 30 times, so 0.1 a frame adds up to 3, enough to reach the block on
// +x, the slope on -x or the ball on +z. The vertical parts must be dropped entirely.
INSTANTIATE_TEST_SUITE_P(Cases, MoverHeight,
                         ::testing::Values(HeightCase{"Upward", {0.1f, 5.0f, 0.0f}},
                                           HeightCase{"Downward", {-0.1f, -5.0f, 0.0f}},
                                           HeightCase{"IntoTheBall", {0.0f, 0.2f, 0.1f}},
                                           HeightCase{"Flat", {0.05f, 0.0f, -0.05f}}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(Mover, AFloorItStandsInDoesNotPushIt) {
    Wall(Vec3{0.0f, -0.4f, 0.0f}, Vec3{40.0f, 1.0f, 40.0f});  // top at 0.1, above its feet
    CharacterMover& mover = Walker(Vec3{0.0f});
    mover.Move(Vec3{1.0f, 0.0f, 0.0f});
    Step();
    // The floor overlaps the bottom 0.1 of the capsule, yet the full step of 1 must arrive
    // exactly: contact from below neither lifts nor slows the mover.
    EXPECT_EQ(mover.transform().Position(), (Vec3{1.0f, 0.0f, 0.0f}));
}

TEST_F(Mover, DoesNotPassThroughAThinWallInOneLongMove) {
    Wall(Vec3{3.0f, 1.0f, 0.0f}, Vec3{0.1f, 2.0f, 4.0f});
    CharacterMover& mover = Walker(Vec3{0.0f});
    // Looking only at the end point would find the capsule clear of the wall at x = 8, so the path
    // between has to be tested too.
    mover.Move(Vec3{8.0f, 0.0f, 0.0f});
    Step();
    // The near face is at 2.95, so the mover should rest near 2.45. The limit of 2.501 uses the
    // wall's centre and is a little looser.
    EXPECT_LT(mover.transform().Position().x, 3.0f - 0.5f + 1e-3f);
}

TEST_F(Mover, IsPushedOutOfAWallItStartsIn) {
    Wall(Vec3{1.0f, 1.0f, 0.0f}, Vec3{1.0f, 2.0f, 4.0f});
    CharacterMover& mover = Walker(Vec3{0.2f, 0.0f, 0.0f});
    // Even a move of zero has to resolve an overlap. The wall's face is at x = 0.5 and the
    // capsule's side reaches 0.7, so it is pushed back by 0.2 to x = 0.
    mover.Move(Vec3{0.0f});
    Step();
    EXPECT_NEAR(mover.transform().Position().x, 0.0f, 2e-3f);
}

TEST_F(Mover, GoesAroundABall) {
    // The radii add up to 1 and the ball's centre is 0.3 off the path, so they touch near x =
    // 1.05. To get past, the mover has to swing out to about z = -0.7.
    Place("ball", Vec3{2.0f, 1.0f, 0.3f}).AddComponent<SphereCollider>(0.5f);
    CharacterMover& mover = Walker(Vec3{0.0f});
    MoveOver(mover, Vec3{4.0f, 0.0f, 0.0f}, 40);
    const Vec3 end = mover.transform().Position();
    EXPECT_GT(end.x, 2.5f) << "slid past the ball";
    EXPECT_LT(end.z, 0.0f) << "on the side away from the ball's offset";
}

// Each row gives one reason why a collider must not block. With ownObject set no wall is made, so
// the trigger flag and wall layer are not used.
struct PassCase {
    const char* name;
    bool trigger;
    int wallLayer;
    LayerMask moverMask;
    bool ownObject;
};
void PrintTo(const PassCase& c, std::ostream* out) { *out << c.name; }

class MoverPasses : public Mover, public ::testing::WithParamInterface<PassCase> {};

TEST_P(MoverPasses, OnlySolidCollidersInItsMaskOnOtherObjectsBlock) {
    const PassCase& c = GetParam();
    CharacterMover& mover = Walker(Vec3{0.0f});
    mover.layerMask = c.moverMask;
    if (c.ownObject) {
        // A body collider on the mover's own object, and a child wall there.
        mover.gameObject().AddComponent<CapsuleCollider>(0.5f, 2.0f, Vec3{0.0f, 1.0f, 0.0f});
    } else {
        // A solid wall of this size in this place stops a mover at x = 1 in a later test, so
        // arriving at 4 shows that it was ignored.
        Wall(Vec3{2.0f, 1.0f, 0.0f}, Vec3{1.0f, 2.0f, 4.0f}, 0.0f, c.wallLayer)
            .SetIsTrigger(c.trigger);
    }
    mover.Move(Vec3{4.0f, 0.0f, 0.0f});
    Step();
    EXPECT_NEAR(mover.transform().Position().x, 4.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, MoverPasses,
                         ::testing::Values(PassCase{"Trigger", true, 0, kAllLayers, false},
                                           PassCase{"LayerOutsideMask", false, 4, ~MaskOf({4}),
                                                    false},
                                           PassCase{"OwnCollider", false, 0, kAllLayers, true}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(Mover, AWallMadeThisFrameOrBroughtBackBlocksAndAnInactiveOneDoesNot) {
    CharacterMover& mover = Walker(Vec3{0.0f});
    // Lets a step pass before the wall exists, so the move must find a collider that no step has
    // seen yet. Its face at 1.5 less the radius gives x = 1.
    Step();
    BoxCollider& wall = Wall(Vec3{2.0f, 1.0f, 0.0f}, Vec3{1.0f, 2.0f, 4.0f});
    mover.Move(Vec3{4.0f, 0.0f, 0.0f});
    Step();
    EXPECT_NEAR(mover.transform().Position().x, 1.0f, 2e-3f) << "made after the last step";

    mover.transform().SetPosition(Vec3{0.0f});
    wall.gameObject().SetActive(false);
    mover.Move(Vec3{4.0f, 0.0f, 0.0f});
    Step();
    EXPECT_NEAR(mover.transform().Position().x, 4.0f, 1e-5f) << "switched off";

    mover.transform().SetPosition(Vec3{0.0f});
    // Runs a step while the wall is inactive, so that reactivating it is a change made since the
    // last step, like creating it was above.
    Step();
    wall.gameObject().SetActive(true);
    mover.Move(Vec3{4.0f, 0.0f, 0.0f});
    Step();
    EXPECT_NEAR(mover.transform().Position().x, 1.0f, 2e-3f) << "switched back on";
}

TEST_F(Mover, VelocityIsTheLastMoveOverTheFrameTime) {
    CharacterMover& mover = Walker(Vec3{0.0f});
    Step();
    // The upward 3 is dropped by the move, so it must not show up in the velocity either.
    mover.Move(Vec3{0.5f, 3.0f, 0.0f});
    Step();
    const Vec3 velocity = mover.velocity();
    EXPECT_NEAR(velocity.x, 0.5f / Time::deltaTime(), 1e-3f);
    EXPECT_EQ(velocity.y, 0.0f);
}

TEST_F(Mover, AnInactiveMoverStaysPut) {
    CharacterMover& mover = Walker(Vec3{0.0f});
    mover.SetEnabled(false);
    EXPECT_EQ(mover.Move(Vec3{1.0f, 0.0f, 0.0f}), Vec3{0.0f});
    Step();
    EXPECT_EQ(mover.transform().Position(), Vec3{0.0f});
}

TEST_F(Mover, AMoveOfAMoverSwitchedOffBeforeTheStepIsDropped) {
    CharacterMover& mover = Walker(Vec3{0.0f});
    CharacterMover& other = Walker(Vec3{0.0f, 0.0f, 5.0f});
    bool ask = true;
    // The hook runs inside Step, so the moves are asked for during the frame and the mover is
    // switched off before they are carried out.
    scene().CreateObject("asker").AddComponent<FrameHook>([&] {
        if (!ask) return;
        mover.Move(Vec3{1.0f, 0.0f, 0.0f});
        other.Move(Vec3{0.0f, 0.0f, 1.0f});
        mover.SetEnabled(false);
    });
    Step();
    // Without this, the hook would repeat its moves and switch the mover off again on any later
    // frame.
    ask = false;
    EXPECT_EQ(mover.transform().Position(), Vec3{0.0f});
    EXPECT_EQ(other.transform().Position(), (Vec3{0.0f, 0.0f, 6.0f})) << "the others' moves stand";
    mover.SetEnabled(true);
    mover.Move(Vec3{1.0f, 0.0f, 0.0f});
    // An x of 2 would mean that the dropped move had been held back and made up for once the mover
    // was enabled again.
    EXPECT_EQ(mover.transform().Position(), (Vec3{1.0f, 0.0f, 0.0f})) << "back in the crowd";
}

}  // namespace
}  // namespace physics_test
