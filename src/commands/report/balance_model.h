#pragma once
// BalanceModel: what the report's charts and summary show, worked out from
// the recorded rows and, for the hero against the monsters and the upgrade
// prices, from the game's own formulas (GetUpgradeValue through a scene of
// the two managers, the levels' enemy health, the monsters' modifiers and
// the hero's whole-number damage).
//
// Upgrade levels are rebuilt from the purchases: a permanent level starts
// one below its first purchase (1 for an upgrade never bought, as for a new
// player), a run level at 1 in every run. A purchase made on level L came
// after L started and before L + 1 did.
//
// Needs no game scene of its own running: it makes one, so call it after the
// simulation's scene is gone (the managers' instances are process-wide).

#include <cstdint>
#include <optional>
#include <vector>

#include "commands/report/balance_records.h"
#include "game/monster_type.h"
#include "progression/upgrade_type.h"
#include "scene/game_context.h"

// The value of a median over the seeds, and how many seeds it is over.
struct SeedMedian {
    double value = 0.0;
    int seeds = 0;
};

struct PerRun {
    int run = 0;
    std::vector<double> bySeed;  // in seed order; NaN where a seed has no such run
};

struct KillTimes {
    int level = 0;
    // Past every level a seed reached: the upgrades of the highest one.
    bool extrapolated = false;
    // One per monster kind of the units asset, in its order; NaN where the
    // hero deals no damage.
    std::vector<double> seconds;
};

struct LevelEconomy {
    int level = 0;
    double expEarned = 0.0;          // median over the seeds that played the level in that run
    double nextRunUpgradePrice = 0;  // median, as the buy button shows it
};

struct BalanceModel {
    std::vector<std::uint64_t> seeds;
    int runs = 0;
    std::vector<RunRow> firstRuns;  // each seed's first run
    std::vector<PerRun> levelReached;
    std::vector<PerRun> minutes;
    std::vector<PerRun> goldEarned;
    // Gold left after the permanent purchases made before the next run.
    std::vector<PerRun> goldLeft;
    // For each permanent upgrade bought: per level bought, the median run.
    struct UpgradeRuns {
        UpgradeType upgrade = UpgradeType::Damage;
        std::vector<int> levels;
        std::vector<double> medianRun;
    };
    std::vector<UpgradeRuns> permanentLevels;
    std::vector<MonsterType> monsterKinds;
    std::vector<KillTimes> killTimes;  // levels 1 to kDifficultyLevels
    // Runs chosen for the economy chart (first, middle, last), and theirs.
    std::vector<int> economyRuns;
    std::vector<std::vector<LevelEconomy>> economy;
    std::vector<RunRow> timedOut;
};

inline constexpr int kDifficultyLevels = 100;

BalanceModel MakeBalanceModel(const BalanceRecords& records, const GameAssets& assets);

// The lower middle of the finite values (a real seed's value), or nothing.
std::optional<double> Median(std::vector<double> values);
