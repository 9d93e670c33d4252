/*
 * Follows a monster from set-up through walking, fighting and staggering to its death and reward.
 * Tests change the level's numbers or the props first, since a monster reads them when MakeMonster
 * sets it up, and then advance the scene in whole frames. What it did is read from its position,
 * its flags and the animator triggers it fired. Fired triggers stay recorded until ClearFired, so
 * tests clear them just before the action they check. The reward is paid some frames after the
 * death, not at the hit.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/case_name.h"
#include "monster_test_scene.h"
#include "platform/physics/crowd_range.h"

namespace monster_test {
namespace {

float GroundDistance(Vec3 a, Vec3 b) { return platform::GroundDistance(a, b); }

// --- set-up ---

struct SetupCase {
    // The expected results are products: a level health of 10 with a modifier of 1.5 gives 15, and
    // a level damage of 2 with a modifier of 0.5 gives 1.
    float hpModifier;
    float damageModifier;
    float levelHp;
    float levelDamage;
    bool canHideHp;
    float hp;
    float damage;
};

void PrintTo(const SetupCase& c, std::ostream* os) {
    *os << "hp " << c.hpModifier << "x" << c.levelHp << " damage " << c.damageModifier << "x"
        << c.levelDamage << (c.canHideHp ? " can hide" : "");
}

class MonsterSetup : public MonsterScene, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(MonsterSetup, TakesTheLevelBasesTimesItsModifiers) {
    const SetupCase c = GetParam();
    // The level's bases have to be in place before MakeMonster, because set-up multiplies them
    // once and stores the results.
    levels().currLevelEnemiesHp = c.levelHp;
    levels().currLevelEnemiesDamage = c.levelDamage;
    auto props = MonsterProps();
    props->levelHpModifier = c.hpModifier;
    props->levelDamageModifier = c.damageModifier;
    props->canHideHp = c.canHideHp;
    props->attackRange = 2.25f;
    props->movingSpeed = 3.0f;
    MonsterController& monster = MakeMonster(Vec3{20.0f, 0.0f, 0.0f}, props);

    EXPECT_FLOAT_EQ(monster.hp, c.hp);
    EXPECT_FLOAT_EQ(monster.initialHp, c.hp);
    EXPECT_FLOAT_EQ(monster.damage, c.damage);
    EXPECT_TRUE(monster.IsAlive());
    EXPECT_TRUE(monster.canBeginFight);
    // The attack range from the props becomes the radius in which the monster notices bodies, so
    // 2.25 comes through unchanged.
    EXPECT_FLOAT_EQ(monster.unitAttackingTrigger->crowdRange->radius(), 2.25f);
    // The animation rate follows the walking speed, 0.5 × 3 = 1.5, so the steps keep pace with the
    // ground.
    EXPECT_FLOAT_EQ(AnimatorOf(monster).GetFloat("MovingModifier"), 0.5f * 3.0f);
    EXPECT_FLOAT_EQ(monster.unitUIController->hpBar->currValue(), 1.0f);
    EXPECT_EQ(monster.unitUIController->uiObj->activeSelf(), !c.canHideHp);
    // No frame has run yet, so the walk is started by the set-up itself.
    EXPECT_TRUE(Fired(monster, "Run"));
}

INSTANTIATE_TEST_SUITE_P(Cases, MonsterSetup,
                         ::testing::Values(SetupCase{1.5f, 0.5f, 10.0f, 2.0f, false, 15.0f, 1.0f},
                                           SetupCase{3.0f, 2.0f, 4.0f, 1.5f, true, 12.0f, 3.0f},
                                           SetupCase{1.0f, 1.0f, 7.0f, 0.25f, false, 7.0f, 0.25f}),
                         PrintedName{});

TEST_F(MonsterScene, AHiddenDisplayShowsFromTheFirstSurvivedHit) {
    auto props = MonsterProps();
    props->canHideHp = true;
    MonsterController& monster = MakeMonster(Vec3{20.0f, 0.0f, 0.0f}, props);
    Step();
    ASSERT_FALSE(monster.unitUIController->uiObj->activeSelf());
    monster.TakeDamage(4.0f);
    EXPECT_TRUE(monster.unitUIController->uiObj->activeSelf());
    // The monster has 10 health, and 4 damage leaves 6 of 10. The bar's value changes with the
    // hit, without waiting for a frame.
    EXPECT_FLOAT_EQ(monster.unitUIController->hpBar->currValue(), 0.6f);
}

TEST_F(MonsterScene, EveryLivingMonsterIdlesWhenTheHeroDies) {
    MonsterController& living = MakeMonster(Vec3{20.0f, 0.0f, 0.0f});
    MonsterController& killed = MakeMonster(Vec3{-20.0f, 0.0f, 0.0f});
    killed.TakeDamage(100.0f);
    Step();
    // Cleared after the kill and its frame, so only what the hero's death sets off is counted
    // below.
    ClearFired(living);
    ClearFired(killed);

    KillHero();
    EXPECT_TRUE(Fired(living, "Idle"));
    EXPECT_FALSE(Fired(killed, "Idle")) << "a dead monster stopped listening at its death";
}

TEST_F(MonsterScene, AMonsterDestroyedAliveIsNotCalledByTheHeroDeath) {
    MonsterController& monster = MakeMonster(Vec3{20.0f, 0.0f, 0.0f});
    // The frame after this lets the removal finish before the hero dies.
    scene().Destroy(monster.gameObject());
    Step();
    KillHero();  // would touch the released monster if it still listened
    Step();
    // There is no value to compare. Getting here without a crash is the result.
    SUCCEED();
}

// --- walking to the hero ---

TEST_F(MonsterScene, WalksAtFullSpeedToThePointUnderTheHero) {
    // At a height of 3 the hero is never closer than 3 in a straight line, so a walk measured that
    // way would not end at a threshold of 0.5.
    hero().transform().SetPosition(Vec3{0.0f, 3.0f, 0.0f});
    MonsterController& monster = MakeMonster(Vec3{8.0f, 0.0f, 0.0f});
    // Faces him at once, on the ground plane.
    const Vec3 forward = monster.transform().Forward();
    EXPECT_NEAR(forward.x, -1.0f, 1e-5f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);

    Step();
    EXPECT_NEAR(monster.transform().Position().x, 8.0f - 2.0f * static_cast<float>(kFrame), 1e-4f)
        << "the first step is already at movingSpeed";
    // The way to the stopping point is 7.5 units, 3.75 s at 2 units a second, so six seconds are
    // plenty.
    Step(32 * 6);
    const Vec3 stop = monster.transform().Position();
    // Stops within movementStopThreshold of the ground point (with the
    // hero's height in the way it could never get that close).
    EXPECT_LE(glm::length(stop - Vec3{0.0f}), 0.5f + 1e-4f);
    // Still on the side it came from, so it stopped short of the hero's point and did not step
    // past it.
    EXPECT_GT(stop.x, 0.0f);
    EXPECT_FLOAT_EQ(stop.y, 0.0f);
    EXPECT_TRUE(monster.unitMovingController->isFullyStopped);
}

// A second walk request while one runs (two staggers close together) must
// not leave two walks stepping the monster at double speed.
TEST_F(MonsterScene, OneWalkAtATime) {
    MonsterController& monster = MakeMonster(Vec3{20.0f, 0.0f, 0.0f});
    Step();
    // The set-up has already started a walk, so these two calls make three requests in all.
    monster.GoToZuva(true);
    monster.GoToZuva(true);
    EXPECT_EQ(monster.unitMovingController->routineCount(), 1u);
    const float before = monster.transform().Position().x;
    Step();
    // One walk covers 2/32 = 0.0625 in a frame, and two together would cover 0.125.
    EXPECT_NEAR(before - monster.transform().Position().x, 2.0f * static_cast<float>(kFrame),
                1e-4f);
}

// The hero dies before the monster is made, so this checks the set-up's own choice between walking
// and idling, not the reaction to his death.
TEST_F(MonsterScene, AHeroWhoIsDeadAlreadyIsNotWalkedTo) {
    KillHero();
    MonsterController& monster = MakeMonster(Vec3{8.0f, 0.0f, 0.0f});
    EXPECT_TRUE(Fired(monster, "Idle"));
    EXPECT_FALSE(Fired(monster, "Run"));
    Step(10);
    EXPECT_FLOAT_EQ(monster.transform().Position().x, 8.0f);
}

TEST_F(MonsterScene, ADeadMonsterDoesNotGoBackToTheHero) {
    MonsterController& monster = MakeMonster(Vec3{8.0f, 0.0f, 0.0f});
    monster.TakeDamage(100.0f);
    ClearFired(monster);
    // Put to false by hand so that a restarted walk would show, since a monster that goes back to
    // walking has this flag true again.
    monster.canBeginFight = false;
    monster.GoToZuva(true);
    EXPECT_FALSE(monster.canBeginFight);
    EXPECT_FALSE(Fired(monster, "Run"));
    const float x = monster.transform().Position().x;
    Step(5);
    EXPECT_FLOAT_EQ(monster.transform().Position().x, x);
}

// --- starting a fight ---

enum class FightBlock { None, HeroDead, CannotBegin, MonsterDead, AlreadyFighting };

void PrintTo(FightBlock block, std::ostream* os) {
    // Indexed by the enumerator's value, so the names must stay in the order of FightBlock.
    constexpr const char* kNames[] = {"None", "HeroDead", "CannotBegin", "MonsterDead",
                                      "AlreadyFighting"};
    *os << kNames[static_cast<int>(block)];
}

class MonsterBeginFight : public MonsterScene, public ::testing::WithParamInterface<FightBlock> {};

// The cases other than None break one condition and expect the request to leave the monster as it
// was: no target, no idle animation, still free to move.
TEST_P(MonsterBeginFight, StartsOnlyWhenAllowed) {
    const FightBlock block = GetParam();
    MonsterController& monster = MakeMonster(Vec3{20.0f, 0.0f, 0.0f});
    Step();
    UnitFightingController& fighting = *monster.unitFightingController;
    if (block == FightBlock::HeroDead) KillHero();
    if (block == FightBlock::CannotBegin) monster.canBeginFight = false;
    // Sets only the flag. A killing hit would also stop the walk, and the check that canMove is
    // still true would fail.
    if (block == FightBlock::MonsterDead) monster.isAlive = false;
    // Marks the monster as fighting without giving it a target, so the check below can tell
    // whether BeginFight stored the hero.
    if (block == FightBlock::AlreadyFighting) fighting.isFighting = true;
    // Has to follow KillHero, because the hero's death makes a living monster fire Idle, which
    // would be taken for the start of a fight.
    ClearFired(monster);

    monster.BeginFight(hero());
    if (block != FightBlock::None) {
        EXPECT_NE(fighting.currenAttackingUnit, static_cast<AbstractUnit*>(&hero()));
        EXPECT_FALSE(Fired(monster, "Idle"));
        EXPECT_TRUE(monster.unitMovingController->canMove);
        return;
    }
    EXPECT_TRUE(fighting.isFighting);
    EXPECT_EQ(fighting.currenAttackingUnit, static_cast<AbstractUnit*>(&hero()));
    EXPECT_FALSE(monster.canBeginFight);
    EXPECT_FALSE(monster.unitMovingController->canMove);
    EXPECT_TRUE(Fired(monster, "Idle"));
    // A second request while it fights changes nothing.
    monster.BeginFight(hero());
    EXPECT_FALSE(monster.canBeginFight);
}

INSTANTIATE_TEST_SUITE_P(Cases, MonsterBeginFight,
                         ::testing::Values(FightBlock::None, FightBlock::HeroDead,
                                           FightBlock::CannotBegin, FightBlock::MonsterDead,
                                           FightBlock::AlreadyFighting),
                         PrintedName{});

TEST_F(MonsterScene, FightsTheHeroInRangeAndWalksOnWhenHeBacksOff) {
    MonsterController& monster = MakeMonster(Vec3{4.0f, 0.0f, 0.0f});
    UnitFightingController& fighting = *monster.unitFightingController;
    // The monster has to walk into range by itself. The limit of 200 frames is 6.25 s.
    ASSERT_TRUE(StepUntil([&] { return fighting.isFighting; }, 200))
        << "the hero's body entered the range";
    EXPECT_FALSE(monster.unitMovingController->canMove);
    EXPECT_TRUE(Fired(monster, "Idle"));
    ClearFired(monster);

    // One strike a second, of exactly its damage, each starting the attack animation.
    ASSERT_TRUE(StepUntil([&] { return hero().hp < 1.0e6f; }, 64));
    EXPECT_FLOAT_EQ(hero().hp, 1.0e6f - kLevelDamage);
    EXPECT_TRUE(Fired(monster, "Attack"));
    EXPECT_TRUE(fighting.isFighting);

    // Farther than stopAttackingRange: the next strike ends the fight.
    const Vec3 away{-3.0f, 0.0f, 0.0f};
    hero().transform().SetPosition(away);
    // Distance is looked at when a strike is due, not when the hero moves, so the fight goes on
    // for up to a second. The 64 frames give it two.
    ASSERT_TRUE(StepUntil([&] { return !fighting.isFighting; }, 64));
    EXPECT_TRUE(monster.canBeginFight);
    EXPECT_TRUE(monster.unitMovingController->canMove);
    EXPECT_TRUE(Fired(monster, "Run"));
    // Measured to the hero's new place, so a walk towards his old one would not pass for pursuit.
    const float before = GroundDistance(monster.transform().Position(), away);
    Step(4);
    EXPECT_LT(GroundDistance(monster.transform().Position(), away), before);
}

// --- staggers ---

// A monster walking along -x, far from the hero, with a stagger of the given length.
class Stagger : public MonsterScene {
protected:
    // The stagger length goes into the props before the monster is made, but the health is raised
    // after, since set-up would overwrite it. With 1000 health the monster outlives the small
    // hits, and three frames get it walking.
    MonsterController& Walker(float staggerLength) {
        auto props = MonsterProps();
        props->damageTakenAnimLength = staggerLength;
        MonsterController& monster = MakeMonster(Vec3{40.0f, 0.0f, 0.0f}, props);
        monster.hp = monster.initialHp = 1000.0f;
        Step(3);
        return monster;
    }
    static float X(MonsterController& monster) { return monster.transform().Position().x; }
};

TEST_F(Stagger, AHitStopsTheWalkForTheStaggerThenItStartsFromStandstill) {
    MonsterController& monster = Walker(0.5f);
    ClearFired(monster);
    monster.TakeDamage(1.0f);
    EXPECT_TRUE(Fired(monster, "Hit"));
    EXPECT_FALSE(monster.unitMovingController->canMove);

    const float stoppedAt = X(monster);
    // Half a second is 16 frames of 1/32 s. The monster is checked after 15 of them and walks
    // again in the next.
    const int stagger = FramesFor(0.5);
    Step(stagger - 1);
    EXPECT_FLOAT_EQ(X(monster), stoppedAt) << "standing for the whole stagger";
    EXPECT_FALSE(Fired(monster, "Run"));

    // Walks again from standstill: 4 units/s² over 1/32 s frames.
    const float step = 4.0f * static_cast<float>(kFrame * kFrame);
    Step();
    EXPECT_TRUE(Fired(monster, "Run"));
    EXPECT_NEAR(stoppedAt - X(monster), step, 1e-5f);
    Step();
    // The speed is 0.125 in the first frame and 0.25 in the second, which moves the monster 1/256
    // and then 2/256, so three first steps in all.
    EXPECT_NEAR(stoppedAt - X(monster), 3.0f * step, 1e-5f);
    EXPECT_TRUE(monster.canBeginFight);
}

// A length of 0 means no stagger at all, not a very short one. A hit that merely restarted the
// walk from standstill would also fail here, as the next frame would cover 1/256 instead of 1/16.
TEST_F(Stagger, WithoutAStaggerLengthAHitNeverStopsTheWalk) {
    MonsterController& monster = Walker(0.0f);
    ClearFired(monster);
    const float fullStep = 2.0f * static_cast<float>(kFrame);
    for (int frame = 0; frame < 24; ++frame) {
        // Hits land on frames 0, 3, 6 and so on up to 21, so the two frames after a hit are
        // checked as well as the one it lands on.
        if (frame % 3 == 0) {
            const std::size_t shown = Texts().size();
            monster.TakeDamage(1.0f);
            ASSERT_EQ(Texts().size(), shown + 1) << "every hit still shows its number";
        }
        const float before = X(monster);
        Step();
        ASSERT_NEAR(before - X(monster), fullStep, 1e-5f) << "frame " << frame;
    }
    EXPECT_FALSE(Fired(monster, "Hit"));
}

TEST_F(Stagger, EveryHitShowsItsNumberInFrontOfTheMonster) {
    MonsterController& monster = Walker(0.5f);
    // Taken before the hit, from where the monster stands and faces. The number appears 0.4 ahead
    // of it.
    const Vec3 expected = monster.transform().Position() + monster.transform().Forward() * 0.4f;
    monster.TakeDamage(7.0f);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "7");
    EXPECT_FALSE(texts[0].expIcon);
    EXPECT_NEAR(glm::length(texts[0].position - expected), 0.0f, 1e-4f);
}

TEST_F(Stagger, TheKillingHitShowsItsNumberButNoStagger) {
    MonsterController& monster = Walker(0.5f);
    // Equal to the damage below, so health comes to exactly 0, which counts as dead.
    monster.hp = 10.0f;
    ClearFired(monster);
    monster.TakeDamage(10.0f);
    EXPECT_FALSE(monster.IsAlive());
    EXPECT_TRUE(Fired(monster, "Die"));
    EXPECT_FALSE(Fired(monster, "Hit"));
    EXPECT_FALSE(monster.unitUIController->uiObj->activeSelf());
    EXPECT_FALSE(monster.unitMovingController->canMove);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0].text, "10");

    monster.TakeDamage(5.0f);
    EXPECT_EQ(Texts().size(), 1u) << "a hit on a dead monster shows nothing";
    // Runs past the end of a stagger, so one started by the killing hit would have had time to set
    // the dead monster walking.
    Step(FramesFor(0.5) + 2);
    EXPECT_FALSE(Fired(monster, "Run")) << "no stagger ends in a walk";
}

// --- death and reward ---

TEST_F(MonsterScene, DeathTimelineCoinSinkExperienceAndRemoval) {
    MonsterController& monster = MakeMonster(Vec3{20.0f, 0.0f, 0.0f});
    Step(2);
    // The reference turns empty when the object is destroyed, so the test can ask about it later
    // without touching the monster itself.
    const platform::Ref<platform::GameObject> object(&monster.gameObject());
    monster.TakeDamage(100.0f);
    const Vec3 deathPos = monster.transform().Position();

    // The delay of 0.65 s is 20.8 frames, so the coin cannot appear before the 21st frame. The
    // checks on both sides of this count pin it to one frame.
    const int drop = FramesFor(MonsterController::kDieDelaySeconds);
    Step(drop - 1);
    EXPECT_TRUE(Coins().empty());
    EXPECT_FLOAT_EQ(monster.transform().Position().y, 0.0f);
    Step();
    ASSERT_EQ(Coins().size(), 1u) << "the coin drop starts 0.65 s after the death";
    EXPECT_NEAR(GroundDistance(Coins()[0]->transform().Position(), deathPos), 0.0f, 0.05f);
    // In the coin's frame the monster is still listed and nothing has been paid. Both change in
    // the next frame.
    EXPECT_EQ(spawner().monsters.size(), 1u);
    EXPECT_EQ(Exp(), 0.0);

    // One frame later: paid and out of the spawner's list.
    Step();
    EXPECT_DOUBLE_EQ(Exp(), kExperiencePerEnemy);
    EXPECT_TRUE(spawner().monsters.empty());
    const auto texts = Texts();
    const bool expShown = std::any_of(
        texts.begin(), texts.end(), [](const ShownText& t) { return t.expIcon && t.text == "3"; });
    EXPECT_TRUE(expShown);

    // Sunk by 2 one second after the sinking started, and not before.
    Step(16 - 1);
    // Sixteen frames after the coin the sinking is under way but only half its second has passed.
    EXPECT_GT(monster.transform().Position().y, -2.0f);
    EXPECT_LT(monster.transform().Position().y, 0.0f);
    // Together with the 1 and 15 frames before, this makes 32 since the coin, a full second.
    Step(16);
    EXPECT_FLOAT_EQ(monster.transform().Position().y, -2.0f);

    // Destroyed 0.65 s + one frame + 2 s after the death.
    const int gone = drop + 1 + FramesFor(MonsterController::kRemoveDelaySeconds);
    // The test has stepped drop + 1 + 31 frames by now. This goes to one frame short of the
    // removal.
    Step(gone - (drop + 1 + 31) - 1);
    EXPECT_TRUE(object) << "still there one frame before";
    Step();
    EXPECT_FALSE(object);
    // Checked again at the end, so a second payment at any time before the removal would show.
    EXPECT_DOUBLE_EQ(Exp(), kExperiencePerEnemy) << "paid once";
}

// The reward is modifier × cycle × perEnemy, where the cycle is (level − 1) / frequency + 1 in
// whole numbers. With a frequency of 5, level 5 is still in the first cycle, level 6 is in the
// second and gives 2 × 2 × 3 = 12, and level 11 is in the third.
struct RewardCase {
    int frequency;
    int level;
    float modifier;
    float perEnemy;
    double reward;
};

void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << "every " << c.frequency << " level " << c.level << " modifier " << c.modifier;
}

class ExperienceReward : public MonsterScene, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(ExperienceReward, IsModifierTimesBossCycleTimesPerEnemyValue) {
    const RewardCase c = GetParam();
    balance().bossLevelFrequency = c.frequency;
    levels().currLevel = c.level;
    SetUpgradeValue(UpgradeType::ExperiencePerEnemy, c.perEnemy);
    auto props = MonsterProps();
    props->levelExpModifier = c.modifier;
    MonsterController& monster = MakeMonster(Vec3{20.0f, 0.0f, 0.0f}, props);
    monster.TakeDamage(1000.0f);
    // The extra frame is needed because experience is paid one frame after the coin drops.
    Step(FramesFor(MonsterController::kDieDelaySeconds) + 1);
    EXPECT_DOUBLE_EQ(Exp(), c.reward);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExperienceReward,
                         ::testing::Values(RewardCase{5, 6, 2.0f, 3.0f, 12.0},
                                           RewardCase{5, 5, 2.0f, 3.0f, 6.0},
                                           RewardCase{5, 1, 2.0f, 3.0f, 6.0},
                                           RewardCase{5, 11, 1.0f, 3.0f, 9.0},
                                           RewardCase{1, 4, 0.5f, 3.0f, 6.0},
                                           // No boss cycle: counts as one.
                                           RewardCase{0, 7, 2.0f, 3.0f, 6.0}),
                         PrintedName{});

// The hero's death ends the monster's walk, but its own death still has to run through the coin
// and the payment.
TEST_F(MonsterScene, AMonsterKilledAfterTheHeroDiedStillPays) {
    MonsterController& monster = MakeMonster(Vec3{20.0f, 0.0f, 0.0f});
    Step();
    KillHero();
    monster.TakeDamage(1000.0f);
    Step(FramesFor(MonsterController::kDieDelaySeconds) + 1);
    EXPECT_EQ(Coins().size(), 1u);
    EXPECT_DOUBLE_EQ(Exp(), kExperiencePerEnemy);
}

}  // namespace
}  // namespace monster_test
