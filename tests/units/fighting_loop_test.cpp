/*
 * Checks the fight loop of a unit, from BeginFight to the event that reports its end. A fight
 * makes its first attack on the next frame and repeats at the attack speed, while the unit turns
 * to its target; a landed attack then decides whether the fight goes on. Timing, facing and range
 * are tested with a fighting class that records its attacks, strikes with the melee one. The tests
 * advance the clock in frames of 1/32 s, so expected times are rounded up to whole frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/log/log_capture.h"
#include "platform/random/random.h"
#include "platform/time/time.h"
#include "unit_scene.h"
#include "units/melee_unit_fighting.h"
#include "units/props/melee_fighting_props.h"

namespace units_test {
namespace {

using platform::Vec3;

// Uses the base kind of fighting props, which has no impact point. That suffices for the recording
// class, and one melee test uses it as the wrong kind on purpose.
std::shared_ptr<UnitPropsSO> PropsWithAnim(float animLength) {
    auto props = Props();
    auto fighting = std::make_shared<FightingProps>();
    fighting->baseSingleAttackAnimLength = animLength;
    props->fightingProps = fighting;
    return props;
}

// --- attack timing ---

struct TimingCase {
    const char* name;
    float attackSpeed;
    float animLength;
    float modifier;    // "AttackSpeedModifier"
    float makeAttack;  // MakeAttack's argument
    // Seconds between attacks, 1 / attackSpeed; the test adds one frame to it.
    double period;
};
void PrintTo(const TimingCase& c, std::ostream* out) { *out << c.name; }

class AttackTiming : public UnitScene, public ::testing::WithParamInterface<TimingCase> {};

// The animation is sped up only when it is longer than the period. At 2 attacks per second the
// period is 0.5 s, so a 1.5 s animation plays 1.5 / 0.5 = 3 times as fast and MakeAttack gets the
// inverse, 1/3. At 0.5 attacks per second the period of 2 s is long enough and both values stay 1.
TEST_P(AttackTiming, OneAttackPerPeriodWithTheAnimationSpedUpToFit) {
    const TimingCase& c = GetParam();
    TestUnit& attacker =
        MakeUnit("attacker", UnitType::Monster, Vec3{0.0f}, PropsWithAnim(c.animLength));
    TestUnit& target = MakeUnit("target", UnitType::Zuva, Vec3{0.0f, 0.0f, 2.0f}, Props());
    attacker.attackSpeed = c.attackSpeed;
    auto& fighting = AddFighting<RecordingFighting>(attacker);
    std::vector<std::string> order;
    fighting.beginSingleAttack.Add(
        [&] { order.push_back("begin " + std::to_string(fighting.attacks.size())); });
    Step();
    // Read before BeginFight, so the first attack is due exactly one frame after it.
    const double start = platform::Time::time();
    attacker.BeginFight(target);
    ASSERT_TRUE(fighting.isFighting);
    EXPECT_TRUE(fighting.attacks.empty()) << "the first attack waits for the next frame";

    Step();
    ASSERT_EQ(fighting.attacks.size(), 1u);
    EXPECT_DOUBLE_EQ(fighting.attacks[0].time, start + kFrame);
    EXPECT_FLOAT_EQ(fighting.attacks[0].modifier, c.makeAttack);
    EXPECT_FLOAT_EQ(AnimatorOf(attacker).GetFloat("AttackSpeedModifier"), c.modifier);
    EXPECT_EQ(order, (std::vector<std::string>{"begin 0"})) << "raised before MakeAttack";

    // Strictly later: an attack due exactly on a frame waits for the next one.
    const int framesToNext = static_cast<int>(std::lround(c.period / kFrame)) + 1;
    // For a period of 0.5 s framesToNext is 16 + 1 = 17: after 16 steps there is still one attack,
    // and the 17th step brings the second.
    Step(framesToNext - 1);
    EXPECT_EQ(fighting.attacks.size(), 1u);
    Step();
    ASSERT_EQ(fighting.attacks.size(), 2u);
    EXPECT_DOUBLE_EQ(fighting.attacks[1].time - fighting.attacks[0].time, c.period + kFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AttackTiming,
    ::testing::Values(TimingCase{"TwicePerSecond", 2.0f, 1.5f, 3.0f, 1.0f / 3.0f, 0.5},
                      TimingCase{"SlowerThanTheAnimation", 0.5f, 1.5f, 1.0f, 1.0f, 2.0},
                      TimingCase{"ExactFit", 1.0f, 1.0f, 1.0f, 1.0f, 1.0}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(UnitScene, ADeadAttackerNeitherAttacksNorTurns) {
    TestUnit& attacker = MakeUnit("attacker", UnitType::Monster, Vec3{0.0f}, PropsWithAnim(1.0f));
    TestUnit& target = MakeUnit("target", UnitType::Zuva, Vec3{3.0f, 0.0f, 0.0f}, Props());
    // High enough to turn the unit visibly within a few frames if it were still turning.
    balance().unitLookAtSmoothness = 10.0f;
    auto& fighting = AddFighting<RecordingFighting>(attacker);
    Step();
    attacker.BeginFight(target);
    // Dies after the fight has begun, so the loop itself must notice it and not just BeginFight.
    attacker.ChangeAliveness(false);
    Step(10);
    EXPECT_TRUE(fighting.attacks.empty());
    EXPECT_EQ(attacker.transform().Rotation(), platform::kIdentityRotation);
}

TEST_F(UnitScene, ADestroyedTargetEndsTheFight) {
    TestUnit& attacker = MakeUnit("attacker", UnitType::Monster, Vec3{0.0f}, PropsWithAnim(1.0f));
    TestUnit& target = MakeUnit("target", UnitType::Zuva, Vec3{3.0f, 0.0f, 0.0f}, Props());
    auto& fighting = AddFighting<RecordingFighting>(attacker);
    int stopped = 0;
    fighting.stoppedAttacking.Add([&] { ++stopped; });
    Step();
    attacker.BeginFight(target);
    // Destroyed before the first attack was due, so no attack may be recorded at all.
    scene().Destroy(target.gameObject());
    Step(3);
    EXPECT_FALSE(fighting.isFighting);
    EXPECT_EQ(stopped, 1);
    EXPECT_TRUE(fighting.attacks.empty());
}

TEST_F(UnitScene, ANonPositiveAttackSpeedMakesNoAttacksAndWarnsOnce) {
    platform::LogCapture log;
    TestUnit& attacker = MakeUnit("attacker", UnitType::Monster, Vec3{0.0f}, PropsWithAnim(1.0f));
    TestUnit& target = MakeUnit("target", UnitType::Zuva, Vec3{3.0f, 0.0f, 0.0f}, Props());
    attacker.attackSpeed = -1.0f;  // what a missing upgrade reads as
    auto& fighting = AddFighting<RecordingFighting>(attacker);
    Step();
    attacker.BeginFight(target);
    Step(5);
    EXPECT_TRUE(fighting.attacks.empty());
    // Five frames pass, yet the warning must not repeat on each of them.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                             "Unit [attacker] has attack speed -1; it does not attack"));
}

// --- facing ---

TEST_F(UnitScene, LookAtTargetTurnsOnTheGroundPlaneBySmoothnessTimesFrameTime) {
    balance().unitLookAtSmoothness = 4.0f;  // 4 × 1/32 = an eighth of the way per frame
    TestUnit& attacker = MakeUnit("attacker", UnitType::Monster, Vec3{0.0f}, PropsWithAnim(1.0f));
    // The unit faces +Z and the target lies towards +X, so the full turn is 90 degrees; the height
    // of 6 must play no part.
    TestUnit& target = MakeUnit("target", UnitType::Zuva, Vec3{10.0f, 6.0f, 0.0f}, Props());
    AddFighting<RecordingFighting>(attacker);
    Step();
    attacker.BeginFight(target);
    Step();
    const Vec3 forward = attacker.transform().Forward();
    EXPECT_NEAR(forward.y, 0.0f, 1e-6f) << "the target's height does not tilt the unit";
    // One frame covers an eighth of the turn: 90 / 8 = 11.25 degrees.
    EXPECT_NEAR(platform::ToEulerDegrees(attacker.transform().Rotation()).y, 90.0f / 8.0f, 1e-3f);

    // Each frame leaves 7/8 of the remaining angle, so the turn slows down as it nears the target;
    // after 200 frames practically nothing is left.
    Step(200);
    EXPECT_NEAR(attacker.transform().Forward().x, 1.0f, 1e-4f);
    EXPECT_NEAR(attacker.transform().Forward().y, 0.0f, 1e-6f);
}

// --- melee strike ---

std::shared_ptr<UnitPropsSO> MeleeProps(float animLength, float impact) {
    auto props = Props();
    auto fighting = std::make_shared<MeleeFightingProps>();
    fighting->baseSingleAttackAnimLength = animLength;
    fighting->impactPointInAnimation = impact;
    props->fightingProps = fighting;
    return props;
}

// A melee attacker and a target one unit in front of it, with listeners that log when attacks
// start, when and how hard strikes land, and how often the fight stops. Build must run before the
// scene is stepped or a fight begins, so that the logs cover the fight from its start.
class MeleeScene : public UnitScene {
protected:
    void Build(std::shared_ptr<UnitPropsSO> props, float attackSpeed = 1.0f) {
        attacker = &MakeUnit("monster", UnitType::Monster, Vec3{0.0f}, std::move(props));
        attacker->damage = 10.0f;
        attacker->attackSpeed = attackSpeed;
        // A million hit points let the target outlast the strikes; a test that needs it to die
        // lowers them after Build.
        target = &MakeUnit("hero", UnitType::Zuva, Vec3{0.0f, 0.0f, 1.0f}, Props(), 1.0e6f);
        fighting = &AddFighting<MeleeUnitFighting>(*attacker);
        fighting->beginSingleAttack.Add([this] { attackStarts.push_back(platform::Time::time()); });
        fighting->stoppedAttacking.Add([this] { ++stopped; });
        // Both lists grow together, so hits[i] and hitTimes[i] describe the same strike.
        target->damageTaken.Add([this](float amount) {
            hits.push_back(amount);
            hitTimes.push_back(platform::Time::time());
        });
    }

    // Steps until the condition holds (at most 100 frames).
    template <class Condition>
    void StepUntil(Condition condition) {
        // The condition is tested before each step, so the scene stops in the very frame that
        // fulfils it, and does not move if it holds already.
        for (int i = 0; i < 100 && !condition(); ++i) Step();
        ASSERT_TRUE(condition());
    }

    TestUnit* attacker = nullptr;
    TestUnit* target = nullptr;
    MeleeUnitFighting* fighting = nullptr;
    std::vector<double> attackStarts;
    std::vector<double> hitTimes;
    std::vector<float> hits;
    int stopped = 0;
};

struct ImpactCase {
    const char* name;
    float attackSpeed;
    float animLength;
    float impact;
    // Seconds from the start of an attack to its strike at real playing speed: an impact at 0.4 in
    // an animation played twice as fast lands after 0.4 / 2 = 0.2.
    double delay;
};
void PrintTo(const ImpactCase& c, std::ostream* out) { *out << c.name; }

class MeleeImpact : public MeleeScene, public ::testing::WithParamInterface<ImpactCase> {};

TEST_P(MeleeImpact, StrikeLandsAtTheImpactPointOfTheSpedUpAnimation) {
    const ImpactCase& c = GetParam();
    Build(MeleeProps(c.animLength, c.impact), c.attackSpeed);
    Step();
    attacker->BeginFight(*target);
    // Five seconds leave room for two strikes even in the slowest case, which attacks about every
    // 2 s.
    Step(32 * 5);
    ASSERT_GE(attackStarts.size(), 2u);
    ASSERT_GE(hitTimes.size(), 2u);
    // The strike lands in the first frame at or after the delay.
    for (std::size_t i = 0; i < 2; ++i) {
        const double gap = hitTimes[i] - attackStarts[i];
        // A delay of 0.4 s is 12.8 frames, so the strike lands on the 13th, after 0.40625 s. The
        // small margin absorbs float rounding.
        EXPECT_GE(gap, c.delay - 1e-6) << "strike " << i;
        EXPECT_LT(gap, c.delay + kFrame) << "strike " << i;
    }
    EXPECT_EQ(hits[0], 10.0f);
    EXPECT_TRUE(fighting->isFighting);
}

INSTANTIATE_TEST_SUITE_P(Cases, MeleeImpact,
                         ::testing::Values(ImpactCase{"NormalSpeed", 1.0f, 1.0f, 0.4f, 0.4},
                                           ImpactCase{"TwiceAsFast", 2.0f, 1.0f, 0.4f, 0.2},
                                           ImpactCase{"SlowAttacksKeepTheAnimationSpeed", 0.5f,
                                                      1.0f, 0.4f, 0.4}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The first draw of Random::Range(0, 100) after seeding.
int FirstDraw(std::uint64_t seed) {
    // Reseeds the shared generator as a side effect, so a caller must seed again before it relies
    // on later draws.
    platform::Random::Seed(seed);
    return platform::Random::Range(0, 100);
}

TEST_F(MeleeScene, NinetyNineStrikesInAHundredAreCritical) {
    auto props = MeleeProps(1.0f, 0.4f);
    props->hasCriticalAttack = true;
    props->criticalAttackModifier = 2.5f;
    Build(props);
    // One seed whose draw is 0 (the one normal strike in a hundred) and
    // one whose draw is 1, the smallest critical one.
    std::uint64_t normalSeed = 0;
    std::uint64_t criticalSeed = 0;
    bool foundNormal = false;
    bool foundCritical = false;
    // Searches for seeds by their result, so the test does not depend on what a particular seed
    // yields. Each wanted value turns up about once in a hundred seeds, far below the limit.
    for (std::uint64_t seed = 1; seed < 100000 && !(foundNormal && foundCritical); ++seed) {
        const int r = FirstDraw(seed);
        if (r == 0 && !foundNormal) {
            normalSeed = seed;
            foundNormal = true;
        }
        if (r == 1 && !foundCritical) {
            criticalSeed = seed;
            foundCritical = true;
        }
    }
    ASSERT_TRUE(foundNormal && foundCritical);

    Step();
    attacker->BeginFight(*target);
    StepUntil([this] { return attackStarts.size() == 1; });
    // Seeded after the attack has started and before it lands, because the strike makes the draw;
    // the next number taken is then the known one.
    platform::Random::Seed(normalSeed);
    StepUntil([this] { return hits.size() == 1; });
    EXPECT_EQ(hits[0], 10.0f);

    StepUntil([this] { return attackStarts.size() == 2; });
    platform::Random::Seed(criticalSeed);
    StepUntil([this] { return hits.size() == 2; });
    // 10 damage times the modifier 2.5.
    EXPECT_EQ(hits[1], 25.0f);
}

TEST_F(MeleeScene, WithoutCriticalAttacksEveryStrikeDealsTheDamageAndDrawsNothing) {
    Build(MeleeProps(1.0f, 0.4f));
    Step();
    attacker->BeginFight(*target);
    // If a strike drew a number, the draw after the fight would be the second one of seed 7 and
    // not the first.
    platform::Random::Seed(7);
    // An attack starts every 33 frames and lands 13 frames later, so 160 frames hold more than the
    // four strikes required.
    Step(32 * 5);
    ASSERT_GE(hits.size(), 4u);
    for (float hit : hits) EXPECT_EQ(hit, 10.0f);
    // Must be drawn before FirstDraw is called, which seeds the generator anew.
    const int next = platform::Random::Range(0, 100);
    EXPECT_EQ(next, FirstDraw(7)) << "no random number was used";
}

TEST_F(MeleeScene, AnAttackerThatDiesDuringTheDelayDealsNothingAndEndsTheFight) {
    Build(MeleeProps(1.0f, 0.4f));
    Step();
    attacker->BeginFight(*target);
    Step(2);
    ASSERT_EQ(attackStarts.size(), 1u);
    // The attack began on the first step and would land 13 frames later, so after two steps the
    // strike is still pending.
    attacker->ChangeAliveness(false);
    // Runs past the moment when the strike would have landed, which is also enough for the fight
    // to end.
    Step(20);
    EXPECT_TRUE(hits.empty());
    EXPECT_FALSE(fighting->isFighting);
    EXPECT_EQ(stopped, 1);
}

TEST_F(MeleeScene, KillingTheTargetEndsTheFight) {
    Build(MeleeProps(1.0f, 0.4f));
    // Exactly the damage of one strike, so the first one kills.
    target->hp = 10.0f;
    Step();
    attacker->BeginFight(*target);
    Step(20);
    EXPECT_FALSE(target->IsAlive());
    EXPECT_FALSE(fighting->isFighting);
    // One stop only, although the target is dead and the landed attack has also been judged.
    EXPECT_EQ(stopped, 1);
}

TEST_F(MeleeScene, ASingleAttackUnitEndsTheFightAfterEveryLandedAttack) {
    auto props = MeleeProps(1.0f, 0.4f);
    props->singleAttackType = true;
    Build(props);
    // A monster walks back and begins again after each fight; here it begins at once.
    fighting->stoppedAttacking.Add([this] { attacker->BeginFight(*target); });
    Step();
    attacker->BeginFight(*target);
    StepUntil([this] { return hits.size() == 1; });
    EXPECT_EQ(stopped, 1);
    // The new fight has already begun here, but its first attack waits for the next frame, so the
    // count is still 1.
    EXPECT_EQ(attackStarts.size(), 1u);
    StepUntil([this] { return hits.size() == 2; });
    EXPECT_EQ(stopped, 2);
    EXPECT_EQ(attackStarts.size(), 2u);
}

TEST_F(MeleeScene, MeleePropsOfTheWrongKindStrikeAtOnceWithOneError) {
    platform::LogCapture log;
    // Base fighting props lack the impact point, so there is no delay to compute.
    Build(PropsWithAnim(1.0f));
    Step();
    attacker->BeginFight(*target);
    Step(40);
    // The second attack starts on frame 34 and lands on 35, within the 40 steps; two strikes with
    // a single log line show that the error is not repeated.
    ASSERT_GE(hits.size(), 2u);
    EXPECT_DOUBLE_EQ(hitTimes[0] - attackStarts[0], kFrame) << "the strike waits one frame";
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                             "Unit [monster] fights in melee without melee fighting props"));
}

// --- whether the fight goes on ---

struct RangeCase {
    const char* name;
    float targetZ;  // the fight began at 2
    bool goesOn;
};
void PrintTo(const RangeCase& c, std::ostream* out) { *out << c.name; }

class StopAttackingRange : public UnitScene, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(StopAttackingRange, ATargetMayBackOffUpToTheRange) {
    const RangeCase& c = GetParam();
    auto props = PropsWithAnim(1.0f);
    // Added to the distance at which the fight began: 2 + 1 = 3 is the farthest the target may be,
    // and 3 itself still counts as in range.
    props->stopAttackingRange = 1.0f;
    TestUnit& attacker = MakeUnit("monster", UnitType::Monster, Vec3{0.0f}, props);
    TestUnit& target = MakeUnit("hero", UnitType::Zuva, Vec3{0.0f, 0.0f, 2.0f}, Props());
    auto& fighting = AddFighting<RecordingFighting>(attacker);
    int stopped = 0;
    fighting.stoppedAttacking.Add([&] { ++stopped; });
    Step();
    attacker.BeginFight(target);
    // Moved after BeginFight, since that call fixes the distance the limit is measured from.
    target.transform().SetPosition(Vec3{0.0f, 0.0f, c.targetZ});
    Step();
    EXPECT_TRUE(fighting.isFighting) << "backing off ends a fight only at a landed attack";
    // Called by hand in place of a landed attack, the point at which the distance is judged.
    fighting.DealDamage();
    EXPECT_EQ(fighting.isFighting, c.goesOn);
    EXPECT_EQ(stopped, c.goesOn ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, StopAttackingRange,
                         ::testing::Values(RangeCase{"Closer", 1.0f, true},
                                           RangeCase{"ExactlyAtTheLimit", 3.0f, true},
                                           RangeCase{"PastTheLimit", 3.5f, false}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace units_test
