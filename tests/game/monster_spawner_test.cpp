/*
 * Checks how MonsterSpawner works through the list of monster types of a level: when it releases
 * the next one, where it appears, how it is set up and what happens to entries that build nothing.
 * The fixture gives the templates and the list; a test then either steps frames, which goes
 * through the spawner's clock, or calls SpawnMonster to place a monster at once. Results are read
 * from the spawner's list of monsters, its count of released monsters, its index into the list and
 * the log. Template and balance changes go in before the first release that should see them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "common/case_name.h"
#include "platform/log/log_level.h"
#include "units/monster_test_scene.h"

namespace monster_test {
namespace {

using platform::LogLevel;

// A running level whose spawn list the test gives, over templates of the
// given types.
class Spawner : public MonsterScene {
protected:
    // Appends to the spawner's templates rather than replacing them, so a test can add odd entries
    // before or after.
    void Templates(std::initializer_list<MonsterType> types, Vec3 scale = Vec3{1.0f}) {
        for (MonsterType type : types) {
            spawner().monstersPrefs.push_back({type, MonsterTemplate(type, MonsterProps(), scale)});
        }
    }
    // Resets the released count but not the spawner's index into the list; the last test relies on
    // this to see that a level change resets the index.
    void RunLevel(std::vector<MonsterType> list) {
        spawner().toSpawnMonstersTypesOnCurrLevel = std::move(list);
        spawner().spawnedMonstersOnCurrLevel = 0;
        game().isLevel = true;
    }
    static std::vector<MonsterType> Simples(int count) {
        return std::vector<MonsterType>(static_cast<std::size_t>(count), MonsterType::Simple);
    }
    // Needs at least one monster in the list, since back() of an empty vector is undefined.
    MonsterController& Last() { return *spawner().monsters.back(); }
    // The spawn direction seen from the hero, in degrees in [0, 360): 180 is straight behind him.
    double ThetaOf(const MonsterController& monster) {
        const Vec3 d = monster.transform().Position() - hero().transform().Position();
        // With x first, atan2 measures from the +z axis. An offset of (0, 0, −1) gives 180, and
        // (−1, 0, 0) gives −90, which becomes 270.
        double degrees = std::atan2(static_cast<double>(d.x), static_cast<double>(d.z)) * 180.0 /
                         std::numbers::pi;
        if (degrees < 0.0) degrees += 360.0;
        return degrees;
    }
    std::size_t LinesWith(LogLevel level, const std::string& text) {
        // One local copy, so that begin and end belong to the same container.
        const auto lines = log.Lines();
        return static_cast<std::size_t>(std::count_if(
            lines.begin(), lines.end(),
            [&](const platform::LogRecord& r) { return r.level == level && r.text == text; }));
    }
};

// --- timing ---

struct DelayCase {
    // The expected delay is count / duration × draw: 20 / 60 × 3 = 1 second and 10 / 40 × 2 = 0.5.
    int count;
    float duration;
    float draw;
    float speed;
    double delay;  // game seconds
};

void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << c.count << " monsters in " << c.duration << " s draw " << c.draw << " speed " << c.speed;
}

class SpawnDelay : public Spawner, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(SpawnDelay, IsListLengthOverDurationTimesTheDraw) {
    const DelayCase c = GetParam();
    Templates({MonsterType::Simple});
    balance().averageLevelDuration = c.duration;
    // Equal ends turn the random draw into a fixed number.
    balance().monsterSpawnDelayRange = {c.draw, c.draw};
    platform::Time::SetTimeScale(c.speed);
    RunLevel(Simples(c.count));

    Step();
    ASSERT_EQ(spawner().spawnedMonstersOnCurrLevel, 1) << "the clock is past the initial 0 at once";
    EXPECT_FLOAT_EQ(spawner().nextSpawningTime,
                    static_cast<float>(platform::Time::time() + c.delay));

    // Real frames until the game clock reaches the next time, and the one after (strictly past it).
    const int reach = static_cast<int>(std::lround(c.delay / (kFrame * c.speed)));
    Step(reach);
    // The clock now stands at the next time itself, which does not release yet; one more frame
    // does.
    EXPECT_EQ(spawner().spawnedMonstersOnCurrLevel, 1);
    Step();
    EXPECT_EQ(spawner().spawnedMonstersOnCurrLevel, 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpawnDelay,
                         ::testing::Values(DelayCase{20, 60.0f, 3.0f, 1.0f, 1.0},
                                           DelayCase{10, 40.0f, 2.0f, 1.0f, 0.5},
                                           // At double speed the game clock runs twice as fast.
                                           DelayCase{20, 60.0f, 3.0f, 2.0f, 1.0}),
                         PrintedName{});

TEST_F(Spawner, AtMostOnePerFrameAndNothingOnceTheListIsOut) {
    Templates({MonsterType::Simple});
    // With no delay the clock passes the next time on each frame, so what holds the pace at one
    // monster is the limit per frame.
    balance().monsterSpawnDelayRange = {0.0f, 0.0f};
    RunLevel(Simples(4));
    for (int frame = 1; frame <= 4; ++frame) {
        Step();
        ASSERT_EQ(spawner().spawnedMonstersOnCurrLevel, frame);
    }
    // Extra frames beyond the end of the list must neither release more nor read past its last
    // entry.
    Step(20);
    EXPECT_EQ(spawner().spawnedMonstersOnCurrLevel, 4);
    EXPECT_EQ(spawner().monsters.size(), 4u);
}

TEST_F(Spawner, NothingIsReleasedOutsideARunningLevel) {
    Templates({MonsterType::Simple});
    RunLevel(Simples(3));
    // RunLevel has just switched the level on, so the flag is cleared after it.
    game().isLevel = false;
    Step(10);
    EXPECT_EQ(spawner().spawnedMonstersOnCurrLevel, 0);
}

// --- placement ---

struct DistanceCase {
    MonsterType type;
    float distance;
};

void PrintTo(const DistanceCase& c, std::ostream* os) { *os << ToString(c.type); }

class SpawnDistance : public Spawner, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(SpawnDistance, IsTheHeroRangePlusTheDrawAndBossesThreeFarther) {
    const DistanceCase c = GetParam();
    Templates({MonsterType::Simple, MonsterType::Boss_1});
    // Away from the origin, so a distance measured from the world's centre instead of the hero
    // would fail.
    hero().transform().SetPosition(Vec3{3.0f, 0.0f, -4.0f});
    RunLevel({c.type});
    // Called directly, so the placement does not depend on the clock and the monster has not
    // walked yet.
    spawner().SpawnMonster();
    ASSERT_EQ(spawner().monsters.size(), 1u);
    EXPECT_EQ(Last().monsterType, c.type);
    EXPECT_NEAR(
        platform::GroundDistance(Last().transform().Position(), hero().transform().Position()),
        c.distance, 1e-4f);
    EXPECT_FLOAT_EQ(Last().transform().Position().y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpawnDistance,
    ::testing::Values(DistanceCase{MonsterType::Simple, kHeroAttackRange + 2.0f},
                      DistanceCase{MonsterType::Boss_1, kHeroAttackRange + 2.0f + 3.0f}),
    PrintedName{});

TEST_F(Spawner, AnglesLieInTheTwoSectorsBehindTheHero) {
    Templates({MonsterType::Simple});
    // The sector is 120 wide on either side, less the inner 40 that would put monsters straight
    // behind the hero. Halved and turned by 180, −120 becomes 120 and −40 becomes 160.
    balance().monsterSpawningCircleSegmentAngle = 120.0f;
    RunLevel(Simples(200));
    int left = 0;
    int right = 0;
    for (int i = 0; i < 200; ++i) {
        spawner().SpawnMonster();
        const double theta = ThetaOf(Last());
        // a in [−120, −40] or [40, 120] gives θ = a/2 + 180 in [120, 160] or [200, 240].
        const bool inLeft = theta >= 120.0 - 1e-3 && theta <= 160.0 + 1e-3;
        const bool inRight = theta >= 200.0 - 1e-3 && theta <= 240.0 + 1e-3;
        ASSERT_TRUE(inLeft || inRight) << "theta " << theta;
        (inLeft ? left : right) += 1;
    }
    // An even draw would put about 100 of the 200 on either side; 50 shows that both are used
    // without depending on the exact split.
    EXPECT_GT(left, 50);
    EXPECT_GT(right, 50);
}

TEST_F(Spawner, ASectorNarrowerThanFortyNeverHangsAndUsesItsEdges) {
    Templates({MonsterType::Simple});
    // Less than the inner 40, so no angle fits between the limits and drawing again until one does
    // would never end. The spawner falls back to ±40, which gives 160 or 200.
    balance().monsterSpawningCircleSegmentAngle = 30.0f;
    RunLevel(Simples(12));
    bool sawLeft = false;
    bool sawRight = false;
    for (int i = 0; i < 12; ++i) {
        spawner().SpawnMonster();
        const double theta = ThetaOf(Last());
        const bool left = std::abs(theta - 160.0) < 1e-3;
        const bool right = std::abs(theta - 200.0) < 1e-3;
        ASSERT_TRUE(left || right) << "theta " << theta;
        sawLeft = sawLeft || left;
        sawRight = sawRight || right;
    }
    EXPECT_TRUE(sawLeft && sawRight) << "the side is drawn";
    // Twelve monsters but one message, so the spawner must not repeat it with each release.
    EXPECT_EQ(LinesWith(LogLevel::Error,
                        "Monster spawning sector angle 30 leaves no room beyond 40 degrees; "
                        "monsters appear at 40"),
              1u);
}

TEST_F(Spawner, ANewMonsterGrowsInIsSetUpAndShowsTheSpawnEffect) {
    // A scale other than 1 shows that the growth ends at the template's own size.
    Templates({MonsterType::Simple}, Vec3{2.0f});
    RunLevel({MonsterType::Simple});
    Step();
    ASSERT_EQ(spawner().monsters.size(), 1u);
    MonsterController& monster = Last();
    EXPECT_TRUE(monster.IsAlive());
    EXPECT_FLOAT_EQ(monster.hp, kLevelHp);
    EXPECT_TRUE(Fired(monster, "Run"));
    EXPECT_EQ(monster.gameObject().transform().parent(), &spawner().monstersHolder->transform());

    // At the spawn point raised to the chest (the monster has taken its first step since).
    const auto effects = SpawnEffects();
    ASSERT_EQ(effects.size(), 1u);
    const Vec3 effect = effects[0]->transform().Position();
    EXPECT_FLOAT_EQ(effect.y, 1.25f);
    EXPECT_NEAR(platform::GroundDistance(effect, hero().transform().Position()),
                kHeroAttackRange + 2.0f, 1e-4f);
    // The ground distance leaves out the effect's height. What remains is the monster's first
    // step, 2 units per second for one frame.
    EXPECT_NEAR(platform::GroundDistance(effect, monster.transform().Position()), 2.0f * kFrame,
                1e-4f);

    // Nothing for 0.15 s, then 0.2 s of ease-out-back (overshooting) to the template's scale.
    const platform::Transform& scale = monster.gameObject().transform();
    // The monster was released in the step above, so times measured from here can be a frame off;
    // the checks below allow for that.
    const double start = platform::Time::time();
    float largest = 0.0f;
    // Runs one frame beyond the 0.15 + 0.2 seconds, so the growth is over when the final scale is
    // read.
    while (platform::Time::time() - start < 0.35 + kFrame) {
        const double elapsed = platform::Time::time() - start;
        if (elapsed <= 0.15 - kFrame) {
            ASSERT_FLOAT_EQ(scale.LocalScale().x, 0.0f) << "at " << elapsed;
        }
        largest = std::max(largest, scale.LocalScale().x);
        Step();
    }
    // Reached only by overshooting; a growth that rose steadily to 2 would fail here.
    EXPECT_GT(largest, 2.0f);
    EXPECT_FLOAT_EQ(scale.LocalScale().x, 2.0f);
    EXPECT_FLOAT_EQ(scale.LocalScale().z, 2.0f);
}

// --- the run's list ---

TEST_F(Spawner, AliveMonstersLeavesOutTheDyingOnes) {
    Templates({MonsterType::Simple});
    RunLevel(Simples(3));
    for (int i = 0; i < 3; ++i) spawner().SpawnMonster();
    // Copied before the kill, as the spawner removes the dead monster from its own list later and
    // the indices there shift.
    const std::vector<platform::Ref<MonsterController>> all = spawner().monsters;
    all[1]->TakeDamage(1000.0f);

    const auto alive = spawner().AliveMonsters();
    ASSERT_EQ(alive.size(), 2u);
    EXPECT_EQ(alive[0], all[0]);
    EXPECT_EQ(alive[1], all[2]);
    // A dying monster stays in the list until its delay has passed, so code that wants targets has
    // to use AliveMonsters instead.
    EXPECT_EQ(spawner().monsters.size(), 3u) << "still listed while dying";

    Step(FramesFor(MonsterController::kDieDelaySeconds) + 1);
    ASSERT_EQ(spawner().monsters.size(), 2u);
    EXPECT_EQ(spawner().monsters[0], all[0]);
    EXPECT_EQ(spawner().monsters[1], all[2]);
}

TEST_F(Spawner, GetMonsterByTypeTakesTheFirstTemplateOrLogs) {
    // Three entries share the type Fast: one with an empty template, one proper and one made as
    // Heavy. The search must pass over the first and stop at the second.
    spawner().monstersPrefs.push_back({MonsterType::Fast, platform::ObjectTemplate()});
    spawner().monstersPrefs.push_back(
        {MonsterType::Fast, MonsterTemplate(MonsterType::Fast, MonsterProps())});
    spawner().monstersPrefs.push_back(
        {MonsterType::Fast, MonsterTemplate(MonsterType::Heavy, MonsterProps())});
    const platform::ObjectTemplate* fast = spawner().GetMonsterByType(MonsterType::Fast);
    ASSERT_NE(fast, nullptr);
    EXPECT_EQ(fast->name(), "MonsterFast") << "an entry without a recipe is no template";
    EXPECT_TRUE(log.Lines().empty());

    EXPECT_EQ(spawner().GetMonsterByType(MonsterType::Boss_1), nullptr);
    // Comparing the whole log also proves that nothing else was written.
    EXPECT_EQ(log.Lines(), (std::vector<platform::LogRecord>{
                               {LogLevel::Error, "There is no monster with [Boss_1] type"}}));
}

// --- entries that build nothing ---

struct NoMonsterCase {
    // Chooses between two failures: a template that exists but makes no monster, and no template
    // under that type.
    bool emptyRecipe;  // else: no template of the type at all
    const char* error;
};

void PrintTo(const NoMonsterCase& c, std::ostream* os) {
    *os << (c.emptyRecipe ? "TemplateBuildsNothing" : "NoTemplateOfTheType");
}

class EntryWithoutMonster : public Spawner, public ::testing::WithParamInterface<NoMonsterCase> {};

TEST_P(EntryWithoutMonster, IsSkippedUncountedAndTheLevelStillEnds) {
    const NoMonsterCase c = GetParam();
    Templates({MonsterType::Simple});
    if (c.emptyRecipe) {
        spawner().monstersPrefs.push_back(
            {MonsterType::Fast, platform::ObjectTemplate("Empty", [](platform::GameObject&) {})});
    }
    balance().monsterSpawnDelayRange = {0.0f, 0.0f};
    // The entry that fails sits in the middle, so the one after it shows that the spawner moves
    // on.
    RunLevel({MonsterType::Simple, MonsterType::Fast, MonsterType::Simple});
    Step(3);
    EXPECT_EQ(LinesWith(LogLevel::Error, c.error), 1u);
    // Two numbers drift apart here: two monsters released, three entries used. The level waits for
    // the coins of released monsters, so counting the failed entry would make it wait for a coin
    // that never lands.
    EXPECT_EQ(spawner().spawnedMonstersOnCurrLevel, 2);
    EXPECT_EQ(spawner().NextSpawnIndex(), 3);
    ASSERT_EQ(spawner().monsters.size(), 2u);
    EXPECT_EQ(scene().FindObject("Empty"), nullptr)
        << "a template that builds no monster leaves nothing behind";
    Step(5);
    EXPECT_EQ(spawner().monsters.size(), 2u) << "the list is done";

    // Both monsters die, their coins land: the level changes.
    for (const auto& monster : spawner().AliveMonsters()) monster->TakeDamage(1000.0f);
    levels().levelTimer = 0.1f;
    ASSERT_TRUE(StepUntil([&] { return levels().currLevel == 2; }, 32 * 10));
    // Set high again so that the new level cannot end while its list is checked.
    levels().levelTimer = 1.0e9f;

    // The new level's list starts from its first entry.
    RunLevel({MonsterType::Simple});
    Step(2);
    EXPECT_EQ(spawner().spawnedMonstersOnCurrLevel, 1);
    // RunLevel leaves the index alone, so 1 instead of 4 means the level change took it back to 0.
    EXPECT_EQ(spawner().NextSpawnIndex(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntryWithoutMonster,
    ::testing::Values(NoMonsterCase{false, "There is no monster with [Fast] type"},
                      NoMonsterCase{
                          true, "Monster template [Empty] builds no monster; nothing is released"}),
    PrintedName{});

}  // namespace
}  // namespace monster_test
