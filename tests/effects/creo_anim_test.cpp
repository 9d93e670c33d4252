/*
 * Sends pooled bolts from an origin to the chests of the monsters in the spawner's list and checks
 * when each is hit, for how much, and whether the bolts come back. A test places its monsters
 * first, hooks their damage events, then calls CreoAnim and steps the driver in game time. Hits
 * are collected as delays since the hook was added, while the length of the bolt queue shows what
 * the strike took and returned. The parameterised suite at the end repeats the strike with a
 * target lost in mid flight.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "coin_scene.h"
#include "common/case_name.h"
#include "game/monster_spawner.h"
#include "platform/core/scene.h"
#include "platform/time/time.h"
#include "units/monster_controller.h"
#include "units/projectile_script.h"

using platform::Vec3;

namespace coins_test {
namespace {

constexpr float kChest = 1.0f;

class CreoAnimTest : public ::testing::Test {
protected:
    // A live monster standing at pos (chest 1 up), in the spawner's list.
    MonsterController& Monster(Vec3 pos) {
        auto& monster = world.scene().CreateObject("Monster").AddComponent<MonsterController>();
        auto props = std::make_shared<UnitPropsSO>();
        props->chestHeightOffset = kChest;
        monster.unitProps = props;
        monster.transform().SetPosition(pos);
        // A full 100 outlasts the longest test here: four strikes of 20 leave 20, so no monster
        // dies by accident.
        monster.initialHp = 100.0f;
        monster.hp = 100.0f;
        monster.isAlive = true;
        // The scene's spawner releases nothing, so the list holds just what a test adds, in call
        // order; monsters[0] is the first one made.
        MonsterSpawner::instance->monsters.emplace_back(monster);
        return monster;
    }
    // Game seconds from now at which each hit lands on the monster.
    std::shared_ptr<std::vector<double>> HitTimes(MonsterController& monster) {
        // The handler and the caller share the vector, so it can still be read after the monster
        // and its event have been destroyed.
        auto times = std::make_shared<std::vector<double>>();
        // Delays count from this moment, so call this in the same frame as the strike, with no
        // step in between.
        const double start = platform::Time::time();
        monster.damageTaken.Add([times, start](float amount) {
            EXPECT_FLOAT_EQ(amount, 20.0f);
            times->push_back(platform::Time::time() - start);
        });
        return times;
    }
    std::size_t FreeBolts() const {
        // A missing pool makes at() throw, which fails the test instead of passing for an empty
        // queue.
        return world.pooler().poolDictionary.at(ObjectType::ZuvaBoltCreo).size();
    }

    // Three bolts equal the largest number of monsters a test places, so a full strike empties the
    // pool exactly.
    CoinScene world{{.creoBolts = 3}};
    // The origin is level with the chests, so flights are horizontal and a monster's ground
    // distance is the bolt's whole path.
    const Vec3 origin{0.0f, kChest, 0.0f};
};

// Chests 4.5, 9 and 22.5 units away at 22.5 units per second.
TEST_F(CreoAnimTest, EachMonsterTakesTwentyWhenItsBoltsFlightEnds) {
    MonsterController& near = Monster(Vec3{4.5f, 0.0f, 0.0f});
    MonsterController& middle = Monster(Vec3{0.0f, 0.0f, 9.0f});
    MonsterController& far = Monster(Vec3{-22.5f, 0.0f, 0.0f});
    const auto nearHits = HitTimes(near);
    const auto middleHits = HitTimes(middle);
    const auto farHits = HitTimes(far);

    // Bolts leave the pool within the call itself: the queue is already empty before a frame is
    // stepped.
    world.effects().CreoAnim(origin);
    EXPECT_EQ(FreeBolts(), 0u);
    world.driver.StepGameSeconds(1.5);

    // Delay is distance over speed: 4.5 / 22.5 = 0.2 s, 9 / 22.5 = 0.4 s and 22.5 / 22.5 = 1 s.
    const std::vector<std::pair<const std::vector<double>*, double>> expected{
        {nearHits.get(), 0.2}, {middleHits.get(), 0.4}, {farHits.get(), 1.0}};
    for (const auto& [hits, delay] : expected) {
        ASSERT_EQ(hits->size(), 1u) << delay;
        // A hit can land only on a frame, so it may come up to one frame late. For 0.2 s, or 6.4
        // frames, the window admits just the seventh frame, at 0.21875 s.
        EXPECT_GE(hits->front(), delay - 1e-9) << delay;
        EXPECT_LT(hits->front(), delay + kFrame) << delay;
    }
    EXPECT_FLOAT_EQ(near.hp, 80.0f);
    EXPECT_FLOAT_EQ(middle.hp, 80.0f);
    EXPECT_FLOAT_EQ(far.hp, 80.0f);
}

TEST_F(CreoAnimTest, BoltsFlyToTheChestThenShrinkAndGoBack) {
    Monster(Vec3{0.0f, 0.0f, 9.0f});
    // Take the reference before the strike: the front of the queue is the bolt that goes out next,
    // and afterwards it is no longer there to look up.
    platform::GameObject& bolt =
        *world.pooler().poolDictionary.at(ObjectType::ZuvaBoltCreo).front();
    world.effects().CreoAnim(origin);
    ProjectileScript& projectile = *bolt.GetComponent<ProjectileScript>();
    EXPECT_EQ(projectile.targetUnit.Get(), MonsterSpawner::instance->monsters[0].Get());
    EXPECT_FALSE(projectile.madeHit);
    EXPECT_EQ(bolt.transform().LocalScale(), Vec3{0.5f});
    EXPECT_EQ(bolt.transform().Position(), origin);

    // The flight of 9 units ends at 0.4 s, and the bolt is still visible then because shrinking
    // only starts on arrival.
    world.driver.StepGameSeconds(0.4);
    const Vec3 arrived = bolt.transform().Position();
    EXPECT_NEAR(glm::distance(arrived, Vec3{0.0f, kChest, 9.0f}), 0.0f, 1e-4f);
    EXPECT_TRUE(bolt.activeSelf());
    // Shrinking gets 0.2 s, plus one frame for the return to the pool to be noticed.
    world.driver.StepGameSeconds(0.2 + kFrame);
    EXPECT_FALSE(bolt.activeSelf());
    EXPECT_EQ(bolt.transform().LocalScale(), Vec3{0.0f});
    EXPECT_EQ(FreeBolts(), 3u);
}

TEST_F(CreoAnimTest, AMonsterThatWalksAwayIsStillStruckWhereTheBoltArrives) {
    MonsterController& monster = Monster(Vec3{0.0f, 0.0f, 9.0f});
    const auto hits = HitTimes(monster);
    platform::GameObject& bolt =
        *world.pooler().poolDictionary.at(ObjectType::ZuvaBoltCreo).front();
    world.effects().CreoAnim(origin);
    // The move comes after the launch, so it shows that the destination was fixed at the start:
    // the bolt stops at z 9, not 20, yet the damage still reaches the monster.
    monster.transform().SetPosition(Vec3{10.0f, 0.0f, 20.0f});
    world.driver.StepGameSeconds(0.4);
    ASSERT_EQ(hits->size(), 1u);
    EXPECT_NEAR(bolt.transform().Position().z, 9.0f, 1e-4f);
}

// How a target can be lost while its bolt flies; none of them is struck.
enum class Lost { Dead, Destroyed };

void PrintTo(Lost lost, std::ostream* os) { *os << (lost == Lost::Dead ? "Dead" : "Destroyed"); }

class LostTarget : public CreoAnimTest, public ::testing::WithParamInterface<Lost> {};

TEST_P(LostTarget, TakesNoDamageFromTheBolt) {
    MonsterController& lost = Monster(Vec3{0.0f, 0.0f, 9.0f});
    // A second target at the same distance acts as a control: its hit proves that the strike ran
    // and that losing one target leaves the others alone.
    MonsterController& other = Monster(Vec3{9.0f, 0.0f, 0.0f});
    const auto lostHits = HitTimes(lost);
    const auto otherHits = HitTimes(other);
    world.effects().CreoAnim(origin);
    // Three frames are 0.09375 s, well inside the 0.4 s flight, so the target is lost while the
    // bolt is under way.
    world.Step(3);
    if (GetParam() == Lost::Dead) {
        lost.isAlive = false;
    } else {
        // From here on the reference to the monster must not be used; the checks read only the
        // shared hit list.
        world.scene().Destroy(lost.gameObject());
    }
    world.driver.StepGameSeconds(1.0);
    EXPECT_TRUE(lostHits->empty());
    EXPECT_EQ(otherHits->size(), 1u);
    // The bolt that lost its target returns as well, otherwise each such loss would shrink the
    // pool.
    EXPECT_EQ(FreeBolts(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Cases, LostTarget, ::testing::Values(Lost::Dead, Lost::Destroyed),
                         PrintedName{});

TEST_F(CreoAnimTest, RepeatedStrikesNeverRunThePoolDry) {
    Monster(Vec3{4.5f, 0.0f, 0.0f});
    Monster(Vec3{0.0f, 0.0f, 9.0f});
    Monster(Vec3{-9.0f, 0.0f, 0.0f});
    for (int strike = 0; strike < 4; ++strike) {
        world.effects().CreoAnim(origin);
        // Flight and shrinking take at most 0.4 + 0.2 s for these distances, so 0.7 s brings all
        // three bolts home before the next strike needs them.
        world.driver.StepGameSeconds(0.7);
        EXPECT_EQ(FreeBolts(), 3u) << "strike " << strike;
    }
    EXPECT_FALSE(world.log.ContainsFragment(platform::LogLevel::Warning, "pool is empty"));
    for (const auto& monster : MonsterSpawner::instance->monsters)
        EXPECT_FLOAT_EQ(monster->hp, 20.0f);
}

TEST_F(CreoAnimTest, WithNoMonstersNothingIsTaken) {
    world.effects().CreoAnim(origin);
    EXPECT_EQ(FreeBolts(), 3u);
}

}  // namespace
}  // namespace coins_test
