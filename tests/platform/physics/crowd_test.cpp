/*
 * Checks the crowd step in two ways. The parameterised test builds each case in two engines, moves
 * one through CharacterMover and the other through ReferenceMove, and compares all walkers after
 * every frame. The CrowdScene tests then look at moves that are gathered in a frame: long leaps,
 * members that join or leave, masks, and moves asked for between frames. In both halves a
 * FrameHook asks for the moves while the frame runs, so what it should ask has to be set before
 * the driver steps.
 */
#include "platform/physics/crowd.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/case_name.h"
#include "frame_hook.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_mover.h"
#include "platform/time/headless_driver.h"
#include "reference_mover.h"

namespace physics_test {
namespace {

using namespace platform;

// --- the crowd step against the mover that moved at once ---

struct Walker {
    Vec3 feet{0.0f};
    ReferenceCapsule body;
    float raised = 0.0f;  // feet above the others' (heights that do not meet)
};
// An upright box given by its middle and full size, turned about the vertical axis; cases use it
// for floors and blocks as well as walls.
struct Wall {
    Vec3 center{0.0f};
    Vec3 size{1.0f};
    float yawDegrees = 0.0f;
};

struct CrowdCase {
    const char* name;
    std::vector<Walker> walkers;
    std::vector<Wall> walls;
    // Walker w's move in frame f (zero: it stands, and asks for nothing).
    std::function<Vec3(int w, int f)> move;
    int frames = 60;
};
void PrintTo(const CrowdCase& c, std::ostream* out) { *out << c.name; }

// One scene moved by the crowd, one by the reference mover, built alike.
class CrowdAgainstReference : public ::testing::TestWithParam<CrowdCase> {
protected:
    struct Side {
        Engine engine;
        HeadlessDriver driver{engine};
        std::vector<GameObject*> walkers;
    };

    // Makes one side of the comparison. Both sides get the same walls and capsule colliders in the
    // same order; only the crowd side gets movers, since ReferenceMove is handed the capsule
    // directly.
    void Build(Side& side, bool withMovers) {
        const CrowdCase& c = GetParam();
        Scene& scene = side.engine.scene();
        for (const Wall& wall : c.walls) {
            GameObject& object = scene.CreateObject("wall");
            object.transform().SetPosition(wall.center);
            object.transform().SetRotation(EulerDegrees({0.0f, wall.yawDegrees, 0.0f}));
            object.AddComponent<BoxCollider>(wall.size);
        }
        for (std::size_t w = 0; w < c.walkers.size(); ++w) {
            const Walker& walker = c.walkers[w];
            GameObject& object = scene.CreateObject("walker" + std::to_string(w));
            // The lift is added to the height of the feet: feet at y = 0 raised by 4 start at y =
            // 4.
            object.transform().SetPosition(walker.feet + Vec3{0.0f, walker.raised, 0.0f});
            object.AddComponent<CapsuleCollider>(walker.body.radius, walker.body.height,
                                                 walker.body.center);
            if (withMovers) {
                object.AddComponent<CharacterMover>(walker.body.radius, walker.body.height,
                                                    walker.body.center);
            }
            // The list keeps the order of the case's walkers, so index w means the same walker in
            // the case, the crowd and the reference.
            side.walkers.push_back(&object);
        }
        side.driver.StepFrames(1);
    }

    Side crowd;
    Side reference;
    int frame = 0;  // the frame whose moves the crowd's hook asks for
};

TEST_P(CrowdAgainstReference, EndsWhereMovingAtOnceEnded) {
    const CrowdCase& c = GetParam();
    Build(crowd, true);
    Build(reference, false);
    // The crowd's moves are asked for inside the frame, so its step makes
    // them all together; the reference makes each at once.
    crowd.engine.scene().CreateObject("asker").AddComponent<FrameHook>([this, &c] {
        // The hook is added after Build has stepped its one frame, so no move is asked for in that
        // frame and f = 0 is the first moving frame on both sides.
        for (std::size_t w = 0; w < c.walkers.size(); ++w) {
            const Vec3 move = c.move(static_cast<int>(w), frame);
            if (move != Vec3{0.0f}) crowd.walkers[w]->GetComponent<CharacterMover>()->Move(move);
        }
    });
    for (int f = 0; f < c.frames; ++f) {
        // Walkers are taken in index order here as in the hook. The order counts, because a later
        // walker meets the earlier ones where they have ended up.
        for (std::size_t w = 0; w < c.walkers.size(); ++w) {
            const Vec3 move = c.move(static_cast<int>(w), f);
            if (move == Vec3{0.0f}) continue;
            ReferenceMove(*reference.walkers[w], c.walkers[w].body, kAllLayers, move);
        }
        // Has to be set before the crowd's driver steps, because the hook reads it during that
        // step.
        frame = f;
        crowd.driver.StepFrames(1);
        reference.driver.StepFrames(1);
        for (std::size_t w = 0; w < c.walkers.size(); ++w) {
            const Vec3 got = crowd.walkers[w]->transform().Position();
            const Vec3 want = reference.walkers[w]->transform().Position();
            // The ground axes are allowed a rounding difference, but no case asks for a vertical
            // move, so the height has to match exactly. Asserting in each frame stops the run at
            // the first walker that strays, before the error spreads to its neighbours.
            ASSERT_NEAR(got.x, want.x, 1e-4f) << "walker " << w << ", frame " << f;
            ASSERT_NEAR(got.z, want.z, 1e-4f) << "walker " << w << ", frame " << f;
            ASSERT_EQ(got.y, want.y) << "walker " << w << ", frame " << f;
        }
    }
}

// Gives a ground move of at most `stride` towards `to`. From (5, 0, 0) to the origin with stride
// 0.1 it is (-0.1, 0, 0); from 0.05 away it is the whole remaining 0.05. When both points
// coincide, the zero way is returned without a division.
Vec3 Toward(Vec3 from, Vec3 to, float stride) {
    Vec3 way = to - from;
    way.y = 0.0f;
    const float length = glm::length(way);
    return length > stride ? way / length * stride : way;
}

std::vector<Walker> Ring(Vec3 centre, float radius, int count) {
    std::vector<Walker> ring;
    for (int i = 0; i < count; ++i) {
        // Walker 0 stands on the +x side and the others follow at equal angles. With count 6 and
        // radius 1.3, neighbours are also 1.3 apart.
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        ring.push_back({centre + Vec3{std::cos(angle), 0.0f, std::sin(angle)} * radius, {}, 0.0f});
    }
    return ring;
}

std::vector<CrowdCase> CrowdCases() {
    std::vector<CrowdCase> cases;
    // The neighbour stands 0.3 off the walker's line, and 60 frames of 0.1 ask for 6 units of way,
    // well past it at x = 2.
    cases.push_back({"WalksIntoAStandingNeighbour",
                     {{{0.0f, 0.0f, 0.0f}, {}, 0.0f}, {{2.0f, 0.0f, 0.3f}, {}, 0.0f}},
                     {},
                     [](int w, int) {
                         return w == 0 ? Vec3{0.1f, 0.0f, 0.0f} : Vec3{0.0f};
                     }});
    // The 4 units between them shrink by 0.14 a frame, so without contact they would pass each
    // other in frame 29 of 60. The second capsule has its own size, so the two bodies need not be
    // alike.
    cases.push_back({"TwoWalkIntoEachOther",
                     {{{-2.0f, 0.0f, 0.0f}, {}, 0.0f},
                      {{2.0f, 0.0f, 0.1f}, {0.4f, 1.6f, {0.0f, 0.8f, 0.0f}}, 0.0f}},
                     {},
                     [](int w, int) {
                         return w == 0 ? Vec3{0.08f, 0.0f, 0.0f} : Vec3{-0.06f, 0.0f, 0.0f};
                     }});
    {
        // A walker pushes into a ring of standing neighbours toward its middle.
        std::vector<Walker> walkers = Ring(Vec3{3.0f, 0.0f, 0.0f}, 1.3f, 6);
        // Put in front, the pusher becomes walker 0, the one index the move function lets walk;
        // the ring becomes walkers 1 to 6.
        walkers.insert(walkers.begin(), Walker{{-1.0f, 0.0f, 0.2f}, {}, 0.0f});
        cases.push_back({"IntoARingOfStanding", walkers, {}, [](int w, int) {
                             return w == 0 ? Vec3{0.12f, 0.0f, 0.0f} : Vec3{0.0f};
                         }});
    }
    {
        // Eight crowd in on one point from all sides, as monsters on the hero.
        std::vector<Walker> walkers = Ring(Vec3{0.0f}, 5.0f, 8);
        // The lambda holds its own copy of the walkers, as it runs long after this block has
        // ended. The 80 moving frames ask for 8 units, more than the 5 to the middle; the last 10
        // frames give zero moves, which both sides skip.
        cases.push_back({"ConvergeOnAPoint",
                         walkers,
                         {},
                         [walkers](int w, int f) {
                             const Vec3 at = walkers[static_cast<std::size_t>(w)].feet;
                             // Each keeps heading for the middle from where it began.
                             return Toward(at, Vec3{0.0f}, 0.1f) * (f < 80 ? 1.0f : 0.0f);
                         },
                         90});
    }
    // The first walker is the one nearest the wall and the others come up behind it. The wall is
    // turned by 20 degrees, so their way meets it at a slant.
    cases.push_back({"QueueAgainstAWall",
                     {{{0.0f, 0.0f, 0.0f}, {}, 0.0f},
                      {{-1.2f, 0.0f, 0.3f}, {}, 0.0f},
                      {{-2.4f, 0.0f, -0.2f}, {}, 0.0f},
                      {{-3.6f, 0.0f, 0.1f}, {}, 0.0f}},
                     {{{3.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 6.0f}, 20.0f}},
                     [](int, int) {
                         return Vec3{0.1f, 0.0f, 0.02f};
                     }});
    // The floor's top is at y = 0 and the feet start at 0.3. The low block reaches up to 0.4, so
    // it stands only 0.1 above the feet, while the turned block reaches 1.0.
    cases.push_back({"OverAFloorPastALowBlockAndASlope",
                     {{{0.0f, 0.3f, 0.0f}, {}, 0.0f}, {{2.5f, 0.3f, 1.5f}, {}, 0.0f}},
                     {{{0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}},
                      {{2.0f, 0.2f, 0.0f}, {1.0f, 0.4f, 1.0f}},
                      {{4.0f, 0.5f, 1.0f}, {1.5f, 1.0f, 1.5f}, 45.0f}},
                     [](int w, int) {
                         return w == 0 ? Vec3{0.1f, 0.0f, 0.05f} : Vec3{0.02f, 0.0f, -0.08f};
                     }});
    // The second walker's feet are at y = 4, so the first can go on beneath it and cover its full
    // 6 units.
    cases.push_back({"HeightsThatDoNotMeetPass",
                     {{{0.0f, 0.0f, 0.0f}, {}, 0.0f}, {{2.0f, 0.0f, 0.0f}, {}, 4.0f}},
                     {},
                     [](int w, int) {
                         return w == 0 ? Vec3{0.1f, 0.0f, 0.0f} : Vec3{0.0f};
                     }});
    // Both walkers ask in every frame. The first gains 0.05 a frame on the second, which starts
    // 1.5 ahead and weaves in z, and the wall's face at x = 3 holds them up.
    cases.push_back({"TwoMovesInOneFrame",
                     {{{0.0f, 0.0f, 0.0f}, {}, 0.0f}, {{1.5f, 0.0f, 0.2f}, {}, 0.0f}},
                     {{{3.5f, 1.0f, 0.0f}, {1.0f, 2.0f, 6.0f}}},
                     [](int w, int f) {
                         return w == 0 ? Vec3{0.15f, 0.0f, 0.0f}
                                       : Vec3{0.1f, 0.0f, f % 2 == 0 ? 0.05f : -0.05f};
                     }});
    {
        // A boss, too big for the grid's cells, among small ones walking into it.
        std::vector<Walker> walkers = Ring(Vec3{0.0f}, 4.5f, 10);
        for (Walker& walker : walkers) walker.body = {0.3f, 1.2f, {0.0f, 0.6f, 0.0f}};
        // Added last, the boss is walker 10, so `w < 10` below picks out the small ones. From a
        // ring of 4.5 they have less than 2 units to go before they touch its radius of 2.5.
        walkers.push_back({Vec3{0.2f, 0.0f, -0.1f}, {2.5f, 5.0f, {0.0f, 2.5f, 0.0f}}, 0.0f});
        cases.push_back({"SmallOnesWalkIntoABoss", walkers, {}, [walkers](int w, int) {
                             const Vec3 at = walkers[static_cast<std::size_t>(w)].feet;
                             return w < 10 ? Toward(at, Vec3{0.0f}, 0.08f) : Vec3{0.0f};
                         }});
    }
    // Cores one wholly above the other, caps overlapping: parted sideways.
    cases.push_back({"CapsMeetOneAboveTheOther",
                     {{{0.0f, 0.0f, 0.0f}, {}, 0.0f}, {{2.0f, 0.0f, 0.25f}, {}, 1.3f}},
                     {},
                     [](int w, int) {
                         return w == 0 ? Vec3{0.1f, 0.0f, 0.0f} : Vec3{0.0f};
                     },
                     40});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, CrowdAgainstReference, ::testing::ValuesIn(CrowdCases()),
                         CaseName{});

// --- what the crowd does that moving at once did not ---

class CrowdScene : public ::testing::Test {
protected:
    // The hook is in place before any test adds a member. With `_ask` empty it does nothing, so a
    // plain StepFrames asks for no moves.
    CrowdScene() {
        scene().CreateObject("asker").AddComponent<FrameHook>([this] {
            if (_ask) _ask();
        });
    }
    Scene& scene() { return engine.scene(); }
    // Each member is a capsule of radius 0.5 without a collider, so two at the same height touch
    // when their middles are 1.0 apart. The expected distances below rest on this.
    CharacterMover& Member(const std::string& name, Vec3 feet) {
        GameObject& object = scene().CreateObject(name);
        object.transform().SetPosition(feet);
        return object.AddComponent<CharacterMover>(0.5f, 2.0f, Vec3{0.0f, 1.0f, 0.0f});
    }
    // Steps one frame in which `ask` asks for moves (made together there).
    void StepAsking(std::function<void()> ask) {
        _ask = std::move(ask);
        driver.StepFrames(1);
        // Cleared at once, because the callbacks capture the test's locals by reference and must
        // not run again in a later frame.
        _ask = nullptr;
    }
    Engine engine;
    HeadlessDriver driver{engine};

private:
    std::function<void()> _ask;
};

TEST_F(CrowdScene, ANeighbourThatMovedFarThisFrameIsNotPassedUnseen) {
    // The first leaps into the second's way in the same step (a speed no
    // margin was sized for); the second then walks into where it landed.
    CharacterMover& leaper = Member("leaper", Vec3{-6.0f, 0.0f, 3.0f});
    CharacterMover& walker = Member("walker", Vec3{0.0f, 0.0f, 0.0f});
    driver.StepFrames(1);
    StepAsking([&] {
        // Unhindered, the leap would end at (0, 0, 0.6), less than 1.0 from the walker even before
        // the walker takes its step towards it.
        leaper.Move(Vec3{6.0f, 0.0f, -2.4f});
        walker.Move(Vec3{0.0f, 0.0f, 0.5f});
    });
    const Vec3 a = leaper.transform().Position();
    const Vec3 b = walker.transform().Position();
    EXPECT_GE(GroundDistance(a, b), 1.0f - 1e-3f) << "the two capsules do not overlap";
}

TEST_F(CrowdScene, ManyLeapsInOneStepAreAllMetWhereTheyLanded) {
    // More leap at once than are listed apart before the grid is sorted
    // anew: each walker, moved after all the leaps, meets its leaper.
    constexpr int kPairs = 60;
    std::vector<CharacterMover*> leapers;
    std::vector<CharacterMover*> walkers;
    leapers.reserve(kPairs);
    walkers.reserve(kPairs);
    for (int i = 0; i < kPairs; ++i) {
        // Rows are 2.5 apart, more than the 1.0 at which members touch, so each pair only meets
        // its own partner.
        const float z = 2.5f * static_cast<float>(i);
        leapers.push_back(&Member("leaper" + std::to_string(i), Vec3{-6.0f, 0.0f, z}));
        walkers.push_back(&Member("walker" + std::to_string(i), Vec3{1.2f, 0.0f, z}));
    }
    driver.StepFrames(1);
    StepAsking([&] {
        for (CharacterMover* leaper : leapers) leaper->Move(Vec3{6.0f, 0.0f, 0.0f});
        // A leaper lands at x = 0 and its walker, starting at 1.2, would reach 0.7 if it did not
        // notice; it has to stop near 1.0.
        for (CharacterMover* walker : walkers) walker->Move(Vec3{-0.5f, 0.0f, 0.0f});
    });
    for (int i = 0; i < kPairs; ++i) {
        const Vec3 a = leapers[static_cast<std::size_t>(i)]->transform().Position();
        const Vec3 b = walkers[static_cast<std::size_t>(i)]->transform().Position();
        ASSERT_GE(GroundDistance(a, b), 1.0f - 1e-3f) << "pair " << i << " overlaps";
    }
}

TEST_F(CrowdScene, MembersBlockEachOtherWithoutColliders) {
    CharacterMover& standing = Member("standing", Vec3{2.0f, 0.0f, 0.0f});
    CharacterMover& walker = Member("walker", Vec3{0.0f});
    driver.StepFrames(1);
    for (int i = 0; i < 30; ++i) StepAsking([&] { walker.Move(Vec3{0.1f, 0.0f, 0.0f}); });
    // 30 moves of 0.1 ask for 3 units, but contact comes at 2.0 - 1.0 = 1.0.
    EXPECT_NEAR(walker.transform().Position().x, 1.0f, 2e-3f);
    EXPECT_EQ(standing.transform().Position(), (Vec3{2.0f, 0.0f, 0.0f})) << "never pushed";
}

TEST_F(CrowdScene, AMoverOutsideTheMaskOrItsLayerPasses) {
    CharacterMover& standing = Member("standing", Vec3{2.0f, 0.0f, 0.0f});
    standing.gameObject().SetLayer(3);
    CharacterMover& walker = Member("walker", Vec3{0.0f});
    // Leaves out layer 3 alone, the standing member's. The single move of 4 then leads straight
    // through x = 2 and has to arrive in full.
    walker.layerMask = ~LayerBit(3);
    driver.StepFrames(1);
    StepAsking([&] { walker.Move(Vec3{4.0f, 0.0f, 0.0f}); });
    EXPECT_NEAR(walker.transform().Position().x, 4.0f, 1e-5f);
}

TEST_F(CrowdScene, MembersLeavingAndJoiningDuringAFrameKeepTheOthersMoves) {
    std::vector<CharacterMover*> movers;
    movers.reserve(6);
    for (int i = 0; i < 6; ++i) {
        movers.push_back(
            &Member("m" + std::to_string(i), Vec3{3.0f * static_cast<float>(i), 0.0f, 0.0f}));
    }
    driver.StepFrames(1);
    CharacterMover* late = nullptr;
    StepAsking([&] {
        for (CharacterMover* mover : movers) mover->Move(Vec3{0.0f, 0.0f, 1.0f});
        // Member 1 is destroyed and member 3 switched off after both have asked, so the step meets
        // requests whose askers are gone. `movers[1]` must not be used from here on, which is why
        // the loop below leaves it out.
        scene().Destroy(movers[1]->gameObject());
        movers[3]->gameObject().SetActive(false);
        late = &Member("late", Vec3{0.0f, 0.0f, -5.0f});
        late->Move(Vec3{0.0f, 0.0f, 1.0f});
    });
    for (const int i : {0, 2, 4, 5}) {
        EXPECT_EQ(movers[static_cast<std::size_t>(i)]->transform().Position().z, 1.0f) << i;
    }
    EXPECT_EQ(movers[3]->transform().Position().z, 0.0f) << "switched off: its move is dropped";
    EXPECT_EQ(late->transform().Position().z, -4.0f) << "joined during the frame";
    // Six members, less one destroyed and one switched off, plus the late one, make five.
    EXPECT_EQ(scene().Service<Crowd>().memberCount(), 5u);
    EXPECT_EQ(scene().Service<Crowd>().pendingMoves(), 0u);
}

TEST_F(CrowdScene, AMoveAskedForOutsideTheStepIsMadeAtOnceAndOnlyOnce) {
    CharacterMover& walker = Member("walker", Vec3{0.0f});
    CharacterMover& standing = Member("standing", Vec3{1.5f, 0.0f, 0.0f});
    walker.Move(Vec3{0.4f, 0.0f, 0.0f});
    EXPECT_NEAR(walker.transform().Position().x, 0.4f, 1e-5f) << "between frames: at once";
    walker.Move(Vec3{0.4f, 0.0f, 0.0f});
    // Both moves together ask for 0.8, but the other member at 1.5 allows only 1.5 - 1.0 = 0.5.
    EXPECT_NEAR(walker.transform().Position().x, 0.5f, 2e-3f) << "against the other member";
    driver.StepFrames(2);
    EXPECT_NEAR(walker.transform().Position().x, 0.5f, 2e-3f) << "not made again";
    EXPECT_EQ(standing.transform().Position(), (Vec3{1.5f, 0.0f, 0.0f}));
}

}  // namespace
}  // namespace physics_test
