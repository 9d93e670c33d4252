/*
 * Checks the drop of a coin: it hops from the drop point to a landing place away from the hero,
 * grows to its template's size and joins the list of lying coins. The landing tests compare final
 * positions, while the hop test repeats the random draws to predict duration and height and then
 * watches the coin frame by frame. The remaining tests cover a pooled coin used a second time and
 * a coin destroyed in mid-hop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "coin_scene.h"
#include "common/case_name.h"
#include "effects/floater_script.h"
#include "platform/core/scene.h"
#include "platform/random/random.h"
#include "platform/time/time.h"

using platform::Vec3;

namespace coins_test {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Landing is one unit from the drop, horizontally away from the hero, and 0.25 up. With the hero
// at (3, 0, 4) and the drop at the origin, the distance is 5, so the coin moves by (-0.6, 0,
// -0.8).
struct LandingCase {
    const char* name;
    Vec3 hero;
    Vec3 drop;
    Vec3 landing;
};

void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.name; }

class CoinLanding : public ::testing::TestWithParam<LandingCase> {};

TEST_P(CoinLanding, OneUnitFartherFromTheHeroAndAQuarterUp) {
    const LandingCase c = GetParam();
    CoinScene world;
    // The hero must be in place before the drop, because the landing point depends on where he
    // stands.
    world.hero().transform().SetPosition(c.hero);
    GoldCoin& coin = world.DropAndLand(c.drop);

    ExpectNear(coin.transform().Position(), c.landing);
    // The floater's offset is half a unit above the resting place: y is 0.75 for a coin that lies
    // at 0.25.
    ExpectNear(coin.floaterScript->posOffset(), c.landing + Vec3{0.0f, 0.5f, 0.0f});
    EXPECT_TRUE(coin.floaterScript->canFloat);
    ExpectNear(coin.transform().LocalScale(), Vec3{kCoinScale});
    EXPECT_FALSE(coin.isCollecting());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoinLanding,
    ::testing::Values(
        LandingCase{"HeroAhead", {0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.25f, -1.0f}},
        LandingCase{
            "HeroAsideAndAhead", {3.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 0.0f}, {-0.6f, 0.25f, -0.8f}},
        LandingCase{
            "DropAboveTheGround", {0.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 0.0f}, {3.0f, 1.25f, 0.0f}},
        // Killed at the hero's horizontal position: straight up.
        LandingCase{"HeroRightAbove", {5.0f, 3.0f, 7.0f}, {5.0f, 0.0f, 7.0f}, {5.0f, 0.25f, 7.0f}}),
    CaseName{});

// Without a hero there is no direction to move away in, so only the rise of 0.25 remains.
TEST(CoinLandingWithoutHero, LandsStraightAboveTheDropPoint) {
    CoinScene world({.withHero = false});
    GoldCoin& coin = world.DropAndLand(Vec3{1.0f, 0.0f, 2.0f});
    ExpectNear(coin.transform().Position(), Vec3{1.0f, 0.25f, 2.0f});
}

// The drop draws its duration, then its hop height: the coin lands after the
// first draw and its second hop peaks jumpPower above the blended height.
TEST(CoinDrop, UsesItsDrawsForDurationAndHopHeight) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        platform::Random::Seed(seed);
        // These two calls must keep the order and ranges of the drop's own draws, or the predicted
        // values belong to other numbers.
        const float duration = platform::Random::Range(0.75f, 1.1f);
        const float jumpPower = platform::Random::Range(0.5f, 0.8f);

        CoinScene world;
        // Seeded again right before the drop, so the two draws above are repeated whatever was
        // drawn in between.
        platform::Random::Seed(seed);
        world.hero().transform().SetPosition(Vec3{0.0f, 0.0f, 10.0f});
        platform::GameObject& obj =
            *world.pooler().poolDictionary.at(ObjectType::MonsterGold).front();
        const double start = platform::Time::time();
        world.effects().SpawnGold(Vec3{0.0f});
        EXPECT_EQ(obj.transform().LocalScale(), Vec3{0.0f});

        float top = 0.0f;
        float largest = 0.0f;
        while (world.effects().currLevelGolds.empty()) {
            world.Step();
            // Ends the test if the coin never lands; the longest duration is 1.1 seconds.
            ASSERT_LT(platform::Time::time() - start, 2.0);
            top = std::max(top, obj.transform().Position().y);
            largest = std::max(largest, obj.transform().LocalScale().x);
        }
        const double took = platform::Time::time() - start;
        EXPECT_GT(took, duration - 1e-6);
        // Landing is seen at the end of a frame, so it may show up to two frames after the drawn
        // duration.
        EXPECT_LE(took, duration + 2.0 * kFrame + 1e-6);
        // The top of the second hop: the blend toward 0.25 plus the hop; the
        // frames sample near it.
        float peak = 0.0f;
        // Here u runs through the second hop. With a jumpPower of 0.6, the middle gives 0.1875 +
        // 0.6 = 0.7875, but the rising blend puts the true peak slightly later, at about 0.789,
        // hence the search.
        for (int i = 0; i <= 1000; ++i) {
            const float u = static_cast<float>(i) / 1000.0f;
            peak = std::max(peak, 0.25f * (0.5f + 0.5f * u) + jumpPower * 4.0f * u * (1.0f - u));
        }
        EXPECT_LE(top, peak + 1e-4f);
        EXPECT_GT(top, peak - 0.02f);
        // The grow overshoots (out-back) and settles on the template's size.
        EXPECT_GT(largest, kCoinScale);
        EXPECT_FLOAT_EQ(obj.transform().LocalScale().x, kCoinScale);
    }
}

TEST(CoinDrop, AReusedCoinGrowsBackToItsTemplateSize) {
    // With a single coin in the pool, the second drop has to use the same one.
    CoinScene world({.coins = 1});
    GoldCoin& first = world.DropAndLand(Vec3{0.0f});
    world.Collect(first);
    world.StepUntilCollected();
    // The coin comes back from collection at scale zero, so its full size cannot be taken from its
    // current scale.
    ASSERT_EQ(first.transform().LocalScale(), Vec3{0.0f});

    GoldCoin& again = world.DropAndLand(Vec3{4.0f, 0.0f, 0.0f});
    EXPECT_EQ(&again, &first);
    ExpectNear(again.transform().LocalScale(), Vec3{kCoinScale});
    EXPECT_TRUE(again.floaterScript->canFloat);
    EXPECT_FALSE(again.isCollecting());
    EXPECT_FALSE(world.log.ContainsFragment(platform::LogLevel::Warning, "pool"));
}

TEST(CoinDrop, ACoinWhoseObjectIsDestroyedWhileHoppingNeverLands) {
    CoinScene world;
    // Looked up before the spawn, while the coin that will be taken is still at the front of the
    // queue.
    platform::GameObject& obj = *world.pooler().poolDictionary.at(ObjectType::MonsterGold).front();
    world.effects().SpawnGold(Vec3{0.0f});
    world.Step(5);
    world.scene().Destroy(obj);
    world.Step(64);
    EXPECT_TRUE(world.effects().currLevelGolds.empty());
}

}  // namespace
}  // namespace coins_test
