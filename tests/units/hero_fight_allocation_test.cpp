// Counts heap allocations while the hero fights, to check that a steady
// fight frame (bolts growing, flying, hitting, going back to their pool)
// allocates nothing once warm. Counts global operator new.

#include <gtest/gtest.h>

#include <cstdint>

#include "common/alloc_counter.h"
#include "hero_scene.h"
#include "units/range_unit_fighting.h"
#include "units/zuva_controller.h"
#include "units/zuva_vehicle_controller.h"

namespace hero_test {
namespace {

TEST_F(HeroScene, ASteadyBoltFightFrameAllocatesNothing) {
    rows[1] = {UpgradeType::AttackSpeed, 3.0f, 0.0f, 5.0f};  // bolts overlap in the air
    Start();
    StartRun();
    BeginLevel();  // the vehicle rolls
    units_test::TestUnit& target =
        MakeEnemy("target", platform::Vec3{0.0f, 0.0f, 5.0f}, true, 1.0e6f);
    // It rides along, so the flights (and the bolts in the air) stay the same.
    target.transform().SetParent(&vehicle().transform(), true);
    hero().BeginFight(target);

    Step(32 * 10);
    ASSERT_TRUE(fighting().isFighting);
    const float hp = target.hp;
    const std::uint64_t before = alloc_counter::AllocationCount();
    Step(32 * 5);
    EXPECT_EQ(alloc_counter::AllocationCount() - before, 0u);
    EXPECT_LT(target.hp, hp) << "the bolts went on landing while measured";
}

}  // namespace
}  // namespace hero_test
