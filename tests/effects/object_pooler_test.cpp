/*
 * Builds small scenes around an ObjectPooler and checks the life of a pooled object: made free
 * under its kind's container, taken from the front of a queue, and given back to the end of it at
 * once or after a delay. PoolOf supplies the entries, and the tests read the outcome from
 * FreeCount, IsFree, the pooler's dictionaries and the captured log. The tests on ObjectPoolerUse
 * start from a fresh pool of three bolts, while the others build scenes of their own. A delay of a
 * millisecond or more ends only while world.driver steps frames, so those tests must advance time
 * before they look.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "effects/effects_test_scene.h"
#include "platform/core/scene.h"
#include "platform/time/time.h"

using platform::GameObject;
using platform::LogLevel;
using platform::Vec3;

namespace {

// Passes size through unchecked, so a test can ask for zero or negative pools.
Pool PoolOf(ObjectType type, std::string name, int size, Vec3 localScale = Vec3{1.0f}) {
    return Pool{type, MarkedTemplate(std::move(name), localScale), size};
}

// --- building ---

TEST(ObjectPoolerBuild, EveryPoolGetsANamedContainerUnderThePoolerWithItsObjectsFree) {
    // The two kinds differ in name and size, so a container or count assigned to the wrong kind
    // shows up. Only the bolt has a scale, which the last template check reads.
    EffectsTestScene world({PoolOf(ObjectType::ZuvaBolt, "Bolt", 3, Vec3{2.0f}),
                            PoolOf(ObjectType::MonsterGold, "Gold", 2)});

    struct Case {
        ObjectType type;
        const char* containerName;
        std::size_t size;
    };
    for (const Case& c : {Case{ObjectType::ZuvaBolt, "Bolts' Pool", 3},
                          Case{ObjectType::MonsterGold, "Golds' Pool", 2}}) {
        SCOPED_TRACE(c.containerName);
        GameObject* container = world.pooler().poolContainersDictionary.at(c.type).Get();
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->name(), c.containerName);
        EXPECT_EQ(container->transform().parent(), &world.pooler().transform());
        EXPECT_EQ(container->transform().LocalPosition(), Vec3{0.0f});
        // An assertion rather than an expectation, because with an empty queue the loop below
        // would check nothing and still pass.
        ASSERT_EQ(world.FreeCount(c.type), c.size);
        // Nothing has been taken yet, so the container's children and the free objects must be the
        // same in number.
        EXPECT_EQ(container->transform().children().size(), c.size);
        for (const auto& ref : world.pooler().poolDictionary.at(c.type))
            EXPECT_TRUE(world.IsFree(c.type, *ref));
    }
    // The template's own values are taken as local ones.
    EXPECT_EQ(
        world.pooler().poolDictionary.at(ObjectType::ZuvaBolt).front()->transform().LocalScale(),
        Vec3{2.0f});
    EXPECT_EQ(ObjectPooler::instance, &world.pooler());
}

TEST(ObjectPoolerBuild, SizeZeroOrLessGetsItsContainerAndAnEmptyQueue) {
    // A negative size has to act like zero and not reach a container or loop as a huge unsigned
    // count.
    for (const int size : {0, -3}) {
        SCOPED_TRACE(size);
        EffectsTestScene world({PoolOf(ObjectType::BolHitEffect, "Hit", size)});
        // Having the key is what tells an empty pool from a missing one: a kind without a key is
        // answered with nullptr and an error instead of a new object.
        ASSERT_TRUE(world.pooler().poolDictionary.contains(ObjectType::BolHitEffect));
        EXPECT_EQ(world.FreeCount(ObjectType::BolHitEffect), 0u);
        GameObject* container =
            world.pooler().poolContainersDictionary.at(ObjectType::BolHitEffect).Get();
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->name(), "Hits' Pool");
        EXPECT_TRUE(container->transform().children().empty());
    }
}

// The first entry wins as a whole. The count stays at 2, neither replaced by 5 nor added up to 7.
TEST(ObjectPoolerBuild, ASecondEntryForOneKindIsIgnoredWithAWarning) {
    EffectsTestScene world(
        {PoolOf(ObjectType::ZuvaBolt, "Bolt", 2), PoolOf(ObjectType::ZuvaBolt, "OtherBolt", 5)});
    EXPECT_EQ(world.FreeCount(ObjectType::ZuvaBolt), 2u);
    // The refused entry must not leave an empty container behind in the scene either.
    EXPECT_EQ(world.scene().FindObject("OtherBolts' Pool"), nullptr);
    EXPECT_TRUE(world.log.Contains(
        LogLevel::Warning,
        "The [ZuvaBolt] object type has a second pool entry; the first one is kept"));
}

TEST(ObjectPoolerBuild, AnEntryWithoutTemplateIsLoggedAndLeftOut) {
    EffectsTestScene world({Pool{ObjectType::ZuvaBolt, nullptr, 2}});
    // Without a key the kind is treated as one that was not configured, so a later take reports an
    // error rather than trying to grow from a null template.
    EXPECT_FALSE(world.pooler().poolDictionary.contains(ObjectType::ZuvaBolt));
    EXPECT_TRUE(world.log.Contains(
        LogLevel::Error, "The pool entry of [ZuvaBolt] object type has no object template"));
}

// --- taking and giving back ---

class ObjectPoolerUse : public ::testing::Test {
protected:
    // The outer braces initialise the member and the inner ones hold the list of pools. This
    // member must stay above the pooler reference, since members are initialised in the order they
    // are declared.
    EffectsTestScene world{{PoolOf(ObjectType::ZuvaBolt, "Bolt", 3)}};
    // Bound once to the first scene's pooler. After the pooler is destroyed or the scene rebuilt,
    // a test has to go through world.pooler() or ObjectPooler::instance instead.
    ObjectPooler& pooler = world.pooler();
};

TEST_F(ObjectPoolerUse, TakingActivatesAndPlacesTheOldestFreeObjectInWorldSpace) {
    // Read before the take, because taking removes the front entry from the queue.
    GameObject* first = pooler.poolDictionary.at(ObjectType::ZuvaBolt).front().Get();
    const platform::Quat turn = platform::EulerDegrees(Vec3{0.0f, 90.0f, 0.0f});
    GameObject* taken =
        pooler.GetObjectFromPool(ObjectType::ZuvaBolt, Vec3{1.0f, 2.0f, 3.0f}, turn);
    ASSERT_EQ(taken, first);
    EXPECT_TRUE(taken->activeSelf());
    EXPECT_EQ(taken->transform().Position(), (Vec3{1.0f, 2.0f, 3.0f}));
    // Compared as an angle with a small tolerance, since a world rotation worked out through
    // parents can carry rounding errors.
    EXPECT_LT(platform::AngleDegrees(taken->transform().Rotation(), turn), 0.01f);
    // Taking does not detach the object: it stays under its container while in use, and only its
    // place in the queue is given up.
    EXPECT_EQ(taken->transform().parent(),
              &pooler.poolContainersDictionary.at(ObjectType::ZuvaBolt)->transform());
    EXPECT_EQ(world.FreeCount(ObjectType::ZuvaBolt), 2u);
}

TEST_F(ObjectPoolerUse, ObjectsComeOutFirstInFirstOut) {
    std::vector<GameObject*> made;
    // The build order is recorded while all three are still queued; the checks at the end tie a
    // and b to it.
    for (const auto& ref : pooler.poolDictionary.at(ObjectType::ZuvaBolt))
        made.push_back(ref.Get());

    GameObject* a = pooler.GetObjectFromPool(ObjectType::ZuvaBolt);
    GameObject* b = pooler.GetObjectFromPool(ObjectType::ZuvaBolt);
    // After two takes the queue holds only made[2]. Giving back b and then a makes it made[2], b,
    // a, so the order of return counts and not the order of taking.
    pooler.ReturnToPool(ObjectType::ZuvaBolt, b);
    pooler.ReturnToPool(ObjectType::ZuvaBolt, a);
    // The one never taken first, then in the order they came back.
    EXPECT_EQ(pooler.GetObjectFromPool(ObjectType::ZuvaBolt), made[2]);
    EXPECT_EQ(pooler.GetObjectFromPool(ObjectType::ZuvaBolt), b);
    EXPECT_EQ(pooler.GetObjectFromPool(ObjectType::ZuvaBolt), a);
    EXPECT_EQ(a, made[0]);
    EXPECT_EQ(b, made[1]);
}

TEST_F(ObjectPoolerUse, GivingBackAReparentedObjectPutsItUnderItsContainerKeepingLocalValues) {
    GameObject& hero = world.scene().CreateObject("Hero");
    hero.transform().SetPosition(Vec3{10.0f, 0.0f, 0.0f});
    GameObject* effect = pooler.GetObjectFromPool(ObjectType::ZuvaBolt, Vec3{11.0f, 1.0f, 0.0f},
                                                  platform::kIdentityRotation);
    effect->transform().SetParent(&hero.transform(), true);
    effect->transform().SetLocalScale(Vec3{3.0f});
    // Read after the reparenting, so it is relative to the hero at x = 10. The return must keep
    // this local value while the parent changes to a container at the origin, which means the
    // object's world position jumps.
    const Vec3 local = effect->transform().LocalPosition();

    pooler.ReturnToPool(ObjectType::ZuvaBolt, effect);
    EXPECT_TRUE(world.IsFree(ObjectType::ZuvaBolt, *effect));
    EXPECT_EQ(effect->transform().LocalPosition(), local);
    EXPECT_EQ(effect->transform().Position(), local);  // the container sits at the origin
    // The return does not restore the template's scale, so a user who changes it leaves the change
    // on the free object.
    EXPECT_EQ(effect->transform().LocalScale(), Vec3{3.0f});
    EXPECT_TRUE(hero.transform().children().empty());
}

TEST_F(ObjectPoolerUse, AnEmptyPoolGrowsByOneFromItsTemplateWithAWarning) {
    std::vector<GameObject*> taken;
    taken.reserve(4);
    // Three takes empty the queue, and the fourth has to make a new object.
    for (int i = 0; i < 4; ++i) taken.push_back(pooler.GetObjectFromPool(ObjectType::ZuvaBolt));
    ASSERT_NE(taken[3], nullptr);
    // An object still in use must not be handed out a second time to cover the shortage.
    for (int i = 0; i < 3; ++i) EXPECT_NE(taken[3], taken[i]);
    EXPECT_TRUE(taken[3]->activeSelf());
    EXPECT_EQ(taken[3]->name(), "Bolt");
    EXPECT_TRUE(world.log.Contains(
        LogLevel::Warning,
        "The [ZuvaBolt] pool is empty; one more object is made from its template"));
    // The newcomer stays: four come back.
    for (GameObject* obj : taken) pooler.ReturnToPool(ObjectType::ZuvaBolt, obj);
    EXPECT_EQ(world.FreeCount(ObjectType::ZuvaBolt), 4u);
}

TEST_F(ObjectPoolerUse, AFreeObjectDestroyedBySomeoneElseIsSkipped) {
    GameObject* first = pooler.poolDictionary.at(ObjectType::ZuvaBolt).front().Get();
    // Both pointers are fetched while the two objects are alive and still at the front of the
    // queue.
    GameObject* second = pooler.poolDictionary.at(ObjectType::ZuvaBolt)[1].Get();
    // The destruction goes through the scene and not through the pooler, so the pooler has to
    // notice on the next take that its front object is dead and move on to the second.
    world.scene().Destroy(*first);
    EXPECT_EQ(pooler.GetObjectFromPool(ObjectType::ZuvaBolt), second);
}

TEST_F(ObjectPoolerUse, AKindWithoutPoolGivesNullptrAndAnError) {
    EXPECT_EQ(pooler.GetObjectFromPool(ObjectType::MonsterGold), nullptr);
    EXPECT_EQ(
        pooler.GetObjectFromPool(ObjectType::MonsterGold, Vec3{1.0f}, platform::kIdentityRotation),
        nullptr);
    GameObject* bolt = pooler.GetObjectFromPool(ObjectType::ZuvaBolt);
    // Giving a bolt to a kind without a pool must leave it untouched: it stays active and is not
    // slipped into another queue.
    pooler.ReturnToPool(ObjectType::MonsterGold, bolt);
    EXPECT_TRUE(bolt->activeSelf());
    // Counted instead of merely searched for, because both forms of the take and the give-back
    // must each log the error once; a silent one would leave the count at 2.
    std::size_t errors = 0;
    for (const auto& line : world.log.Lines()) {
        if (line ==
            platform::LogRecord{LogLevel::Error, "There is no pool with [MonsterGold] object type"})
            ++errors;
    }
    EXPECT_EQ(errors, 3u);
}

TEST_F(ObjectPoolerUse, GivingBackAFreeObjectIsIgnoredSoItIsNeverQueuedTwice) {
    GameObject* bolt = pooler.GetObjectFromPool(ObjectType::ZuvaBolt);
    pooler.ReturnToPool(ObjectType::ZuvaBolt, bolt);
    // A second queue entry would later hand the same bolt to two users. The count must therefore
    // be 3 again, not 4.
    pooler.ReturnToPool(ObjectType::ZuvaBolt, bolt);
    EXPECT_EQ(world.FreeCount(ObjectType::ZuvaBolt), 3u);
    EXPECT_TRUE(world.log.Contains(
        LogLevel::Warning,
        "[Bolt] is already free in the [ZuvaBolt] pool; it is not given back twice"));
}

TEST_F(ObjectPoolerUse, NullOrDestroyedObjectsAreNotGivenBack) {
    GameObject* bolt = pooler.GetObjectFromPool(ObjectType::ZuvaBolt);
    world.scene().Destroy(*bolt);
    pooler.ReturnToPool(ObjectType::ZuvaBolt, bolt);  // memory lives until the frame ends
    pooler.ReturnToPool(ObjectType::ZuvaBolt, nullptr);
    // Neither call may add an entry, which leaves the two bolts that were not taken.
    EXPECT_EQ(world.FreeCount(ObjectType::ZuvaBolt), 2u);
    EXPECT_TRUE(world.log.Contains(LogLevel::Warning,
                                   "A destroyed object cannot go back to the [ZuvaBolt] pool"));
}

// --- delayed give-back ---

TEST_F(ObjectPoolerUse, ADelayedGiveBackWaitsRealTimeWhateverTheGameSpeed) {
    platform::Time::SetTimeScale(3.0f);
    GameObject* bolt = pooler.GetObjectFromPool(ObjectType::ZuvaBolt);
    pooler.ReturnToPoolWithDelay(ObjectType::ZuvaBolt, bolt, 1.0f);
    // At triple speed 0.95 s of real time is 2.85 s of game time. A delay measured in game time
    // would have ended after a third of a real second, so the bolt would already be inactive here.
    world.driver.StepRealSeconds(0.95);  // nearly 3 s of game time
    EXPECT_TRUE(bolt->activeSelf());
    world.driver.StepRealSeconds(0.05);
    EXPECT_TRUE(world.IsFree(ObjectType::ZuvaBolt, *bolt));
}

TEST(ObjectPoolerDelay, TheDelayIsTruncatedToWholeMilliseconds) {
    struct Case {
        float delay;
        int milliseconds;
    };
    // 0.02f is stored slightly below 0.02, so a product with 1000 taken in double is 19.9999996
    // and would be cut to 19. The expected 20 needs the product rounded to float before it is
    // truncated. 0.0199f gives about 19.9 and is cut to 19, and 0.0015f gives about 1.5 and is cut
    // to 1.
    for (const Case& c : {Case{0.02f, 20}, Case{0.0199f, 19}, Case{0.0015f, 1}, Case{0.25f, 250}}) {
        SCOPED_TRACE(c.delay);
        // Frames of 0.001 s make one frame equal one millisecond, so the frame counts below can
        // test the limit exactly.
        EffectsTestScene world({PoolOf(ObjectType::ZuvaBolt, "Bolt", 1)}, false, 0.001);
        GameObject* bolt = world.pooler().GetObjectFromPool(ObjectType::ZuvaBolt);
        world.pooler().ReturnToPoolWithDelay(ObjectType::ZuvaBolt, bolt, c.delay);
        // One frame short of the limit. In the one-millisecond case this steps no frame at all.
        world.driver.StepFrames(c.milliseconds - 1);
        EXPECT_TRUE(bolt->activeSelf());
        world.driver.StepFrames(1);
        EXPECT_FALSE(bolt->activeSelf());
    }
}

TEST_F(ObjectPoolerUse, BelowOneMillisecondTheObjectIsBackBeforeTheCallReturns) {
    // 0.0009f is 0.9 ms and is truncated to 0; negative delays and NaN end up the same way. NaN
    // has to be caught before any conversion, because converting it to an integer is undefined in
    // C++.
    for (const float delay : {0.0f, 0.0009f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(delay);
        GameObject* bolt = pooler.GetObjectFromPool(ObjectType::ZuvaBolt);
        pooler.ReturnToPoolWithDelay(ObjectType::ZuvaBolt, bolt, delay);
        // No frame is stepped between the call and this check, so the return cannot have been left
        // to a later frame.
        EXPECT_TRUE(world.IsFree(ObjectType::ZuvaBolt, *bolt));
    }
}

TEST_F(ObjectPoolerUse, ADelayedGiveBackNeverTakesAnObjectFromItsNextUser) {
    GameObject* bolt = pooler.GetObjectFromPool(ObjectType::ZuvaBolt);
    pooler.ReturnToPoolWithDelay(ObjectType::ZuvaBolt, bolt, 0.5f);
    pooler.ReturnToPool(ObjectType::ZuvaBolt, bolt);  // a faulty early give-back
    // Take everything so the same object is in use again.
    for (int i = 0; i < 3; ++i) pooler.GetObjectFromPool(ObjectType::ZuvaBolt);
    ASSERT_TRUE(bolt->activeSelf());
    // Passes the 0.5 s deadline of the first use. The bolt is active just as it was when the delay
    // began, so looking at its state is not enough: the pooler has to tell one taking from the
    // next.
    world.driver.StepRealSeconds(0.6);
    EXPECT_TRUE(bolt->activeSelf());
    EXPECT_TRUE(world.log.Contains(LogLevel::Warning,
                                   "A delayed give-back of [Bolt] to the [ZuvaBolt] pool is "
                                   "dropped: it was taken again meanwhile"));
}

TEST_F(ObjectPoolerUse, ADelayedGiveBackOfADestroyedObjectDoesNothing) {
    GameObject* bolt = pooler.GetObjectFromPool(ObjectType::ZuvaBolt);
    pooler.ReturnToPoolWithDelay(ObjectType::ZuvaBolt, bolt, 0.1f);
    world.scene().Destroy(*bolt);
    // Cleared after the destruction, so that what is logged from here on comes from the delayed
    // give-back. It must stay silent, unlike a direct give-back of a destroyed object, which
    // warns.
    world.log.Clear();
    world.driver.StepRealSeconds(0.2);
    EXPECT_EQ(world.FreeCount(ObjectType::ZuvaBolt), 2u);
    EXPECT_TRUE(world.log.Lines().empty());
}

TEST_F(ObjectPoolerUse, ADelayedGiveBackDoesNothingOnceThePoolerIsGone) {
    GameObject* bolt = pooler.GetObjectFromPool(ObjectType::ZuvaBolt);
    // A Ref can be asked whether its object still exists, which a raw pointer cannot. The checks
    // at the end depend on that.
    const platform::Ref<GameObject> kept = bolt;
    // Keep the object alive outside the pooler, then take the pooler away.
    bolt->transform().SetParent(nullptr, true);
    pooler.ReturnToPoolWithDelay(ObjectType::ZuvaBolt, bolt, 0.1f);
    // The delay is already running when its pooler goes. The fixture's pooler reference must not
    // be used after this.
    world.scene().Destroy(pooler);
    world.driver.StepRealSeconds(0.2);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->activeSelf());
    EXPECT_EQ(ObjectPooler::instance, nullptr);
}

TEST_F(ObjectPoolerUse, ADelayedGiveBackFromABuiltSceneDoesNothingInTheNextScene) {
    GameObject* bolt = pooler.GetObjectFromPool(ObjectType::ZuvaBolt);
    pooler.ReturnToPoolWithDelay(ObjectType::ZuvaBolt, bolt, 0.5f);
    // Replaces the scene while the delay is pending. The bolt and the fixture's pooler reference
    // belong to the old scene, so the checks below go through world.pooler().
    world.engine.Rebuild();
    world.driver.StepRealSeconds(1.0);
    // The new scene's pool is whole and untouched.
    EXPECT_EQ(world.FreeCount(ObjectType::ZuvaBolt), 3u);
    for (const auto& ref : world.pooler().poolDictionary.at(ObjectType::ZuvaBolt)) {
        EXPECT_TRUE(world.IsFree(ObjectType::ZuvaBolt, *ref));
    }
}

}  // namespace
