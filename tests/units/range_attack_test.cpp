/*
 * Checks the hero's ranged attack from its start to the hit: when a bolt leaves the hand, how it
 * grows there, when it lands, what it may touch, and what happens when something it needs is
 * missing. Each test calls Start and StartRun, places its enemies and begins a fight through
 * FightWith. It then steps frame by frame and tells the bolt's state by its parent, which is the
 * hand before release and the effects holder after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "effects/object_pooler.h"
#include "hero_scene.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/log/log_capture.h"
#include "units/projectile_script.h"
#include "units/props/melee_fighting_props.h"
#include "units/range_unit_fighting.h"
#include "units/zuva_controller.h"

namespace hero_test {
namespace {

using platform::LogLevel;
using platform::Vec3;
using units_test::TestUnit;

// The first child of obj, or nullptr: a bolt in the hand or in the air.
platform::GameObject* FirstChild(platform::GameObject& obj) {
    const auto& children = obj.transform().children();
    return children.empty() ? nullptr : &children.front()->gameObject();
}

class RangeAttack : public HeroScene {
protected:
    // Starts the run with the given attack speed and begins a fight with target.
    void FightWith(TestUnit& target) {
        // Start and StartRun have to come first. The listener keeps only the first attack's time,
        // and as it is added after BeginFight, it relies on that attack starting in a later frame.
        hero().BeginFight(target);
        fighting().beginSingleAttack.Add([this] {
            if (attackStart < 0.0) attackStart = Now();
        });
    }
    // Steps until the first bolt has left the hand; returns the release time.
    double StepToRelease() {
        // 200 frames are 6.25 s. Running out records a failure but does not stop the test, which
        // goes on with -1.
        for (int frame = 0; frame < 200; ++frame) {
            Step();
            if (FirstChild(effectsHolder())) return Now();
        }
        ADD_FAILURE() << "no bolt was released";
        return -1.0;
    }
    platform::GameObject* BoltInFlight() { return FirstChild(effectsHolder()); }

    // Negative means that no attack has started yet.
    double attackStart = -1.0;
};

// --- timing ---

struct TimingCase {
    const char* name;
    float animLength;
    // A fraction of animLength, not seconds.
    float throwDelay;
    float attackSpeed;
    float distance;
    float speed;
    // Equals throwDelay * animLength * m, where m = min(1, 1 / (attackSpeed * animLength)). For
    // the first case that is 0.5 * 1 * 0.5 = 0.25.
    double release;  // seconds after the attack starts
    // Equals distance / speed, so 10 / 20 = 0.5.
    double flight;   // seconds from release to the hit
};
// GoogleTest finds this overload through the argument's namespace and prints the name in its
// messages instead of raw bytes.
void PrintTo(const TimingCase& c, std::ostream* out) { *out << c.name; }

class BoltTiming : public RangeAttack, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(BoltTiming, ReleasesAtTheThrowPointAndArrivesAtTheDeadline) {
    const TimingCase& c = GetParam();
    rangeProps->baseSingleAttackAnimLength = c.animLength;
    rangeProps->projectileThrowDelay = c.throwDelay;
    rangeProps->projectileSpeed = c.speed;
    rows[1] = {UpgradeType::AttackSpeed, c.attackSpeed, 0.0f, 5.0f};
    Start();
    StartRun();
    // Without a body the bolt makes no contact: it lands at its deadline.
    TestUnit& target = MakeEnemy("target", Vec3{0.0f, 0.0f, c.distance}, false);
    FightWith(target);

    const double release = StepToRelease();
    ASSERT_GE(attackStart, 0.0);
    // Exact comparison works because multiples of 1/32 s add up without rounding: 0.25 s is 8
    // frames and 0.5 s is 16.
    EXPECT_DOUBLE_EQ(release - attackStart, c.release);
    const double arrival = release + c.flight;
    // Half a frame is taken off so that the loop ends on the arrival frame whatever the rounding,
    // and each frame before it is checked for untouched hp.
    while (Now() < arrival - kFrame / 2.0) {
        EXPECT_FLOAT_EQ(target.hp, 1000.0f) << "hit early, at " << Now() - release;
        Step();
    }
    EXPECT_FLOAT_EQ(target.hp, 990.0f);
    EXPECT_DOUBLE_EQ(Now() - release, c.flight);
}

// In the third case an attack a second with a 2 s animation gives m = 1/2, so the release is at
// 0.25 * 2 * 1/2 = 0.25 s. The names become part of the test names, so they have to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoltTiming,
    ::testing::Values(
        // Speed 2 plays the 1 s animation twice as fast: m = 1/2.
        TimingCase{"TwiceAsFastHalvesTheThrowDelay", 1.0f, 0.5f, 2.0f, 10.0f, 20.0f, 0.25, 0.5},
        // Speed 0.5 never slows the animation: m = 1.
        TimingCase{"ASlowAttackKeepsTheAuthoredTiming", 1.0f, 0.5f, 0.5f, 10.0f, 20.0f, 0.5, 0.5},
        TimingCase{"ALongAnimationSpedUp", 2.0f, 0.25f, 1.0f, 5.0f, 10.0f, 0.25, 0.5}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// --- growth ---

struct GrowthCase {
    const char* name;
    float shooterScale;
    // Local scale, 0.4 / shooterScale, so the size in the world stays 0.4: 0.2 * 2 and 0.8 * 0.5
    // both give it.
    float boltScale;
};
void PrintTo(const GrowthCase& c, std::ostream* out) { *out << c.name; }

class BoltGrowth : public RangeAttack, public ::testing::WithParamInterface<GrowthCase> {};

TEST_P(BoltGrowth, GrowsInTheHandToPointFourOverTheShootersScale) {
    const GrowthCase& c = GetParam();
    Start();
    StartRun();
    hero().transform().SetLocalScale(Vec3{c.shooterScale});
    TestUnit& target = MakeEnemy("target", Vec3{0.0f, 0.0f, 10.0f}, false);
    FightWith(target);
    Step();  // the attack starts, the bolt appears in the hand
    platform::GameObject* bolt = FirstChild(hand());
    ASSERT_NE(bolt, nullptr);
    EXPECT_NE(bolt->GetComponent<ProjectileScript>(), nullptr);
    EXPECT_EQ(bolt->transform().Position(), hand().transform().Position());
    // Seven frames are 0.21875 s, which falls between the two.
    Step(7);  // past the 0.2 s growth, before the 0.25 s release
    ASSERT_EQ(FirstChild(hand()), bolt);
    EXPECT_EQ(bolt->transform().LocalScale(), Vec3{c.boltScale});
}

INSTANTIATE_TEST_SUITE_P(Cases, BoltGrowth,
                         ::testing::Values(GrowthCase{"UnitScale", 1.0f, 0.4f},
                                           GrowthCase{"DoubleScale", 2.0f, 0.2f},
                                           GrowthCase{"HalfScale", 0.5f, 0.8f}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// --- contact ---

TEST_F(RangeAttack, TheHitEffectShowsInTheContactFrameAndTheDamageOneFrameLater) {
    rows[1] = {UpgradeType::AttackSpeed, 0.5f, 0.0f, 5.0f};  // one bolt in 2 s
    Start();
    StartRun();
    TestUnit& target = MakeEnemy("target", Vec3{0.0f, 0.0f, 10.0f});
    FightWith(target);
    StepToRelease();

    int frame = 0;
    int contactFrame = -1;
    int damageFrame = -1;
    Vec3 effectAt{0.0f};
    while (frame < 40 && damageFrame < 0) {
        Step();
        ++frame;
        // The pool holds four effects, so three free means one is showing. This check comes before
        // the hp check, so a hit in the contact frame would give equal numbers and fail the test.
        if (contactFrame < 0 && FreeCount(ObjectType::BolHitEffect) == 3u) {
            contactFrame = frame;
            effectAt = InUse(ObjectType::BolHitEffect)->transform().Position();
        }
        if (target.hp < 1000.0f) damageFrame = frame;
    }
    ASSERT_GE(contactFrame, 0);
    EXPECT_EQ(damageFrame, contactFrame + 1);
    EXPECT_FLOAT_EQ(target.hp, 990.0f);
    // The near face of the target's bounds, where the level bolt came in.
    EXPECT_NEAR(effectAt.x, 0.0f, 1e-4f);
    EXPECT_NEAR(effectAt.y, kChestHeight, 1e-4f);
    // The target stands at z = 10 and its body reaches 0.5 towards the hero.
    EXPECT_NEAR(effectAt.z, 9.5f, 1e-4f);

    // The effect goes back 0.5 s after contact, the bolt 0.1 s after arrival, shrunk.
    platform::GameObject* bolt = BoltInFlight();
    ASSERT_NE(bolt, nullptr);
    // Four frames are 0.125 s, just past the bolt's 0.1 s. The effect is then five frames old and
    // still out.
    Step(4);
    EXPECT_EQ(bolt->transform().LocalScale(), Vec3{0.0f});
    EXPECT_EQ(FreeCount(ObjectType::ZuvaBolt), 4u);
    EXPECT_EQ(FreeCount(ObjectType::BolHitEffect), 3u);
    // Brings the effect to 17 frames after contact, one past the 16 that make 0.5 s.
    Step(12);
    EXPECT_EQ(FreeCount(ObjectType::BolHitEffect), 4u);
}

TEST_F(RangeAttack, ABoltPassesThroughOtherUnits) {
    rows[1] = {UpgradeType::AttackSpeed, 0.5f, 0.0f, 5.0f};
    Start();
    StartRun();
    TestUnit& target = MakeEnemy("target", Vec3{0.0f, 0.0f, 10.0f});
    TestUnit& bystander = MakeEnemy("bystander", Vec3{0.0f, 0.0f, 5.0f});
    FightWith(target);
    StepToRelease();

    bool passedBystander = false;
    for (int frame = 0; frame < 40 && target.hp == 1000.0f; ++frame) {
        const platform::GameObject* bolt = BoltInFlight();
        // The bystander's far face is at z = 5.5, so beyond it the bolt has gone right through.
        if (bolt && bolt->transform().Position().z > 5.5f) passedBystander = true;
        // No effect until the target is touched, well past the bystander.
        if (!bolt || bolt->transform().Position().z < 9.0f) {
            EXPECT_EQ(FreeCount(ObjectType::BolHitEffect), 4u);
        }
        Step();
    }
    EXPECT_TRUE(passedBystander);
    EXPECT_FLOAT_EQ(bystander.hp, 1000.0f);
    EXPECT_FLOAT_EQ(target.hp, 990.0f);
}

// --- faults ---

TEST_F(RangeAttack, ABoltWhoseTargetIsDestroyedFliesToItsLastChestPointAndLandsOnTime) {
    Start();
    StartRun();
    TestUnit& target = MakeEnemy("target", Vec3{0.0f, 0.0f, 10.0f}, false);
    TestUnit& next = MakeEnemy("next", Vec3{6.0f, 0.0f, 0.0f}, false);
    FightWith(target);
    // A second opponent joins while the first is still being fought, so the fight has someone to
    // go on with.
    hero().BeginFight(next);
    const double release = StepToRelease();
    platform::GameObject* bolt = BoltInFlight();
    ASSERT_NE(bolt, nullptr);
    Step(3);
    // Three frames into a flight of 16. The target reference must not be used from here on.
    fixture.engine->scene().Destroy(target.gameObject());

    // The hero turns to the next enemy; the bolt flies on to where the chest was.
    while (Now() < release + 0.5 - kFrame / 2.0) Step();
    EXPECT_DOUBLE_EQ(Now() - release, 0.5);
    EXPECT_NEAR(glm::length(bolt->transform().Position() - Vec3{0.0f, kChestHeight, 10.0f}), 0.0f,
                1e-4f);
    // Its hit goes to the fight of this moment.
    EXPECT_EQ(fighting().currenAttackingUnit.Get(), &next);
    // The loss of 10 can only come from this bolt: attacks are 0.5 s apart, so the next one is
    // released no earlier than this one lands.
    EXPECT_FLOAT_EQ(next.hp, 990.0f);
    Step(4);
    EXPECT_FALSE(bolt->activeSelf()) << "the bolt went back to its pool";
}

enum class Spoil { NoBoltPool, NoPooler, MeleeProps };

struct SkippedCase {
    const char* name;
    Spoil spoil;
    LogLevel level;
    const char* line;
};
void PrintTo(const SkippedCase& c, std::ostream* out) { *out << c.name; }

class SkippedAttack : public RangeAttack, public ::testing::WithParamInterface<SkippedCase> {};

TEST_P(SkippedAttack, AnAttackWithoutABoltIsSkippedAndTheFightGoesOn) {
    const SkippedCase& c = GetParam();
    // A missing pool has to be chosen at Start, while the other two faults are brought in once the
    // run is going.
    Start(c.spoil != Spoil::NoBoltPool);
    StartRun();
    if (c.spoil == Spoil::NoPooler)
        fixture.engine->scene().Destroy(ObjectPooler::instance->gameObject());
    if (c.spoil == Spoil::MeleeProps)
        heroProps->fightingProps = std::make_shared<MeleeFightingProps>();
    TestUnit& target = MakeEnemy("target", Vec3{0.0f, 0.0f, 5.0f});
    FightWith(target);
    Step(96);  // three seconds: six attacks
    // Attacks do start, and the target has a body within reach, so its full hp shows that no bolt
    // was thrown.
    EXPECT_GT(attackStart, 0.0);
    EXPECT_TRUE(fighting().isFighting);
    EXPECT_FLOAT_EQ(target.hp, 1000.0f);
    EXPECT_EQ(FirstChild(hand()), nullptr);
    EXPECT_TRUE(fixture.log.Contains(c.level, c.line));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkippedAttack,
    ::testing::Values(SkippedCase{"NoBoltPool", Spoil::NoBoltPool, LogLevel::Error,
                                  "There is no pool with [ZuvaBolt] object type"},
                      SkippedCase{"NoPooler", Spoil::NoPooler, LogLevel::Error,
                                  "There is no object pooler for [ZuvaBolt] object type"},
                      SkippedCase{"MeleeProps", Spoil::MeleeProps, LogLevel::Error,
                                  "Unit [Hero] fights at range without range fighting props"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(RangeAttack, AReusedBoltCountsNoContactWithItsOldTargetWhileInTheHand) {
    // At one attack in 2 s the first bolt has landed and gone back to the pool well before the
    // next attack starts.
    rows[1] = {UpgradeType::AttackSpeed, 0.5f, 0.0f, 5.0f};
    Start();
    StartRun();
    TestUnit& target = MakeEnemy("target", Vec3{0.0f, 0.0f, 10.0f});
    FightWith(target);
    StepToRelease();
    platform::GameObject* bolt = BoltInFlight();
    ASSERT_NE(bolt, nullptr);
    while (target.hp == 1000.0f) Step();
    auto* projectile = bolt->GetComponent<ProjectileScript>();
    EXPECT_TRUE(projectile->madeHit);
    EXPECT_EQ(projectile->targetUnit.Get(), &target);

    // The next attack takes a bolt from the pool: hit and target cleared.
    while (FirstChild(hand()) == nullptr) Step();
    // The fields are read while the bolt is still in the hand: with no target set, touching the
    // former one cannot count as a hit.
    auto* next = FirstChild(hand())->GetComponent<ProjectileScript>();
    EXPECT_FALSE(next->madeHit);
    EXPECT_EQ(next->targetUnit.Get(), nullptr);
    EXPECT_FALSE(next->IS_CREO);
}

}  // namespace
}  // namespace hero_test
