/*
 * Checks how a request for an animation state becomes animator parameters. A request looks up the
 * first table row for the state, may write a variant number into the integer named after the
 * trigger plus "Type", and then sets the trigger. The tests fill the table, make requests and read
 * the animator directly, without stepping a frame, so the triggers are still set when they are
 * read.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/animation/animator.h"
#include "platform/log/log_capture.h"
#include "platform/random/random.h"
#include "unit_scene.h"
#include "units/character_animation_controller.h"

namespace units_test {
namespace {

using platform::LogLevel;
using platform::Vec3;

// Takes the controller and its animator from a unit built by MakeUnit, so the tests work on the
// same wiring as the other unit tests.
class CharacterAnimation : public UnitScene {
protected:
    CharacterAnimation() {
        TestUnit& unit = MakeUnit("unit", UnitType::Monster, Vec3{0.0f}, Props());
        animation = unit.characterAnimatorController.Get();
        animator = animation->animator.Get();
    }
    // Replaces the whole table, so a test knows exactly which states have a row.
    void Table(std::vector<AnimationData> rows) {
        animation->movingAnimationData = std::move(rows);
    }

    CharacterAnimationController* animation = nullptr;
    platform::Animator* animator = nullptr;
};

struct VariantCase {
    const char* name;
    int variants;
    // For a count of 3 this is {1, 2}: the count itself is not picked.
    std::set<int> seen;  // the values of "AttackType" over many requests
};
void PrintTo(const VariantCase& c, std::ostream* out) { *out << c.name; }

class AnimationVariants : public CharacterAnimation,
                          public ::testing::WithParamInterface<VariantCase> {};

TEST_P(AnimationVariants, PicksAVariantBelowTheCountThenFiresTheTrigger) {
    const VariantCase& c = GetParam();
    Table({{AnimationType::Attack, "Attack", c.variants}});
    // A fixed seed makes the run repeatable, and 200 requests are ample for both of two variants
    // to turn up.
    platform::Random::Seed(11);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        // Cleared on each round, otherwise the trigger left from the round before would satisfy
        // the check.
        animator->ResetTrigger("Attack");
        animation->ChangeAnimation(AnimationType::Attack);
        EXPECT_TRUE(animator->IsTriggerSet("Attack"));
        seen.insert(animator->GetInteger("AttackType"));
    }
    // Comparing whole sets catches both a variant out of range and one that is never picked.
    EXPECT_EQ(seen, c.seen);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimationVariants,
                         ::testing::Values(VariantCase{"ThreeGivesOneOrTwo", 3, {1, 2}},
                                           VariantCase{"OneAlwaysGivesOne", 1, {1}},
                                           // 99 is the parameter's default: never written.
                                           VariantCase{"NoneSetsNoInteger", 0, {99}},
                                           VariantCase{"NegativeSetsNoInteger", -2, {99}}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(CharacterAnimation, AMissingRowWarnsWithTheStateNameAndSetsNothing) {
    Table({{AnimationType::Attack, "Attack", 3}});
    platform::LogCapture log;
    animation->ChangeAnimation(AnimationType::Run);
    // The overload with a fixed variant needs a row too, and warns in the same way.
    animation->ChangeAnimation(AnimationType::Run, 2);
    EXPECT_EQ(log.Lines(),
              (std::vector<platform::LogRecord>{
                  {LogLevel::Warning, "There is no animation data with [Run] animation type"},
                  {LogLevel::Warning, "There is no animation data with [Run] animation type"}}));
    EXPECT_FALSE(animator->IsTriggerSet("Run"));
    // Still the default 99, so the 2 asked for above was not written either.
    EXPECT_EQ(animator->GetInteger("RunType"), 99);
}

TEST_F(CharacterAnimation, TheFirstOfTwoRowsForAStateIsUsed) {
    // Both rows serve Idle but name different triggers, which shows which row was used.
    Table({{AnimationType::Idle, "Run", 0}, {AnimationType::Idle, "Idle", 0}});
    animation->ChangeAnimation(AnimationType::Idle);
    EXPECT_TRUE(animator->IsTriggerSet("Run"));
    EXPECT_FALSE(animator->IsTriggerSet("Idle"));
}

TEST_F(CharacterAnimation, AFixedVariantIsSetEvenWhenTheRowHasNone) {
    Table({{AnimationType::Attack, "Attack", 0}});
    // The row's count limits only the random choice; an explicit variant is passed on as given.
    animation->ChangeAnimation(AnimationType::Attack, 5);
    EXPECT_EQ(animator->GetInteger("AttackType"), 5);
    EXPECT_TRUE(animator->IsTriggerSet("Attack"));
}

TEST_F(CharacterAnimation, TwoRequestsInOneFrameFireBothTriggers) {
    Table({{AnimationType::Attack, "Attack", 0}, {AnimationType::Die, "Die", 0}});
    animation->ChangeAnimation(AnimationType::Attack);
    // The second request does not clear the trigger of the first.
    animation->ChangeAnimation(AnimationType::Die);
    EXPECT_TRUE(animator->IsTriggerSet("Attack"));
    EXPECT_TRUE(animator->IsTriggerSet("Die"));
}

TEST_F(CharacterAnimation, MovingModifierIsTheFactorTimesTheSpeed) {
    animation->movingAnimationModifier = 0.5f;
    animation->SetupMovingAnimModifier(3.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("MovingModifier"), 1.5f);
}

TEST_F(CharacterAnimation, WithoutAnAnimatorNothingHappens) {
    Table({{AnimationType::Attack, "Attack", 3}});
    // The table still has a matching row, so only the absent animator can stop the request, and it
    // does so without a warning.
    animation->animator.Reset();
    platform::LogCapture log;
    animation->ChangeAnimation(AnimationType::Attack);
    animation->SetupMovingAnimModifier(2.0f);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace units_test
