/*
 * Checks how a NavigationAgent walks to its destination: speed, stopping distance, turning,
 * pausing and being blocked. The Walker helper places an agent, the test sets a destination and
 * then steps frames of 1/60 s, comparing the position with speed times time. Only the wall test
 * adds a CharacterMover; in the others the agent has to move without one.
 */
#include "platform/physics/navigation_agent.h"

#include <gtest/gtest.h>

#include <cmath>

#include "physics_scene.h"
#include "platform/physics/character_mover.h"

namespace physics_test {
namespace {

class Agent : public PhysicsScene {
protected:
    NavigationAgent& Walker(Vec3 position, float speed, float stoppingDistance) {
        GameObject& object = Place("walker", position);
        auto& agent = object.AddComponent<NavigationAgent>();
        agent.speed = speed;
        agent.stoppingDistance = stoppingDistance;
        return agent;
    }
};

TEST_F(Agent, ReachesTheStoppingDistanceAtItsSpeedAndReportsIt) {
    // 8.99 to cover at 2 per second is 269.7 frames of 1/60 s: it arrives in
    // frame 270.
    NavigationAgent& agent = Walker(Vec3{0.0f}, 2.0f, 1.01f);
    agent.SetDestination(Vec3{10.0f, 0.0f, 0.0f});
    EXPECT_TRUE(agent.hasPath());
    EXPECT_NEAR(agent.remainingDistance(), 10.0f, 1e-6f);
    // After 269 frames it has covered 8.967, leaving 1.033, just over the stopping distance of
    // 1.01; one more frame leaves 1.0.
    Step(269);
    EXPECT_FALSE(agent.HasArrived());
    EXPECT_NEAR(agent.transform().Position().x, 269.0f * 2.0f / 60.0f, 1e-3f) << "at its speed";
    EXPECT_GT(agent.remainingDistance(), agent.stoppingDistance);
    Step();
    EXPECT_TRUE(agent.HasArrived());
    EXPECT_LE(agent.remainingDistance(), agent.stoppingDistance);
    const Vec3 arrived = agent.transform().Position();
    Step(30);
    EXPECT_EQ(agent.transform().Position(), arrived) << "stands once there";
    // Arriving does not drop the path, so hasPath cannot be used to tell whether the agent is
    // still walking.
    EXPECT_TRUE(agent.hasPath());
}

TEST_F(Agent, WithoutAStoppingDistanceItEndsOnTheDestination) {
    NavigationAgent& agent = Walker(Vec3{0.0f}, 3.0f, 0.0f);
    agent.SetDestination(Vec3{1.0f, 0.0f, -1.0f});
    // 60 frames at speed 3 allow 3 units for a way of about 1.41, so the last stride has to be cut
    // short to land on the point.
    Step(60);
    EXPECT_NEAR(GroundDistance(agent.transform().Position(), Vec3{1.0f, 0.0f, -1.0f}), 0.0f, 1e-5f);
    EXPECT_TRUE(agent.HasArrived());
}

TEST_F(Agent, WalksOnTheGroundPlaneOnly) {
    NavigationAgent& agent = Walker(Vec3{0.0f, 2.0f, 0.0f}, 4.0f, 0.1f);
    // The destination is 7 lower but only 3 away on the ground, and 120 frames at speed 4 allow 8.
    agent.SetDestination(Vec3{0.0f, -5.0f, 3.0f});
    Step(120);
    EXPECT_EQ(agent.transform().Position().y, 2.0f);
    EXPECT_LE(agent.remainingDistance(), 0.1f) << "the height difference does not count";
}

TEST_F(Agent, StandsStillWithoutAPathOrWhenStopped) {
    NavigationAgent& agent = Walker(Vec3{1.0f, 0.0f, 1.0f}, 5.0f, 0.0f);
    Step(10);
    EXPECT_EQ(agent.transform().Position(), (Vec3{1.0f, 0.0f, 1.0f}));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);

    agent.SetDestination(Vec3{9.0f, 0.0f, 1.0f});
    agent.isStopped = true;
    Step(10);
    EXPECT_EQ(agent.transform().Position(), (Vec3{1.0f, 0.0f, 1.0f}));
    // No new destination is set here: stopping only holds the agent, and the path is still there
    // to go on with. ResetPath below does drop it.
    agent.isStopped = false;
    Step(10);
    EXPECT_GT(agent.transform().Position().x, 1.0f);

    agent.ResetPath();
    const Vec3 held = agent.transform().Position();
    Step(10);
    EXPECT_EQ(agent.transform().Position(), held);
}

TEST_F(Agent, TurnsToFaceItsWayUnlessToldNot) {
    NavigationAgent& agent = Walker(Vec3{0.0f}, 1.0f, 0.0f);
    agent.SetDestination(Vec3{-5.0f, 0.0f, 0.0f});
    Step();
    const Vec3 forward = agent.transform().Forward();
    EXPECT_NEAR(forward.x, -1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);

    agent.updateRotation = false;
    agent.SetDestination(Vec3{0.0f, 0.0f, 5.0f});
    // The agent now walks towards +z, yet has to keep facing -x from the first leg.
    Step(5);
    EXPECT_NEAR(agent.transform().Forward().x, -1.0f, 1e-5f);
}

TEST_F(Agent, FreezesAtTimeScaleZero) {
    NavigationAgent& agent = Walker(Vec3{0.0f}, 2.0f, 0.0f);
    agent.SetDestination(Vec3{5.0f, 0.0f, 0.0f});
    Time::SetTimeScale(0.0f);
    Step(10);
    // The time scale is shared, so it is set back before the check to keep later tests from
    // standing still.
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(agent.transform().Position(), Vec3{0.0f});
}

TEST_F(Agent, WalksThroughItsCharacterMoverSoWallsStopIt) {
    Place("wall", Vec3{3.0f, 1.0f, 0.0f}).AddComponent<BoxCollider>(Vec3{1.0f, 2.0f, 6.0f});
    NavigationAgent& agent = Walker(Vec3{0.0f}, 3.0f, 0.0f);
    // The mover is added after the agent, which still has to walk through it. The wall's face at
    // 2.5 less the radius of 0.5 gives the expected x = 2, although 120 frames at speed 3 would
    // reach the destination at 6.
    agent.gameObject().AddComponent<CharacterMover>(0.5f, 2.0f, Vec3{0.0f, 1.0f, 0.0f});
    agent.SetDestination(Vec3{6.0f, 0.0f, 0.0f});
    Step(120);
    EXPECT_NEAR(agent.transform().Position().x, 2.0f, 2e-3f) << "against the wall's face at 2.5";
    EXPECT_FALSE(agent.HasArrived());
}

TEST_F(Agent, IgnoresADestinationThatIsNotANumber) {
    NavigationAgent& agent = Walker(Vec3{0.0f}, 2.0f, 0.0f);
    // One NaN coordinate is enough for the destination to be refused, and no path comes of it.
    agent.SetDestination(Vec3{std::nanf(""), 0.0f, 0.0f});
    EXPECT_FALSE(agent.hasPath());
}

}  // namespace
}  // namespace physics_test
