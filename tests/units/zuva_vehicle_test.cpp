/*
 * Checks the hero's vehicle in a headless scene: its rolling and turning wheel, the dust at the
 * hero's fall, its body standing in for the hero in fights, and its horses. The vehicle moves only
 * while a level runs and the hero lives, so rolling tests call Start, StartRun and BeginLevel in
 * that order and then step frames of 1/32 s. Animation checks rely on a trigger being set at once
 * and its state being entered on a later step. Horses follow the start and end of the level
 * through the game's events.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/game_manager.h"
#include "hero_scene.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/sphere_collider.h"
#include "platform/time/time.h"
#include "units/horse.h"
#include "units/unit_attacking_trigger.h"
#include "units/zuva_controller.h"
#include "units/zuva_vehicle_body.h"
#include "units/zuva_vehicle_controller.h"

namespace hero_test {
namespace {

using platform::Quat;
using platform::Vec3;

// --- rolling ---

struct WheelCase {
    const char* name;
    float radius;
    float speed;
    // Written out by hand in each case, so the test does not repeat the formula it checks.
    float degreesPerSecond;
};
void PrintTo(const WheelCase& c, std::ostream* out) { *out << c.name; }

class WheelTurn : public HeroScene, public ::testing::WithParamInterface<WheelCase> {};

// The rim travels as far as the vehicle: 360 × speed / (2π × radius) degrees
// per second, about the wheel's local (−1, 0, 0).
TEST_P(WheelTurn, TheRimKeepsPaceWithTheVehicle) {
    const WheelCase& c = GetParam();
    balance->zuvaVehicleMovingSpeed = c.speed;
    Start();
    StartRun();
    // Set before the level begins, so no frame rolls with the fixture's own radius.
    vehicle().wheelRadius = c.radius;
    BeginLevel();
    const Vec3 axis{-1.0f, 0.0f, 0.0f};
    // The times are totals since the level began: each pass adds 8 frames, or 0.25 s. At 360
    // degrees per second the wheel stands at 90 and then at 180 degrees.
    for (const float seconds : {0.25f, 0.5f}) {
        Step(8);
        const Quat expected = glm::angleAxis(glm::radians(c.degreesPerSecond * seconds), axis);
        EXPECT_LT(platform::AngleDegrees(wheel().transform().LocalRotation(), expected), 0.01f)
            << seconds;
    }
    // The wheel turns in place, about its own axle.
    EXPECT_EQ(wheel().transform().LocalPosition(), (Vec3{1.0f, 0.5f, 1.0f}));
}

// A radius of 0.5 has a rim of length π, so a speed of π is one turn a second. Doubling the radius
// or halving the speed halves the turn.
INSTANTIATE_TEST_SUITE_P(
    Cases, WheelTurn,
    ::testing::Values(WheelCase{"RadiusHalfAtPiIsATurnASecond", 0.5f, 3.1415927f, 360.0f},
                      WheelCase{"RadiusOneAtPiIsHalfATurnASecond", 1.0f, 3.1415927f, 180.0f},
                      WheelCase{"RadiusHalfAtHalfPiIsHalfATurnASecond", 0.5f, 1.5707964f, 180.0f}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(HeroScene, AWheelWithoutSizeDoesNotTurnButTheVehicleRolls) {
    Start();
    StartRun();
    // The turning rate divides by the radius, so zero needs its own path: the wheel keeps its
    // rotation, a warning is logged and the vehicle still moves.
    vehicle().wheelRadius = 0.0f;
    BeginLevel();
    Step(4);
    EXPECT_EQ(wheel().transform().LocalRotation(), platform::kIdentityRotation);
    EXPECT_GT(vehicle().transform().Position().z, 0.0f);
    EXPECT_TRUE(
        fixture.log.Contains(platform::LogLevel::Warning,
                             "Vehicle [Vehicle] has wheel radius 0; its wheels do not turn"));
}

struct RollCase {
    const char* name;
    bool isLevel;
    bool heroAlive;
    float heading;    // degrees about y
    float timeScale;  // game speed
    Vec3 travelled;   // in one real second at 3 units per second
};
void PrintTo(const RollCase& c, std::ostream* out) { *out << c.name; }

class VehicleRoll : public HeroScene, public ::testing::WithParamInterface<RollCase> {};

TEST_P(VehicleRoll, MovesAlongItsHeadingOnlyWhileALevelRunsAndTheHeroLives) {
    const RollCase& c = GetParam();
    Start();
    StartRun();
    // The vehicle moves along its own forward axis, +z at heading 0; a heading of 90 degrees about
    // y turns that to +x.
    vehicle().transform().SetRotation(platform::EulerDegrees(Vec3{0.0f, c.heading, 0.0f}));
    if (c.isLevel) BeginLevel();
    // Only the living state is changed, without a killing hit, so the level itself is not ended by
    // damage.
    if (!c.heroAlive) hero().ChangeAliveness(false);
    platform::Time::SetTimeScale(c.timeScale);
    const Quat wheelBefore = wheel().transform().LocalRotation();

    // 32 frames are one real second. At a time scale of 2 that is two seconds of game time, so 3
    // units per second cover 6.
    Step(32);
    const Vec3 at = vehicle().transform().Position();
    EXPECT_NEAR(at.x, c.travelled.x, 1e-4f);
    EXPECT_NEAR(at.y, c.travelled.y, 1e-4f);
    EXPECT_NEAR(at.z, c.travelled.z, 1e-4f);
    // The hero rides along.
    EXPECT_NEAR(glm::length(hero().transform().Position() - at), 0.0f, 1e-4f);
    // Only the start and end rotations are compared, so a radius or speed that gives whole turns
    // in this second could read as no turn at all.
    const bool rolled =
        platform::AngleDegrees(wheelBefore, wheel().transform().LocalRotation()) > 1.0f;
    EXPECT_EQ(rolled, c.isLevel && c.heroAlive);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VehicleRoll,
    ::testing::Values(RollCase{"RollsForward", true, true, 0.0f, 1.0f, Vec3{0.0f, 0.0f, 3.0f}},
                      RollCase{"KeepsItsHeading", true, true, 90.0f, 1.0f, Vec3{3.0f, 0.0f, 0.0f}},
                      RollCase{"GameSpeedDoublesTheDistance", true, true, 0.0f, 2.0f,
                               Vec3{0.0f, 0.0f, 6.0f}},
                      RollCase{"StandsInTheMenu", false, true, 0.0f, 1.0f, Vec3{0.0f}},
                      RollCase{"StopsWhenTheHeroIsDead", true, false, 0.0f, 1.0f, Vec3{0.0f}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// --- the hero's death ---

TEST_F(HeroScene, TheDeathClipRaisesTheFallDustAtTheHero) {
    Start();
    StartRun();
    vehicle().transform().SetPosition(Vec3{2.0f, 0.0f, 7.0f});
    hero().transform().SetLocalPosition(Vec3{0.5f, 0.25f, 0.0f});
    // Called directly, so the clip is tested apart from the hero's death.
    vehicle().DieAnim();
    EXPECT_TRUE(vehicleAnimator().IsTriggerSet("Die"));
    Step();
    EXPECT_TRUE(vehicleAnimator().IsInState("Die"));

    // The clip's event sits at 0.6 of 1.5 s.
    double shownAt = -1.0;
    const double entered = Now();
    for (int frame = 0; frame < 64 && shownAt < 0.0; ++frame) {
        Step();
        // One of the two pooled effects leaving the pool marks the frame in which the dust was
        // raised.
        if (FreeCount(ObjectType::ZuvaFallDownDirtEffect) == 1u) shownAt = Now();
    }
    // 0.6 × 1.5 s = 0.9 s falls between two frames, so the event may be seen up to one frame away.
    EXPECT_NEAR(shownAt - entered, 0.9, kFrame);
    platform::GameObject* dust = InUse(ObjectType::ZuvaFallDownDirtEffect);
    ASSERT_NE(dust, nullptr);
    // The dust belongs at the hero's world position, the vehicle's plus his local offset: 2 + 0.5,
    // 0 + 0.25 and 7 + 0.
    EXPECT_EQ(dust->transform().Position(), (Vec3{2.5f, 0.25f, 7.0f}));
}

TEST_F(HeroScene, WithoutAHeroTheFallDustIsSkipped) {
    Start();
    fixture.engine->scene().Destroy(hero().gameObject());
    vehicle().SpawnZuvaFallDownEffect();
    // Both effects are still in the pool, so none was taken out and then left unused.
    EXPECT_EQ(FreeCount(ObjectType::ZuvaFallDownDirtEffect), 2u);
    EXPECT_TRUE(fixture.log.Contains(platform::LogLevel::Warning,
                                     "There is no hero for the fall-down effect"));
}

// --- the body ---

TEST_F(HeroScene, AMonsterTouchingTheVehicleFightsTheHero) {
    Start();
    StartRun();
    EXPECT_EQ(vehicleBody().GetAbstractUnit(), &hero());
    units_test::TestUnit& monster = MakeEnemy("monster", Vec3{0.0f, 0.0f, -12.0f}, false);
    {
        // The build ends with this block, so the range is complete, with its unit set, before the
        // next frame is stepped.
        platform::Scene::Build build(fixture.engine->scene());
        platform::GameObject& range =
            fixture.engine->scene().CreateObject("MonsterRange", &monster.gameObject());
        range.AddComponent<platform::SphereCollider>(1.0f).SetIsTrigger(true);
        range.AddComponent<UnitAttackingTrigger>().abstractUnit = &monster;
    }
    Step();
    // Shows that no fight was asked for at a distance, so the single request below comes from the
    // touch alone.
    ASSERT_EQ(monster.beginFightCalls, 0);
    // Within 1 of the body's box (z from -3 to -1), far from the hero himself.
    monster.transform().SetPosition(Vec3{0.0f, 0.0f, -3.8f});
    Step();
    EXPECT_EQ(monster.beginFightCalls, 1);
    EXPECT_EQ(monster.lastFightRequest.Get(), &hero());
}

TEST_F(HeroScene, ABodyWhoseHeroIsGoneStandsForNoUnit) {
    Start();
    // Only the hero component goes, not his object, and the body must answer null at once, without
    // a frame in between.
    fixture.engine->scene().Destroy(hero());
    EXPECT_EQ(vehicleBody().GetAbstractUnit(), nullptr);
}

// --- horses ---

TEST_F(HeroScene, HorsesWalkFromTheRunsStartAndIdleAtItsEnd) {
    Start();
    ASSERT_TRUE(horseAnimator().IsInState("Idle"));
    fixture.game().StartLevel();
    Step();
    EXPECT_TRUE(horseAnimator().IsInState("Walk"));
    // Raised directly, so the horses are shown to react to the event itself and not to the hero's
    // death.
    fixture.game().gameEnded.Invoke();
    Step();
    EXPECT_TRUE(horseAnimator().IsInState("Idle"));
}

TEST_F(HeroScene, AHorseGoneStopsListening) {
    Start();
    // Fetched before the horse is destroyed, because the check at the end still needs the
    // animator.
    platform::Animator& animator = horseAnimator();
    fixture.engine->scene().Destroy(horse());
    Step();
    fixture.game().StartLevel();
    // Checked without a step after StartLevel, since entering a state would use the trigger up and
    // hide that it had been set.
    EXPECT_FALSE(animator.IsTriggerSet("Walk"));
}

}  // namespace
}  // namespace hero_test
