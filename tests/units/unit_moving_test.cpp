/*
 * Checks the two ways a unit walks: towards a target object, steered by the moving controller
 * itself, and to a fixed point through a navigation agent. The fixture uses frames of 0.125 s with
 * a top speed of 2 and an acceleration of 4, so a full step is 0.25 units and each step adds 0.5
 * to the speed. StartRoutine() already makes the first step, so a walk followed by n frames has
 * made n + 1 steps. Tests end a walk by arrival, by clearing canMove or by destroying the target,
 * and then read isFullyStopped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/log/log_capture.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/navigation_agent.h"
#include "unit_scene.h"
#include "units/unit_moving_controller.h"

namespace units_test {
namespace {

using platform::Vec3;

// Frames of 0.125 s.
class UnitMoving : public UnitScene {
protected:
    static constexpr float kDt = 0.125f;

    UnitMoving() : UnitScene(kDt) {
        props = Props();
        props->movingSpeed = 2.0f;
        props->movingAcceleration = 4.0f;
        props->movementStopThreshold = 0.5f;
        props->facingTargetSmoothness = 100.0f;  // faces its way at once
    }
    // The walker at the origin; a target object at `at`.
    void Build(Vec3 at) {
        // Each call replaces the walker and target pointers, so a test that builds twice has to
        // destroy the earlier objects itself.
        walker = &MakeUnit("walker", UnitType::Monster, Vec3{0.0f}, props);
        walker->gameObject().AddComponent<platform::CharacterMover>();
        moving = &walker->gameObject().AddComponent<UnitMovingController>();
        target = &scene().CreateObject("target");
        target->transform().SetPosition(at);
        Step();  // so the walk's first step has a frame time
    }
    // With acceleration set to true the walk starts at top speed; with false it builds up from
    // standstill.
    void Walk(bool withAcceleration, Vec3 offset = Vec3{0.0f}) {
        moving->StartRoutine(moving->GoToDestination(target, offset, withAcceleration));
    }
    Vec3 Position() const { return walker->transform().Position(); }
    // The speed of each step: the one at the start, then one per frame.
    std::vector<float> StepSpeeds(int frames) {
        // Must follow Walk() directly: the first entry measures the step already made from the
        // origin, where Build() puts the walker. The result holds frames + 1 speeds.
        std::vector<float> speeds;
        Vec3 last{0.0f};
        const auto record = [&] {
            speeds.push_back(glm::length(Position() - last) / kDt);
            last = Position();
        };
        record();
        for (int i = 0; i < frames; ++i) {
            Step();
            record();
        }
        return speeds;
    }

    std::shared_ptr<UnitPropsSO> props;
    TestUnit* walker = nullptr;
    UnitMovingController* moving = nullptr;
    platform::GameObject* target = nullptr;
};

TEST_F(UnitMoving, FromStandstillSpeedsUpToTheTopSpeed) {
    Build(Vec3{100.0f, 0.0f, 0.0f});
    Walk(false);
    const std::vector<float> speeds = StepSpeeds(5);
    // Each step adds 4 * 0.125 = 0.5 until the top speed of 2 holds it, which happens on the
    // fourth step.
    const std::vector<float> expected{0.5f, 1.0f, 1.5f, 2.0f, 2.0f, 2.0f};
    ASSERT_EQ(speeds.size(), expected.size());
    for (std::size_t i = 0; i < speeds.size(); ++i)
        EXPECT_NEAR(speeds[i], expected[i], 1e-4f) << "step " << i;
}

TEST_F(UnitMoving, WithAccelerationStartsAtFullSpeed) {
    Build(Vec3{100.0f, 0.0f, 0.0f});
    Walk(true);
    for (float speed : StepSpeeds(3)) EXPECT_NEAR(speed, 2.0f, 1e-4f);
}

TEST_F(UnitMoving, StopsWithinTheThresholdAndLeavesCanMoveAlone) {
    Build(Vec3{3.0f, 0.0f, 0.0f});
    Walk(true);
    Step(20);
    EXPECT_TRUE(moving->isFullyStopped);
    EXPECT_TRUE(moving->canMove);
    EXPECT_LE(glm::length(target->transform().Position() - Position()), 0.5f);
    // A step is 2 * 0.125 = 0.25 long, so the walk cannot end more than one step inside the
    // threshold of 0.5.
    EXPECT_GT(glm::length(target->transform().Position() - Position()), 0.5f - 2.0f * kDt);
}

TEST_F(UnitMoving, ADestinationAlreadyWithinTheThresholdEndsAtOnceWithoutTurning) {
    Build(Vec3{0.3f, 0.0f, 0.0f});
    Walk(true);
    EXPECT_TRUE(moving->isFullyStopped);
    EXPECT_EQ(Position(), Vec3{0.0f});
    // The walk ends before its turning step; otherwise the high smoothness would have turned the
    // walker towards +x.
    EXPECT_EQ(walker->transform().Rotation(), platform::kIdentityRotation);
}

TEST_F(UnitMoving, ClearingCanMoveEndsTheWalkOnItsNextFrame) {
    Build(Vec3{100.0f, 0.0f, 0.0f});
    Walk(true);
    Step(2);
    EXPECT_FALSE(moving->isFullyStopped);
    moving->ChangeMovingState(false);
    // Taken before the frame that notices the cleared flag, so that frame must not move the unit
    // either.
    const Vec3 stoppedAt = Position();
    Step();
    EXPECT_TRUE(moving->isFullyStopped);
    Step(3);
    EXPECT_EQ(Position(), stoppedAt);
}

TEST_F(UnitMoving, WalksOnTheGroundPlaneWhateverTheTargetsHeight) {
    for (float height : {-3.0f, 4.0f}) {
        SCOPED_TRACE(height);
        Build(Vec3{100.0f, height, 0.0f});
        Walk(true);
        Step(4);
        EXPECT_EQ(Position().y, 0.0f);
        // Five steps, one at the start and four in the frames, make 1.25 units. Walking along the
        // slope to the target would cover less in x.
        EXPECT_NEAR(Position().x, 5.0f * 2.0f * kDt, 1e-4f);
        EXPECT_NEAR(walker->transform().Forward().y, 0.0f, 1e-6f);
        // Ends this round's walk and removes both objects, so the next height starts with a fresh
        // pair.
        moving->ChangeMovingState(false);
        scene().Destroy(walker->gameObject());
        scene().Destroy(*target);
    }
}

TEST_F(UnitMoving, TheOffsetMovesTheDestination) {
    Build(Vec3{0.0f, 5.0f, 0.0f});
    // The point under the target, as a monster walks to the hero.
    Walk(true, Vec3{0.0f, -5.0f, 0.0f});
    EXPECT_TRUE(moving->isFullyStopped) << "the unit already stands under the target";
}

TEST_F(UnitMoving, AMovingTargetIsFollowed) {
    Build(Vec3{100.0f, 0.0f, 0.0f});
    Walk(true);
    Step(2);
    // Puts the target exactly sideways of the walker, so a step towards the new place has no x
    // part, while a remembered destination would still give 0.25 in x.
    target->transform().SetPosition(Vec3{Position().x, 0.0f, 100.0f});
    const Vec3 before = Position();
    Step();
    const Vec3 step = Position() - before;
    EXPECT_NEAR(step.x, 0.0f, 1e-4f);
    EXPECT_NEAR(step.z, 2.0f * kDt, 1e-4f);
}

TEST_F(UnitMoving, TurnsPartWayBySmoothnessTimesFrameTime) {
    // Changed before Build() so that the first step, made inside Walk(), already uses it: 2 *
    // 0.125 = 0.25 of the turn.
    props->facingTargetSmoothness = 2.0f;  // a quarter of the way per step
    Build(Vec3{100.0f, 0.0f, 0.0f});
    Walk(true);
    const platform::Quat expected = platform::Lerp(
        platform::kIdentityRotation, platform::LookRotation(Vec3{1.0f, 0.0f, 0.0f}), 0.25f);
    EXPECT_NEAR(platform::AngleDegrees(walker->transform().Rotation(), expected), 0.0f, 1e-3f);
}

TEST_F(UnitMoving, ADestroyedTargetEndsTheWalk) {
    Build(Vec3{100.0f, 0.0f, 0.0f});
    Walk(true);
    // The walk must notice on its next frame that the target is gone and not read its position.
    scene().Destroy(*target);
    Step();
    EXPECT_TRUE(moving->isFullyStopped);
}

// --- agent-based walk ---

class AgentWalk : public UnitMoving {
protected:
    // The target made by Build() plays no part here, since these walks go to a point. The listener
    // counts arrivals, so a repeated event shows as well as a missing one.
    void BuildAgent() {
        Build(Vec3{100.0f, 0.0f, 0.0f});
        agent = &walker->gameObject().AddComponent<platform::NavigationAgent>();
        agent->speed = 4.0f;
        agent->stoppingDistance = 0.25f;
        moving->agent = agent;
        moving->reachedDestination.Add([this] { ++arrivals; });
    }
    platform::NavigationAgent* agent = nullptr;
    int arrivals = 0;
};

TEST_F(AgentWalk, ArrivesRaisesTheEventOnceAndStops) {
    BuildAgent();
    moving->StartRoutine(moving->GoToDestination(Vec3{3.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(moving->canMove);
    EXPECT_FALSE(moving->isFullyStopped);
    // At 4 units per second the 3 units take under a second, and the 20 frames last 2.5, so the
    // rest would expose a second arrival event.
    Step(20);
    EXPECT_EQ(arrivals, 1);
    // Arrival clears canMove here, unlike the walk to a target object, which leaves it set.
    EXPECT_FALSE(moving->canMove);
    EXPECT_TRUE(moving->isFullyStopped);
    EXPECT_LE(glm::length(Position() - Vec3{3.0f, 0.0f, 0.0f}), 0.25f);
}

TEST_F(AgentWalk, ClearingCanMoveEndsItWithoutArrivalAndTheAgentStops) {
    BuildAgent();
    moving->StartRoutine(moving->GoToDestination(Vec3{30.0f, 0.0f, 0.0f}));
    Step(2);
    moving->canMove = false;
    Step();
    EXPECT_TRUE(moving->isFullyStopped);
    // Read after the frame that ends the walk; five more frames then show that the agent has no
    // destination left to follow.
    const Vec3 stoppedAt = Position();
    Step(5);
    EXPECT_EQ(arrivals, 0);
    EXPECT_EQ(Position(), stoppedAt) << "the agent does not walk on by itself";
}

TEST_F(AgentWalk, WithoutAnAgentItWarnsAndEnds) {
    Build(Vec3{100.0f, 0.0f, 0.0f});
    // The capture has to exist before the walk starts, because the warning is logged inside
    // StartRoutine().
    platform::LogCapture log;
    moving->StartRoutine(moving->GoToDestination(Vec3{3.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(moving->isFullyStopped);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                             "Unit [walker] has no navigation agent; it cannot walk to a point"));
}

}  // namespace
}  // namespace units_test
