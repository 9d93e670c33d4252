/*
 * Checks how coins lying on the ground are collected: they fly to the hero's chest, gaining speed,
 * then shrink, go back to their pool and pay one gold apiece. Tests lay coins through a CoinScene,
 * ask for one coin or for the whole list, and step frames by hand until collection is over.
 * Results are read from the gold total, the list of lying coins, the pool's free count and the
 * coin's own state. The chase is compared with a flight computed in ReferenceFlight, and the
 * stagger is measured in real time while game time runs faster.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "coin_scene.h"
#include "common/case_name.h"
#include "effects/floater_script.h"
#include "platform/core/scene.h"
#include "platform/render_state/trail_renderer.h"
#include "platform/time/time.h"

using platform::Vec3;

namespace coins_test {
namespace {

class CoinCollection : public ::testing::Test {
protected:
    // The hero stands at the origin; his chest is 1 up.
    Vec3 Chest() const { return world.hero().ChestPos(); }
    // Lands the coins one after another, so the result is in landing order. The drop points are
    // one unit apart in x, at 2, 3, 4 and so on, all at z -3.
    std::vector<GoldCoin*> Lay(int count) {
        std::vector<GoldCoin*> coins;
        coins.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            coins.push_back(&world.DropAndLand(Vec3{2.0f + static_cast<float>(i), 0.0f, -3.0f}));
        }
        return coins;
    }

    // GoogleTest builds a new fixture for each test, so pool, gold and list start afresh.
    CoinScene world;
};

TEST_F(CoinCollection, EachCoinPaysOneGoldAsItArrivesAfterGoingBackToItsPool) {
    const std::vector<GoldCoin*> coins = Lay(3);
    // Read after the three coins have left the pool, so each coin that returns adds one to this
    // number.
    const std::size_t freeBefore = world.FreeCoins();
    struct Payment {
        double gold;
        std::size_t lying;
        std::size_t free;
    };
    std::vector<Payment> payments;
    // The listener takes its snapshot at the moment of payment. That makes the order visible: by
    // then the gold is added, the coin is off the list and the pool has it back.
    world.game().currencyEarned.Add([&](CurrencyType type, bool gain) {
        EXPECT_EQ(type, CurrencyType::Gold);
        EXPECT_TRUE(gain);
        payments.push_back(
            {world.Gold(), world.effects().currLevelGolds.size(), world.FreeCoins()});
    });

    world.effects().CollectAllGold();
    world.StepUntilCollected();

    // An assertion that stops the test, because the loop below computes 2 - i in an unsigned type,
    // which would wrap around for a fourth payment.
    ASSERT_EQ(payments.size(), 3u);
    for (std::size_t i = 0; i < payments.size(); ++i) {
        EXPECT_DOUBLE_EQ(payments[i].gold, static_cast<double>(i + 1));
        // For the first payment, i = 0: one gold, two coins still on the list and one more free
        // coin than before.
        EXPECT_EQ(payments[i].lying, 2 - i);
        EXPECT_EQ(payments[i].free, freeBefore + i + 1);
    }
    for (GoldCoin* coin : coins) {
        EXPECT_FALSE(coin->gameObject().activeSelf());
        EXPECT_EQ(coin->transform().LocalScale(), Vec3{0.0f});
        // The coin shrinks where its flight ended, which is near the chest and not exactly on it,
        // since arrival is a matter of distance.
        EXPECT_LT(glm::distance(coin->transform().Position(), Chest()), 0.5f);
        EXPECT_FLOAT_EQ(coin->trailRenderer->time(), 0.0f);
    }
    EXPECT_EQ(world.effects().currLevelCollectedGolds, 3);
}

TEST_F(CoinCollection, ATappedCoinStartsFlyingInTheSameFrame) {
    GoldCoin& coin = *Lay(1).front();
    const Vec3 lying = coin.transform().Position();
    const platform::RoutineHandle task = world.Collect(coin, 0);

    EXPECT_TRUE(task.IsRunning());
    EXPECT_TRUE(coin.isCollecting());
    EXPECT_FALSE(coin.floaterScript->canFloat);
    EXPECT_FLOAT_EQ(coin.trailRenderer->time(), 0.15f);
    EXPECT_TRUE(coin.trailRenderer->emitting());
    // No frame is stepped between Collect and this reading, so the movement measured is the one
    // made within the call.
    const Vec3 moved = coin.transform().Position() - lying;
    // 20 units per second for one frame, straight at the chest.
    EXPECT_NEAR(glm::length(moved), 20.0f * static_cast<float>(kFrame), 1e-4f);
    // The dot product of two unit vectors is 1 when they point the same way, so this checks
    // direction apart from distance.
    EXPECT_NEAR(glm::dot(glm::normalize(moved), glm::normalize(Chest() - lying)), 1.0f, 1e-5f);

    world.StepUntilCollected();
    // Some further frames let the coin's routine run to its end before the handle is asked.
    world.Step(12);
    EXPECT_FALSE(task.IsRunning());
    EXPECT_DOUBLE_EQ(world.Gold(), 1.0);
}

TEST_F(CoinCollection, CollectingNoCoinsCompletesAtOnceAndPaysNothing) {
    // Compared with the count after the call: with an empty list, no routine may be left waiting
    // for later frames.
    const std::size_t running = world.scene().routines().RunningCount();
    world.effects().CollectAllGold();
    EXPECT_EQ(world.scene().routines().RunningCount(), running);
    world.Step(10);
    EXPECT_DOUBLE_EQ(world.Gold(), 0.0);
}

// How a coin can be asked for twice; every way pays it once.
enum class Twice { SameFrame, WhileFlying, DuringCollectAll, WhileJumping };

void PrintTo(Twice twice, std::ostream* os) {
    // Indexed by the enumerator's value, so the names must stay in the order of the enum.
    constexpr const char* kNames[] = {"SameFrame", "WhileFlying", "DuringCollectAll",
                                      "WhileJumping"};
    *os << kNames[static_cast<int>(twice)];
}

// The fixture already derives from Test, so the parameter comes in through WithParamInterface
// instead of TestWithParam.
class CollectedOnce : public CoinCollection, public ::testing::WithParamInterface<Twice> {};

TEST_P(CollectedOnce, ACoinGoesBackOnceAndPaysOnce) {
    GoldCoin* coin = nullptr;
    bool secondRan = false;
    // Each case leaves the coin in question in coin and the answer to the refused request in
    // secondRan. The checks after the switch are shared.
    switch (GetParam()) {
        case Twice::SameFrame:
            coin = Lay(1).front();
            world.Collect(*coin);
            secondRan = world.Collect(*coin).IsRunning();
            break;
        case Twice::WhileFlying:
            coin = Lay(1).front();
            world.Collect(*coin);
            world.Step(3);
            secondRan = world.Collect(*coin).IsRunning();
            break;
        case Twice::DuringCollectAll:
            // The later of the two coins, asked for one frame after CollectAllGold took charge of
            // the whole list.
            coin = Lay(2).back();
            world.effects().CollectAllGold();
            world.Step();
            secondRan = world.Collect(*coin, 0).IsRunning();
            break;
        case Twice::WhileJumping: {
            // The coin at the front of the pool's queue is the one the next spawn takes, so it has
            // to be looked up before SpawnGold.
            coin = world.pooler()
                       .poolDictionary.at(ObjectType::MonsterGold)
                       .front()
                       ->GetComponent<GoldCoin>();
            world.effects().SpawnGold(Vec3{3.0f, 0.0f, 0.0f});
            world.Step(5);
            secondRan = world.Collect(*coin).IsRunning();
            // Not taken: it lands and lies there like any other coin.
            world.Step(64);
            ASSERT_EQ(world.effects().currLevelGolds.size(), 1u);
            EXPECT_FALSE(coin->isCollecting());
            EXPECT_DOUBLE_EQ(world.Gold(), 0.0);
            // The refused request left nothing behind, so a new one is needed now that the coin
            // lies on the ground.
            world.Collect(*coin);
            break;
        }
    }
    EXPECT_FALSE(secondRan);
    // A coin in flight stays on the list until it pays, so this counts the payments still to come:
    // two for DuringCollectAll, one for the other cases.
    const std::size_t lying = world.effects().currLevelGolds.size();
    world.StepUntilCollected();
    world.Step(16);

    EXPECT_DOUBLE_EQ(world.Gold(), static_cast<double>(lying));
    // More free coins than the pool was made with would mean one was returned twice, fewer that
    // one was not returned.
    EXPECT_EQ(world.FreeCoins(), static_cast<std::size_t>(world.options.coins));
    EXPECT_FALSE(world.log.ContainsFragment(platform::LogLevel::Warning, "free"));
    EXPECT_FALSE(coin->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Cases, CollectedOnce,
                         ::testing::Values(Twice::SameFrame, Twice::WhileFlying,
                                           Twice::DuringCollectAll, Twice::WhileJumping),
                         PrintedName{});

TEST_F(CoinCollection, ACoinDestroyedInFlightLeavesTheListAndPaysNothing) {
    GoldCoin& coin = *Lay(1).front();
    world.Collect(coin);
    world.Step(2);
    world.scene().Destroy(coin.gameObject());
    world.Step(2);
    EXPECT_TRUE(world.effects().currLevelGolds.empty());
    // Enough extra frames for a late payment to show up, if the flight had gone on without its
    // coin.
    world.Step(32);
    EXPECT_DOUBLE_EQ(world.Gold(), 0.0);
}

TEST_F(CoinCollection, ALyingCoinDestroyedBySomeoneElseDoesNotHoldTheListUp) {
    const std::vector<GoldCoin*> coins = Lay(2);
    world.scene().Destroy(coins[0]->gameObject());
    // Called with no frame in between, so collection starts right after the destruction. Only the
    // second coin is left to pay.
    world.effects().CollectAllGold();
    world.StepUntilCollected();
    world.Step(16);
    EXPECT_DOUBLE_EQ(world.Gold(), 1.0);
}

TEST(CoinCollectionWithoutHero, TheCoinEndsItsFlightWhereItIsAndStillPays) {
    CoinScene world({.withHero = false});
    GoldCoin& coin = world.DropAndLand(Vec3{1.0f, 0.0f, 1.0f});
    const Vec3 lying = coin.transform().Position();
    world.Collect(coin);
    // With no chest to fly to, the coin must not move in the call that starts collection, nor by
    // the time it has paid.
    EXPECT_EQ(coin.transform().Position(), lying);
    world.StepUntilCollected();
    EXPECT_DOUBLE_EQ(world.Gold(), 1.0);
    EXPECT_EQ(coin.transform().Position(), lying);
}

// The flight as the game describes it, for a chest that moves at a constant
// velocity between frames: position of the coin after each frame's step. A
// step never passes the chest.
std::vector<Vec3> ReferenceFlight(Vec3 coin, Vec3 chest, Vec3 chestVelocity, float frame) {
    std::vector<Vec3> positions;
    float speed = 20.0f;
    float arrival = 0.1f;
    // The chest's place is computed from k, not summed up, and arrival is tested before each step,
    // with the reach that has grown so far.
    for (int k = 0;
         glm::distance(coin, chest + chestVelocity * (frame * static_cast<float>(k))) > arrival;
         ++k) {
        const Vec3 target = chest + chestVelocity * (frame * static_cast<float>(k));
        const float distance = glm::distance(coin, target);
        // A coin practically on the target gets a zero direction, which avoids dividing by a
        // distance near zero.
        const Vec3 direction = distance > 0.00001f ? (target - coin) / distance : Vec3{0.0f};
        coin += direction * std::min(speed * frame, distance);
        // The limit is tested before the increase, so the speed can end up to one frame's gain
        // above 80. From 20, at 30 per second, that takes about two seconds.
        if (speed < 80.0f) speed += 30.0f * frame;
        arrival += 0.2f * frame;
        positions.push_back(coin);
        // Ends the loop if the chest is never reached, for instance because it moves faster than
        // the coin can.
        if (positions.size() > 10000) break;
    }
    return positions;
}

TEST_F(CoinCollection, ACoinChasingAHeroWhoDrivesAwayStillArrivesAtAboutEightyUnitsPerSecond) {
    GoldCoin& coin = *Lay(1).front();
    // At 50 units per second the hero first outruns the coin, which starts at 20. The coin is as
    // fast after (50 - 20) / 30 = 1 second and then closes the gap.
    const Vec3 velocity{0.0f, 0.0f, 50.0f};
    const auto frame = static_cast<float>(kFrame);
    const std::vector<Vec3> expected =
        ReferenceFlight(coin.transform().Position(), Chest(), velocity, frame);
    ASSERT_GT(expected.size(), 64u);  // over two seconds: long enough to reach top speed

    world.Collect(coin);
    // Collect has already made the first step, so this position pairs with expected[0] and the
    // loop starts at 1.
    std::vector<Vec3> flown{coin.transform().Position()};
    const Vec3 heroStart = world.hero().transform().Position();
    for (std::size_t k = 1; k < expected.size(); ++k) {
        // The hero moves before the frame is stepped, so that step k aims at the same chest
        // position as in the reference.
        world.hero().transform().SetPosition(heroStart +
                                             velocity * (frame * static_cast<float>(k)));
        world.Step();
        flown.push_back(coin.transform().Position());
    }
    for (std::size_t k = 0; k < expected.size(); ++k) {
        ASSERT_LT(glm::distance(flown[k], expected[k]), 1e-2f) << "frame " << k;
    }
    float topSpeed = 0.0f;
    for (std::size_t k = 1; k < flown.size(); ++k) {
        // Speed is taken from the distance covered in a frame. The largest value counts, since the
        // last step may be cut short at the chest.
        topSpeed = std::max(topSpeed, glm::distance(flown[k], flown[k - 1]) / frame);
    }
    EXPECT_GE(topSpeed, 80.0f - 1e-2f);
    EXPECT_LE(topSpeed, 80.0f + 30.0f * frame + 1e-2f);

    // Arrived: it shrinks on the spot and pays.
    world.hero().transform().SetPosition(heroStart +
                                         velocity * (frame * static_cast<float>(expected.size())));
    // The hero has moved one frame further, to where the reference found the coin within reach,
    // and stays there.
    world.StepUntilCollected();
    EXPECT_DOUBLE_EQ(world.Gold(), 1.0);
}

// Ten coins leave 20 ms of real time apart, in landing order, whatever the
// game speed: at 1 ms frames the last one starts 180 ms after the first.
TEST(CoinStagger, TheLastOfTenCoinsLeavesOneHundredEightyMillisecondsAfterTheFirst) {
    CoinScene world({.frameSeconds = 0.001});
    std::vector<GoldCoin*> coins;
    coins.reserve(10);
    for (int i = 0; i < 10; ++i) {
        coins.push_back(&world.DropAndLand(Vec3{static_cast<float>(i) - 5.0f, 0.0f, -4.0f}));
    }
    world.Step(2000);  // every coin lies still now that all have landed
    // Set after landing, so it affects collection alone. Delays counted in game time would shrink
    // to a third, about 6.7 ms.
    platform::Time::SetTimeScale(3.0f);
    std::vector<Vec3> lying;
    lying.reserve(coins.size());
    for (GoldCoin* coin : coins) lying.push_back(coin->transform().Position());
    // -1 marks a coin that has not left yet, so that its first movement is the one recorded.
    std::vector<double> leftAt(coins.size(), -1.0);
    const double start = platform::Time::realTime();

    world.effects().CollectAllGold();
    for (int frame = 0; frame < 400; ++frame) {
        for (std::size_t i = 0; i < coins.size(); ++i) {
            // Checked before the frame is stepped, so the first coin, which moves within
            // CollectAllGold, is recorded at exactly 0.
            if (leftAt[i] < 0.0 && coins[i]->transform().Position() != lying[i]) {
                leftAt[i] = platform::Time::realTime() - start;
            }
        }
        world.Step();
    }
    EXPECT_DOUBLE_EQ(leftAt[0], 0.0);
    for (std::size_t i = 1; i < coins.size(); ++i) {
        EXPECT_NEAR(leftAt[i], 0.020 * static_cast<double>(i), 1e-6) << "coin " << i;
    }
    world.StepUntilCollected();
    world.Step(400);
    EXPECT_DOUBLE_EQ(world.Gold(), 10.0);
    // The time scale is static and would otherwise carry over into tests that run later in the
    // same process.
    platform::Time::SetTimeScale(1.0f);
}

}  // namespace
}  // namespace coins_test
