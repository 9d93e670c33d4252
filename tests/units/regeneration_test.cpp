/*
 * Checks the health regeneration that a hit starts on a unit: its pace, its exact end at full
 * health, and the events that stop or forbid it. A test builds a unit with 100 health, steps a
 * frame so that a frame time exists, then hits it and compares health after a counted number of
 * frames. The first gain happens inside TakeDamage() itself, so the expected values hold one gain
 * more than the frames stepped after the hit.
 */
#include <gtest/gtest.h>

#include "platform/time/time.h"
#include "platform/ui/ui_image.h"
#include "ui/game_ui_controller.h"
#include "unit_scene.h"

namespace units_test {
namespace {

using platform::Vec3;

class Regeneration : public UnitScene {
protected:
    TestUnit& Unit(bool canRegenerate, float speed) {
        auto props = Props();
        // The permission is set before MakeUnit(), which takes the properties as const, while the
        // speed is written after the unit has been set up.
        props->canRegenerateHp = canRegenerate;
        TestUnit& unit = MakeUnit("hero", UnitType::Zuva, Vec3{0.0f}, props, 100.0f);
        unit.hpRegeneratingSpeed = speed;
        return unit;
    }
};

TEST_F(Regeneration, EndsExactlyAtInitialHp) {
    // 7 per second at 1/32 s frames never lands on 100 by itself.
    TestUnit& unit = Unit(true, 7.0f);
    Step();
    unit.TakeDamage(10.0f);
    EXPECT_TRUE(unit.isRegeneratingHp());
    // A gain is 7/32 = 0.21875, so 45 gains give about 9.84 and the 46th would overshoot to about
    // 100.06. The 64 frames leave ample room, and the exact 100 shows the cap.
    Step(32 * 2);
    EXPECT_EQ(unit.hp, 100.0f);
    EXPECT_FALSE(unit.isRegeneratingHp());
}

TEST_F(Regeneration, GainsSpeedTimesFrameTimeOnEveryStepStartingWithTheHit) {
    TestUnit& unit = Unit(true, 8.0f);
    Step();
    unit.TakeDamage(50.0f);
    // The hit's own step uses the frame time of the frame before it.
    EXPECT_FLOAT_EQ(unit.hp, 50.0f + 8.0f * static_cast<float>(kFrame));
    Step(4);
    // One gain in the hit and four in the frames, 0.25 each: 51.25.
    EXPECT_FLOAT_EQ(unit.hp, 50.0f + 5.0f * 8.0f * static_cast<float>(kFrame));
}

TEST_F(Regeneration, ASecondHitDoesNotStartASecondRoutine) {
    TestUnit& unit = Unit(true, 8.0f);
    Step();
    unit.TakeDamage(50.0f);
    Step();
    unit.TakeDamage(10.0f);
    const float afterHit = unit.hp;
    Step();
    // One gain is 0.25; a second routine running alongside would make it 0.5.
    EXPECT_FLOAT_EQ(unit.hp - afterHit, 8.0f * static_cast<float>(kFrame));
}

TEST_F(Regeneration, StopsAtDeathAndHealthStaysWhereItIs) {
    TestUnit& unit = Unit(true, 8.0f);
    Step();
    unit.TakeDamage(50.0f);
    Step(2);
    unit.ChangeAliveness(false);
    const float atDeath = unit.hp;
    Step(10);
    EXPECT_EQ(unit.hp, atDeath);
    EXPECT_FALSE(unit.isRegeneratingHp());
}

TEST_F(Regeneration, AKilledUnitStaysAtZero) {
    TestUnit& unit = Unit(true, 8.0f);
    Step();
    unit.TakeDamage(50.0f);
    Step();
    // The hit exceeds the roughly 50.5 health left, so health must stop at 0 and the ten frames
    // after it must add nothing.
    unit.TakeDamage(100.0f);
    Step(10);
    EXPECT_EQ(unit.hp, 0.0f);
    EXPECT_FALSE(unit.isRegeneratingHp());
}

// Regeneration's first step runs inside the hit; it must not lift a unit
// that the hit brought to 0 back to life.
TEST_F(Regeneration, AHitFromFullHealthToZeroKillsARegeneratingUnit) {
    TestUnit& unit = Unit(true, 8.0f);
    int deaths = 0;
    unit.dead.Add([&deaths] { ++deaths; });
    Step();
    unit.TakeDamage(100.0f);
    EXPECT_FALSE(unit.IsAlive());
    EXPECT_EQ(unit.hp, 0.0f);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(unit.isRegeneratingHp());
}

TEST_F(Regeneration, ForbiddenByThePropertiesKeepsTheDamageForEver) {
    TestUnit& unit = Unit(false, 8.0f);
    Step();
    unit.TakeDamage(30.0f);
    EXPECT_FALSE(unit.isRegeneratingHp());
    Step(100);
    EXPECT_EQ(unit.hp, 70.0f);
}

TEST_F(Regeneration, FollowsTheTimeScale) {
    TestUnit& unit = Unit(true, 4.0f);
    Step();
    unit.TakeDamage(50.0f);
    const float start = unit.hp;
    Step(8);
    const float normal = unit.hp - start;

    // The scale is global state; the destructor of UnitScene puts it back to 1 for the next test.
    platform::Time::SetTimeScale(2.0f);
    Step();  // the frame time doubles from this frame on
    const float fast = unit.hp;
    Step(8);
    // Eight frames give 8 * 4/32 = 1 at normal scale and 2 at double scale, far from the cap at
    // 100.
    EXPECT_FLOAT_EQ(unit.hp - fast, 2.0f * normal);
}

TEST_F(Regeneration, StartsAgainAfterTheUnitWasSwitchedOffMidWay) {
    TestUnit& unit = Unit(true, 8.0f);
    Step();
    unit.TakeDamage(50.0f);
    unit.gameObject().SetActive(false);
    EXPECT_FALSE(unit.isRegeneratingHp()) << "the stopped routine must not leave the flag set";
    unit.gameObject().SetActive(true);
    unit.TakeDamage(1.0f);
    EXPECT_TRUE(unit.isRegeneratingHp());
}

TEST_F(Regeneration, RefreshesTheHudBeforeEachGainButNotAfterTheLastStep) {
    platform::GameObject& hud = scene().CreateObject("HUD");
    auto& controller = hud.AddComponent<GameUIController>();
    auto& fill = scene().CreateObject("HpFill", &hud).AddComponent<platform::UiImage>();
    controller.hpBarFill = &fill;
    TestUnit& unit = Unit(true, 32.0f);  // one health per frame
    Step();
    unit.TakeDamage(2.0f);
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.98f) << "refreshed with the health before the gain";
    // The hit shows 98 and then gains to 99. The next frame shows 99 and gains to 100, which ends
    // the routine, so the bar stays at 0.99.
    Step(3);
    EXPECT_EQ(unit.hp, 100.0f);
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.99f) << "the final snap to initialHp is not shown";
}

}  // namespace
}  // namespace units_test
