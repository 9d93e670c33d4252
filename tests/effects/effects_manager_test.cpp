/*
 * Shows pooled effects at a given place, free or under a parent, and checks that they return to
 * their pool after one second of real time. The fixture builds two small pools and an effects
 * manager; a test notes the object at the front of a queue, spawns, steps the driver in real
 * seconds and asks the scene whether that object is free again. Missing pools and a missing pooler
 * are covered too, where the only result is a logged error.
 */
#include <gtest/gtest.h>

#include "effects/effects_test_scene.h"
#include "platform/core/scene.h"
#include "platform/time/time.h"

using platform::GameObject;
using platform::Vec3;

namespace {

class SpawnEffects : public ::testing::Test {
protected:
    EffectsTestScene world{{Pool{ObjectType::ZuvaLevelUp, MarkedTemplate("LevelUp"), 2},
                            Pool{ObjectType::MonsterSpawnEffect, MarkedTemplate("SpawnFx"), 2}},
                           true};

    GameObject& Next(ObjectType type) const {
        // Call this before spawning, while the queue still has an entry: the front object is the
        // one the next spawn takes.
        return *world.pooler().poolDictionary.at(type).front();
    }
};

TEST_F(SpawnEffects, AnEffectShowsAtItsPlaceAndGoesBackAfterOneSecondOfRealTime) {
    // At triple speed a life counted in game time would end after a third of a real second, so the
    // check at 0.95 s tells the two clocks apart.
    platform::Time::SetTimeScale(3.0f);
    GameObject& effect = Next(ObjectType::MonsterSpawnEffect);
    world.effects().SpawnEffect(ObjectType::MonsterSpawnEffect, Vec3{4.0f, 0.0f, -2.0f});
    EXPECT_TRUE(effect.activeSelf());
    EXPECT_EQ(effect.transform().Position(), (Vec3{4.0f, 0.0f, -2.0f}));
    EXPECT_LT(platform::AngleDegrees(effect.transform().Rotation(), platform::kIdentityRotation),
              0.01f);

    world.driver.StepRealSeconds(0.95);
    EXPECT_TRUE(effect.activeSelf());
    // This completes 0.95 + 0.05 = 1 real second.
    world.driver.StepRealSeconds(0.05);
    EXPECT_TRUE(world.IsFree(ObjectType::MonsterSpawnEffect, effect));
}

TEST_F(SpawnEffects, AParentedEffectKeepsItsWorldPlacementThenGoesHome) {
    GameObject& hero = world.scene().CreateObject("Hero");
    hero.transform().SetPosition(Vec3{10.0f, 1.0f, 0.0f});
    hero.transform().SetRotation(platform::EulerDegrees(Vec3{0.0f, 90.0f, 0.0f}));
    // With the hero moved, turned and doubled in size, local and world values differ, so an effect
    // placed by local values would miss the expected point and rotation.
    hero.transform().SetLocalScale(Vec3{2.0f});
    GameObject& effect = Next(ObjectType::ZuvaLevelUp);

    world.effects().SpawnEffect(ObjectType::ZuvaLevelUp, Vec3{10.0f, 2.0f, 1.0f},
                                &hero.transform());
    EXPECT_EQ(effect.transform().parent(), &hero.transform());
    const Vec3 position = effect.transform().Position();
    EXPECT_NEAR(position.x, 10.0f, 1e-5f);
    EXPECT_NEAR(position.y, 2.0f, 1e-5f);
    EXPECT_NEAR(position.z, 1.0f, 1e-5f);
    EXPECT_LT(platform::AngleDegrees(effect.transform().Rotation(), platform::kIdentityRotation),
              0.01f);

    // It follows the hero while it lives.
    hero.transform().SetPosition(Vec3{12.0f, 1.0f, 0.0f});
    // The hero moved 2 along x, which carries its child from 10 to 12.
    EXPECT_NEAR(effect.transform().Position().x, 12.0f, 1e-5f);

    world.driver.StepRealSeconds(1.0);
    EXPECT_TRUE(world.IsFree(ObjectType::ZuvaLevelUp, effect));
    // The effect has to leave the hero on its return; left as a child it would be lost with the
    // hero and missing from the pool.
    EXPECT_TRUE(hero.transform().children().empty());
}

TEST_F(SpawnEffects, AKindWithoutPoolShowsNothing) {
    // The fixture has no pool of this kind, though it does have a pooler, which gives a different
    // error from the one in the last test.
    world.effects().SpawnEffect(ObjectType::ZuvaFallDownDirtEffect, Vec3{0.0f});
    EXPECT_TRUE(world.log.Contains(platform::LogLevel::Error,
                                   "There is no pool with [ZuvaFallDownDirtEffect] object type"));
}

TEST_F(SpawnEffects, ManagerFieldsStartEmptyAndTheInstanceIsSet) {
    EXPECT_EQ(EffectsManager::instance, &world.effects());
    EXPECT_TRUE(world.effects().currLevelGolds.empty());
    EXPECT_FLOAT_EQ(world.effects().goldCoinsYOffset, 0.0f);
}

TEST(SpawnEffectsWithoutPooler, AnErrorIsLoggedAndNothingBreaks) {
    // The capture is created before the engine, so it also covers messages logged while the scene
    // is built.
    platform::LogCapture log;
    platform::Engine engine(
        [](platform::Scene& scene) { scene.CreateObject("Fx").AddComponent<EffectsManager>(); });
    EffectsManager::instance->SpawnEffect(ObjectType::ZuvaLevelUp, Vec3{0.0f});
    // Texts go through the pooler as well, so each call logs an error naming its own kind.
    EffectsManager::instance->SpawnExpText(Vec3{0.0f}, 2.0f);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                             "There is no object pooler for [ZuvaLevelUp] object type"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                             "There is no object pooler for [FloatingText] object type"));
}

}  // namespace
