// Counts heap allocations through this test binary's global operator new, to
// check that a steady monster fight allocates nothing once it has warmed up.

#include <gtest/gtest.h>

#include "common/alloc_counter.h"
#include "units/monster_test_scene.h"

namespace monster_test {
namespace {

// Hits its monster every few frames, as the hero's bolts would.
class Hitter final : public platform::Component {
public:
    platform::Ref<MonsterController> target;
    int every = 12;

protected:
    void OnFrame() override {
        if (++_frames % every != 0) return;
        if (MonsterController* monster = target.Get()) monster->TakeDamage(1.0f);
    }

private:
    int _frames = 0;
};

TEST_F(MonsterScene, ASteadyFightWithHitsAndStaggersAllocatesNothingOnceWarm) {
    // The monster's own work only: the damage numbers come from the pools,
    // whose queues are the effects' business.
    scene().Destroy(effects().gameObject());
    auto props = MonsterProps();
    props->damageTakenAnimLength = 0.2f;
    props->hasDamageEffect = true;
    props->hasCriticalAttack = true;
    props->criticalAttackModifier = 1.5f;
    MonsterController& monster = MakeMonster(Vec3{1.5f, 0.0f, 0.0f}, props);
    monster.hp = monster.initialHp = 1.0e6f;
    scene().CreateObject("Hitter").AddComponent<Hitter>().target = &monster;
    UnitFightingController& fighting = *monster.unitFightingController;

    // Long enough for the staggered walks to have pushed it up against the
    // hero (the mover's scratch lists grow on first contact).
    Step(32 * 10);
    ASSERT_TRUE(fighting.isFighting);
    const float heroHp = hero().hp;
    const float monsterHp = monster.hp;

    const std::uint64_t before = alloc_counter::AllocationCount();
    Step(32 * 5);
    const std::uint64_t allocations = alloc_counter::AllocationCount() - before;
    EXPECT_EQ(allocations, 0u);
    EXPECT_LT(hero().hp, heroHp) << "the monster kept striking while measured";
    EXPECT_LT(monster.hp, monsterHp) << "the monster kept being hit while measured";
    EXPECT_TRUE(fighting.isFighting);
}

}  // namespace
}  // namespace monster_test
