// Counts heap allocations while the hero fights, to check that a steady
// fight frame (bolts growing, flying, hitting, going back to their pool)
// allocates nothing once warm. The count comes from the sanitizer
// allocator's malloc hook, which sees every allocation of the process (this
// binary already replaces operator new elsewhere); without a sanitizer the
// test is skipped.

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "hero_scene.h"
#include "units/range_unit_fighting.h"
#include "units/zuva_controller.h"
#include "units/zuva_vehicle_controller.h"

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            std::size_t),
                                                         void (*freeHook)(const volatile void*))
    __attribute__((weak));

namespace hero_test {
namespace {

std::atomic<bool> gCounting{false};
std::atomic<std::uint64_t> gAllocations{0};

void OnMalloc(const volatile void*, std::size_t) {
    if (gCounting.load(std::memory_order_relaxed))
        gAllocations.fetch_add(1, std::memory_order_relaxed);
}
void OnFree(const volatile void*) {}

bool InstallHooks() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks &&
                                  __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    return installed;
}

TEST_F(HeroScene, ASteadyBoltFightFrameAllocatesNothing) {
    if (!InstallHooks()) GTEST_SKIP() << "no sanitizer allocator hooks in this build";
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
    gAllocations.store(0);
    gCounting.store(true);
    Step(32 * 5);
    gCounting.store(false);
    EXPECT_EQ(gAllocations.load(), 0u);
    EXPECT_LT(target.hp, hp) << "the bolts went on landing while measured";
}

}  // namespace
}  // namespace hero_test
