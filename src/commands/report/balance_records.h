#pragma once
// What `zuva simulate --report` keeps of the runs it watched: one row per
// run (the run line itself), per level of a run and per upgrade bought.
// Plain rows, the same whether they were just recorded or read back from a
// seed's tables.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "progression/upgrade_type.h"

// The fields of one run line, in its order, and the seed it belongs to.
struct RunRow {
    std::uint64_t seed = 0;
    int run = 0;
    int levelReached = 0;
    int maxLevel = 0;
    double goldEarned = 0.0;
    double gold = 0.0;
    double expEarned = 0.0;
    double gameSeconds = 0.0;
    std::int64_t frames = 0;
    int kills = 0;
    int runPurchases = 0;
    int permanentPurchases = 0;
    bool timedOut = false;
};

// One level of a run, from the frame it started in to the frame the next one
// started in (or the run's end).
struct LevelRow {
    std::uint64_t seed = 0;
    int run = 0;
    int level = 0;
    double startSecond = 0.0;  // game seconds since the run started
    double seconds = 0.0;
    int kills = 0;
    double goldEarned = 0.0;
    double expEarned = 0.0;
    float heroHp = 0.0f;  // at the level's end
};

struct PurchaseRow {
    std::uint64_t seed = 0;
    int run = 0;
    // Run purchases only: permanent ones are made in the menu before the run.
    std::optional<double> second;
    std::optional<int> level;
    UpgradeType upgrade = UpgradeType::Damage;
    bool isPermanent = false;
    int levelBought = 0;
    double cost = 0.0;          // what the game charged, unrounded
    double balanceAfter = 0.0;  // gold or experience, by the side
};

struct BalanceRecords {
    std::vector<RunRow> runs;
    std::vector<LevelRow> levels;
    std::vector<PurchaseRow> purchases;
};
