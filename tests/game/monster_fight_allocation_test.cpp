// Counts heap allocations through this test binary's global operator new, to
// check that a steady monster fight allocates nothing once it has warmed up.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "units/monster_test_scene.h"

namespace {

std::atomic<std::uint64_t> gAllocations{0};

void* CountedAllocate(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

// Every form that pairs with the plain deletes below, the nothrow ones too
// (std::stable_sort's buffer takes one): a form left to the sanitizer's
// allocator would be freed here with the wrong function.
void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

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

    const std::uint64_t before = gAllocations.load();
    Step(32 * 5);
    const std::uint64_t allocations = gAllocations.load() - before;
    EXPECT_EQ(allocations, 0u);
    EXPECT_LT(hero().hp, heroHp) << "the monster kept striking while measured";
    EXPECT_LT(monster.hp, monsterHp) << "the monster kept being hit while measured";
    EXPECT_TRUE(fighting.isFighting);
}

}  // namespace
}  // namespace monster_test
