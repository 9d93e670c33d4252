/*
 * Checks how LevelsController turns the balance into the figures of one level: enemy strength,
 * special monsters, boss, spawn list, alert text and timer. The fixture starts the game on a
 * changed copy of the balance; a test then calls PrepareLevelsData for level 1 or AtLevel for a
 * chosen level and reads the results back. The spawn list itself lives in MonsterSpawner, so list
 * checks go through that instance. Where a drawn value matters, its range gets equal ends to pin
 * it, while the boss's slot is sampled over many seeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/case_name.h"
#include "game/levels_controller.h"
#include "game/monster_spawner.h"
#include "platform/random/random.h"
#include "support/game_fixture.h"

namespace {

// StartWith has to come first in a test: the balance must be in place before game.Start(), and the
// other helpers go through the running game's instances.
class LevelsTest : public ::testing::Test {
protected:
    // Starts the game with a copy of the real balance changed by `change`.
    template <class Change>
    void StartWith(Change change) {
        // Working on a copy leaves the shared real assets unchanged for later tests.
        auto properties = std::make_shared<GameProperties>(*RealAssets().gameProperties);
        change(*properties);
        game.context.assets.gameProperties = properties;
        game.Start();
        // Without special rows the list holds just Simple monsters and perhaps a boss, so counts
        // can be exact. Tests that need rows add them after this call.
        levels().monsterSpawnProps.clear();
    }
    LevelsController& levels() { return *LevelsController::instance; }
    std::vector<MonsterType>& spawnList() {
        return MonsterSpawner::instance->toSpawnMonstersTypesOnCurrLevel;
    }
    int CountOf(MonsterType type) {
        return static_cast<int>(std::count(spawnList().begin(), spawnList().end(), type));
    }
    // Jumps to a level without playing those before it. The calculation works from currLevel, so
    // that is set first.
    void AtLevel(int level) {
        levels().currLevel = level;
        levels().CalculateLevelProps();
    }
    GameFixture game;
};

TEST_F(LevelsTest, MonsterBasesGrowPerLevel) {
    StartWith([](GameProperties& p) {
        p.enemiesHpIncrementor = 3.0f;
        p.enemiesDamageIncrementor = 0.5f;
    });
    levels().PrepareLevelsData();
    // Level 1 shows the bare bases, 2 and 1. Level 5 adds four increments: 2 + 4 × 3 = 14 hp and 1
    // + 4 × 0.5 = 3 damage.
    EXPECT_FLOAT_EQ(levels().currLevelEnemiesHp, 2.0f);
    EXPECT_FLOAT_EQ(levels().currLevelEnemiesDamage, 1.0f);
    AtLevel(5);
    EXPECT_FLOAT_EQ(levels().currLevelEnemiesHp, 14.0f);
    EXPECT_FLOAT_EQ(levels().currLevelEnemiesDamage, 3.0f);
}

struct BossCase {
    int frequency;
    int level;
    bool boss;
    const char* alert;
};

void PrintTo(const BossCase& c, std::ostream* os) {
    *os << "every " << c.frequency << " level " << c.level;
}

class BossLevels : public LevelsTest, public ::testing::WithParamInterface<BossCase> {};

TEST_P(BossLevels, FlagAndAlertAgree) {
    const BossCase c = GetParam();
    StartWith([&c](GameProperties& p) { p.bossLevelFrequency = c.frequency; });
    levels().PrepareLevelsData();
    AtLevel(c.level);
    EXPECT_EQ(levels().isCurrLevelWithBoss, c.boss);
    EXPECT_EQ(levels().GetAlertText(), c.alert);
    // PrepareLevelsData has already built a list for level 1, so at frequency 1 a list that was
    // extended instead of rebuilt would show two bosses.
    EXPECT_EQ(CountOf(MonsterType::Boss_1), c.boss ? 1 : 0);
}

// A boss comes when the level is a multiple of the frequency: 15 is one for 5, 6 is not. Frequency
// 0 must give an ordinary level, although a remainder by 0 is undefined.
INSTANTIATE_TEST_SUITE_P(
    Cases, BossLevels,
    ::testing::Values(BossCase{5, 5, true, "Boss Level"}, BossCase{5, 10, true, "Boss Level"},
                      BossCase{5, 15, true, "Boss Level"}, BossCase{5, 6, false, "Level 6"},
                      BossCase{0, 5, false, "Level 5"}, BossCase{1, 3, true, "Boss Level"}),
    PrintedName{});

TEST(SpecialAmount, RoundsHalfToEvenAndCapsAtMaxAmount) {
    const MonsterSpawnProps row{MonsterType::Fast, 1.5f, 1.0f, 3, 10};
    // The amount is 1.5 + 1.0 × (level − 3), and 0 before level 3. Level 3 gives 1.5, rounded to
    // 2; level 4 gives 2.5, also 2; level 13 gives 11.5, which would round to 12 but is capped at
    // 10.
    const int expected[] = {0, 0, 2, 2, 4, 4, 6, 6, 8, 8, 10, 10, 10};
    for (int level = 1; level <= 13; ++level) {
        EXPECT_EQ(LevelsController::SpecialAmount(row, level), expected[level - 1])
            << "level " << level;
    }
}

struct CountCase {
    float draw;
    int count;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << "draw " << c.draw; }

class MonsterCount : public LevelsTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(MonsterCount, TheDrawIsRoundedHalfToEven) {
    const CountCase c = GetParam();
    StartWith([&c](GameProperties& p) {
        p.monsterOnLevelRange = {c.draw, c.draw};
        // Keeps the boss off level 1, where it would take the place of a Simple.
        p.bossLevelFrequency = 100;
    });
    levels().PrepareLevelsData();
    EXPECT_EQ(static_cast<int>(spawnList().size()), c.count);
    EXPECT_EQ(CountOf(MonsterType::Simple), c.count);
}

// The two halves go opposite ways: 7.5 up to 8, 6.5 down to 6. Rounding half up would make the
// second one 7.
INSTANTIATE_TEST_SUITE_P(Cases, MonsterCount,
                         ::testing::Values(CountCase{7.5f, 8}, CountCase{6.5f, 6},
                                           CountCase{6.4f, 6}, CountCase{0.0f, 0}),
                         PrintedName{});

TEST_F(LevelsTest, BossTakesOneSimpleSlotAtRandom) {
    StartWith([](GameProperties& p) {
        p.monsterOnLevelRange = {10.0f, 10.0f};
        p.bossLevelFrequency = 1;
    });
    // Ten slots over 200 seeds give about 20 hits per slot, well above the bound of 5, and fixed
    // seeds make the outcome repeatable.
    std::vector<int> seenAt(10, 0);
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        platform::Random::Seed(seed);
        levels().currLevel = 1;
        levels().CalculateLevelProps();
        ASSERT_EQ(spawnList().size(), 10u);
        ASSERT_EQ(CountOf(MonsterType::Boss_1), 1);
        ASSERT_EQ(CountOf(MonsterType::Simple), 9);
        ++seenAt[std::find(spawnList().begin(), spawnList().end(), MonsterType::Boss_1) -
                 spawnList().begin()];
    }
    for (int count : seenAt) EXPECT_GT(count, 5);  // every slot gets the boss sometimes
}

TEST_F(LevelsTest, LaterRowWinsASlotAndABossWithoutSimpleSlotsStillComes) {
    StartWith([](GameProperties& p) {
        p.monsterOnLevelRange = {1.0f, 1.0f};
        p.bossLevelFrequency = 1;
    });
    // Both rows ask for one monster from level 1 on, so they compete for the single slot.
    levels().monsterSpawnProps = {{MonsterType::Fast, 1.0f, 0.0f, 1, 5},
                                  {MonsterType::Heavy, 1.0f, 0.0f, 1, 5}};
    levels().PrepareLevelsData();
    // The single slot went to Heavy (the later row); the boss has no Simple
    // slot left and joins the end of the list instead of stalling the game.
    ASSERT_EQ(spawnList().size(), 2u);
    EXPECT_EQ(spawnList()[0], MonsterType::Heavy);
    EXPECT_EQ(spawnList()[1], MonsterType::Boss_1);
}

TEST_F(LevelsTest, NoSlotsWithSpecialAmountsAndABossLevel) {
    StartWith([](GameProperties& p) {
        p.monsterOnLevelRange = {0.0f, 0.0f};
        p.bossLevelFrequency = 1;
    });
    // Three Fast are asked for but there is no slot to put them in, so the boss stands alone in
    // the list.
    levels().monsterSpawnProps = {{MonsterType::Fast, 3.0f, 0.0f, 1, 5}};
    levels().PrepareLevelsData();
    ASSERT_EQ(spawnList().size(), 1u);
    EXPECT_EQ(spawnList()[0], MonsterType::Boss_1);
}

TEST_F(LevelsTest, PreparingARunResetsRunUpgradesAndExperience) {
    StartWith([](GameProperties&) {});
    game.game().AddCurrency(CurrencyType::Exp, 50.0);
    game.core().levelUpgradesData = game.core().permanentUpgradesData;
    // Leaves a mark of an earlier run, which the reset must bring back to level 1.
    game.core().levelUpgradesData->upgradeEntities[0].upgradeLevel = 9;
    std::vector<std::pair<CurrencyType, bool>> events;
    // Added after the 50 Exp were earned, so the one event recorded below comes from the reset
    // itself, which reports with the flag true.
    game.game().currencyEarned.Add(
        [&events](CurrencyType t, bool gain) { events.emplace_back(t, gain); });
    levels().PrepareLevelsData();
    EXPECT_EQ(levels().currLevel, 1);
    EXPECT_DOUBLE_EQ(game.game().GetCurrencyAmount(CurrencyType::Exp), 0.0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::make_pair(CurrencyType::Exp, true));
    for (const UpgradeEntity& entity : game.core().levelUpgradesData->upgradeEntities) {
        EXPECT_EQ(entity.upgradeLevel, 1);
    }
    EXPECT_EQ(game.core().levelUpgradesData->upgradeEntities.size(),
              RealAssets().upgradeCatalogue->upgrades.size());
}

TEST_F(LevelsTest, LevelTimerIsTheAverageDurationTimesTheDraw) {
    StartWith([](GameProperties& p) {
        p.averageLevelDuration = 40.0f;
        p.averageLevelDurationModifierRange = {0.5f, 0.5f};
    });
    levels().PrepareLevelsData();
    EXPECT_FLOAT_EQ(levels().levelTimer, 20.0f);
}

}  // namespace
