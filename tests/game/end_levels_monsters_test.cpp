/*
 * Ends a run with two living monsters and a dying one, and checks that EndLevels stops the living
 * in place and passes over the dying.
 */
#include <gtest/gtest.h>

#include "units/monster_test_scene.h"

namespace monster_test {
namespace {

TEST_F(MonsterScene, TheEndOfTheRunFreezesEveryLivingMonster) {
    MonsterController& left = MakeMonster(Vec3{-20.0f, 0.0f, 0.0f});
    MonsterController& right = MakeMonster(Vec3{20.0f, 0.0f, 0.0f});
    MonsterController& dying = MakeMonster(Vec3{0.0f, 0.0f, 20.0f});
    game().isLevel = true;
    Step(2);
    dying.TakeDamage(1000.0f);
    // Forgets triggers fired during the first steps and by the damage, so an Idle seen later can
    // only come from the end of the run.
    for (MonsterController* monster : {&left, &right, &dying}) ClearFired(*monster);

    levels().StartRoutine(levels().EndLevels());
    EXPECT_FALSE(game().isLevel);
    for (MonsterController* monster : {&left, &right}) {
        EXPECT_FALSE(monster->unitMovingController->canMove);
        EXPECT_TRUE(Fired(*monster, "Idle"));
    }
    EXPECT_FALSE(Fired(dying, "Idle")) << "a dying monster is not among the living";

    const Vec3 leftAt = left.transform().Position();
    const Vec3 rightAt = right.transform().Position();
    // The flag alone would not prove a stop; ten more frames must leave both positions exactly
    // equal.
    Step(10);
    EXPECT_EQ(left.transform().Position(), leftAt);
    EXPECT_EQ(right.transform().Position(), rightAt);
}

}  // namespace
}  // namespace monster_test
