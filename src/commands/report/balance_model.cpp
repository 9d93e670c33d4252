/*
 * Reduces the recorded runs, levels and purchases of several seeds to the tables the report draws.
 * The first part groups plain values by run and seed; the second replays each seed's purchases to
 * learn which upgrades its hero held at each level. Those snapshots are then fed to the game's own
 * formulas for prices, damage and monster health. The replay walks the records once with forward
 * cursors, so it relies on them being ordered by seed, then run, then time.
 */
#include "commands/report/balance_model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "game/game_manager.h"
#include "game/levels_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "progression/shown_price.h"
#include "progression/upgrades_manager.h"
#include "scene/assets/units_asset.h"
#include "units/monster_controller.h"
#include "units/zuva_controller.h"

namespace {

// Marks a value that a seed or level does not have; Median leaves it out.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using Levels = std::map<UpgradeType, int>;

// A scene of the two managers, so every upgrade number comes from the game's
// own GetUpgradeValue at the levels set.
class Formulas {
public:
    // The body reaches the managers through their static instance, so the scene must have created
    // them while _engine was being initialised.
    explicit Formulas(const GameAssets& assets)
        : _catalogue(assets.upgradeCatalogue), _engine([&assets](platform::Scene& scene) {
              scene.CreateObject("GameManager").AddComponent<GameManager>(assets.gameProperties);
              scene.CreateObject("UpgradesManager")
                  .AddComponent<UpgradesManager>(assets.upgradeCatalogue);
          }) {
        CoreValues& core = *GameManager::instance->coreValues;
        // Each side needs one entry per catalogue upgrade, because Set changes existing entries
        // and adds none.
        UpgradesData levels;
        for (const UpgradeSO& upgrade : _catalogue->upgrades)
            levels.upgradeEntities.emplace_back(upgrade.upgradeType);
        core.permanentUpgradesData = levels;
        core.levelUpgradesData = levels;
    }

    // Every entry is rewritten, and an upgrade missing from the map returns to level 1, so nothing
    // carries over from the hero set before.
    void Set(const Levels& permanent, const Levels& run) {
        CoreValues& core = *GameManager::instance->coreValues;
        for (UpgradeEntity& e : core.permanentUpgradesData.upgradeEntities)
            e.upgradeLevel = LevelIn(permanent, e.upgradeType);
        for (UpgradeEntity& e : core.levelUpgradesData->upgradeEntities)
            e.upgradeLevel = LevelIn(run, e.upgradeType);
    }

    float RunValue(UpgradeType type) const {
        return UpgradesManager::instance->GetUpgradeValue(type, UpgradeValueType::UpgradeValue,
                                                          false, 0);
    }

    // The cheapest price a run upgrade's button shows, as the greedy player
    // compares them.
    double CheapestRunPrice() const {
        double best = kNaN;
        for (const UpgradeSO& upgrade : _catalogue->upgrades) {
            const std::optional<std::int32_t> price =
                ShownPrice(UpgradesManager::instance->GetUpgradeValue(
                    upgrade.upgradeType, UpgradeValueType::UpgradeCost, false, 0));
            // Written as a negation because best starts as NaN: any comparison with NaN is false,
            // so the first price is taken. With prices 8, 5, 5 it goes to 8, then 5, and stays
            // there.
            if (price && !(best <= *price)) best = *price;
        }
        return best;
    }

private:
    // Level 1 is the level of an upgrade that has not been bought.
    static int LevelIn(const Levels& levels, UpgradeType type) {
        const auto found = levels.find(type);
        return found == levels.end() ? 1 : found->second;
    }

    std::shared_ptr<const UpgradeCatalogue> _catalogue;
    platform::Engine _engine;
};

// What one seed's hero had at the start of a level, the first time he got there.
struct Reached {
    // Both maps are copies, so purchases replayed later do not alter the snapshot.
    Levels permanent;
    Levels run;
};

// Gives one value per seed in the order of seeds, so an index means the same seed in every table.
// For seeds 1, 2, 3 with values for 1 and 3, the middle entry is NaN.
std::vector<double> Column(const std::map<std::uint64_t, double>& bySeed,
                           const std::vector<std::uint64_t>& seeds) {
    std::vector<double> out;
    for (const std::uint64_t seed : seeds) {
        const auto found = bySeed.find(seed);
        out.push_back(found == bySeed.end() ? kNaN : found->second);
    }
    return out;
}

}  // namespace

// Takes its argument by value because it drops the non-finite entries and reorders the rest.
std::optional<double> Median(std::vector<double> values) {
    std::erase_if(values, [](double v) { return !std::isfinite(v); });
    if (values.empty()) return std::nullopt;
    // Picks the lower middle: index 1 of four values, index 2 of five. The result is therefore a
    // value that really occurred, and nth_element finds it without a full sort.
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>((values.size() - 1) / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

BalanceModel MakeBalanceModel(const BalanceRecords& records, const GameAssets& assets) {
    BalanceModel model;
    for (const RunRow& r : records.runs) {
        // Comparing with the last seed alone is enough while the rows of a seed stand together; a
        // seed split in two would be listed twice.
        if (model.seeds.empty() || model.seeds.back() != r.seed) {
            model.seeds.push_back(r.seed);
            model.firstRuns.push_back(r);
        }
        // The highest run number of any seed; a seed that has fewer runs shows as NaN in the later
        // rows.
        model.runs = std::max(model.runs, r.run);
        if (r.timedOut) model.timedOut.push_back(r);
    }

    // Per run, per seed.
    std::map<int, std::map<std::uint64_t, double>> level, minutes, gold, left;
    std::map<std::pair<std::uint64_t, int>, double> endGold;
    for (const RunRow& r : records.runs) {
        level[r.run][r.seed] = r.levelReached;
        minutes[r.run][r.seed] = r.gameSeconds / 60.0;
        gold[r.run][r.seed] = r.goldEarned;
        endGold[{r.seed, r.run}] = r.gold;
    }
    // Gold left after run r: the balance of the last permanent purchase
    // before run r + 1, or, with none, what run r ended with.
    for (const RunRow& r : records.runs) {
        // The last run is left out, as no menu visit after it is recorded.
        if (r.run < model.runs) left[r.run][r.seed] = r.gold;
    }
    // A permanent purchase carries the number of the run it precedes. If run 3 ends with 120 gold
    // and two purchases before run 4 leave 70 and then 20, left[3] goes from 120 to 70 to 20. This
    // loop must therefore come after the one above.
    for (const PurchaseRow& p : records.purchases) {
        if (p.isPermanent && p.run > 1) left[p.run - 1][p.seed] = p.balanceAfter;
    }
    // The maps iterate by ascending run, so the rows come out in the order the charts draw them.
    const auto perRun = [&model](const std::map<int, std::map<std::uint64_t, double>>& table) {
        std::vector<PerRun> out;
        for (const auto& [run, bySeed] : table) out.push_back({run, Column(bySeed, model.seeds)});
        return out;
    };
    model.levelReached = perRun(level);
    model.minutes = perRun(minutes);
    model.goldEarned = perRun(gold);
    model.goldLeft = perRun(left);

    // Permanent upgrades: the run each level was bought in, per seed.
    std::map<UpgradeType, std::map<int, std::vector<double>>> boughtIn;
    for (const PurchaseRow& p : records.purchases) {
        if (p.isPermanent) boughtIn[p.upgrade][p.levelBought].push_back(p.run);
    }
    // Goes by the catalogue so that the lines keep its order; upgrades that no seed bought get no
    // line.
    for (const UpgradeSO& upgrade : assets.upgradeCatalogue->upgrades) {
        const auto found = boughtIn.find(upgrade.upgradeType);
        if (found == boughtIn.end()) continue;
        BalanceModel::UpgradeRuns line{
            .upgrade = upgrade.upgradeType, .levels = {}, .medianRun = {}};
        for (const auto& [bought, runs] : found->second) {
            line.levels.push_back(bought);
            // Dereferencing is fine here: a level has an entry only once a run was pushed for it,
            // and run numbers are finite.
            line.medianRun.push_back(*Median(runs));
        }
        model.permanentLevels.push_back(std::move(line));
    }

    // Replays each seed's purchases level by level.
    Formulas formulas(assets);
    std::map<int, std::map<std::uint64_t, Reached>> reached;
    // First, middle and last run without repeats: one run gives {1}, two give {1, 2}, ten give {1,
    // 5, 10}. With two runs the middle would be 1 again, hence the limit of 3.
    model.economyRuns = {1};
    if (model.runs >= 3) model.economyRuns.push_back((model.runs + 1) / 2);
    if (model.runs >= 2) model.economyRuns.push_back(model.runs);
    // Per economy run, per level: values by seed.
    std::map<int, std::map<int, std::pair<std::vector<double>, std::vector<double>>>> economy;
    // The cursors are never reset between seeds, so purchases and levels must list the seeds in
    // the same order as the runs. A row out of place would hold up those behind it.
    std::size_t nextPurchase = 0;
    std::size_t nextLevel = 0;
    for (const std::uint64_t seed : model.seeds) {
        Levels permanent;
        // Finds the levels a seed started with, which may be above 1. The first recorded purchase
        // of an upgrade tells: buying level 4 means it stood at 3.
        for (const PurchaseRow& p : records.purchases) {
            if (p.seed == seed && p.isPermanent && !permanent.contains(p.upgrade))
                permanent[p.upgrade] = p.levelBought - 1;
        }
        for (const RunRow& r : records.runs) {
            if (r.seed != seed) continue;
            // Both lists are in the order they were recorded: seed, run, time.
            std::vector<const PurchaseRow*> runSide;
            for (; nextPurchase < records.purchases.size() &&
                   records.purchases[nextPurchase].seed == seed &&
                   records.purchases[nextPurchase].run <= r.run;
                 ++nextPurchase) {
                const PurchaseRow& p = records.purchases[nextPurchase];
                // Permanent upgrades are bought before the run and count from its first level. The
                // run's own are held back, to be applied at the level they were bought on.
                if (p.isPermanent) {
                    permanent[p.upgrade] = p.levelBought;
                } else {
                    runSide.push_back(&p);
                }
            }
            Levels run;
            std::size_t applied = 0;
            // Applies the purchases made on levels below the limit, and remembers in applied how
            // far it got. With purchases on levels 2, 2 and 5, limit 5 applies two and limit 6 the
            // third. A purchase without a level counts as level 0 and is applied at once.
            const auto applyBefore = [&run, &runSide, &applied](int levelLimit) {
                for (; applied < runSide.size() && runSide[applied]->level.value_or(0) < levelLimit;
                     ++applied)
                    run[runSide[applied]->upgrade] = runSide[applied]->levelBought;
            };
            const bool economyRun = std::find(model.economyRuns.begin(), model.economyRuns.end(),
                                              r.run) != model.economyRuns.end();
            for (; nextLevel < records.levels.size() && records.levels[nextLevel].seed == seed &&
                   records.levels[nextLevel].run <= r.run;
                 ++nextLevel) {
                const LevelRow& l = records.levels[nextLevel];
                // Purchases made during this level are still left out, so the snapshot below shows
                // the hero as he entered it.
                applyBefore(l.level);
                // Runs are visited in order, so the check for the seed keeps its earliest arrival
                // and ignores later runs.
                if (l.level <= kDifficultyLevels && !reached[l.level].contains(seed))
                    reached[l.level][seed] = Reached{permanent, run};
                if (!economyRun) continue;
                // Now the level's own purchases are added too, since the price wanted is the one
                // at the level's end.
                applyBefore(l.level + 1);
                formulas.Set(permanent, run);
                // The two lists grow together, one entry for each seed that played this level in
                // this run.
                auto& [exp, price] = economy[r.run][l.level];
                exp.push_back(l.expEarned);
                price.push_back(formulas.CheapestRunPrice());
            }
        }
    }
    for (const int run : model.economyRuns) {
        std::vector<LevelEconomy>& line = model.economy.emplace_back();
        for (const auto& [lvl, values] : economy[run]) {
            line.push_back(
                {lvl, Median(values.first).value_or(kNaN), Median(values.second).value_or(kNaN)});
        }
    }

    // Seconds per kill, at the upgrade levels of the median seed (by the
    // hero's damage per second) among those that reached the level.
    const GameProperties& properties = *assets.gameProperties;
    for (const MonsterAsset& monster : assets.units->monsters)
        model.monsterKinds.push_back(monster.monsterType);
    // Points into reached. Looking up further levels may insert entries there, but a std::map
    // never moves its existing ones, so the pointer holds.
    const Reached* last = nullptr;
    for (int lvl = 1; lvl <= kDifficultyLevels; ++lvl) {
        KillTimes times{.level = lvl, .extrapolated = true, .seconds = {}};
        std::vector<std::pair<double, const Reached*>> heroes;
        for (const auto& [seed, state] : reached[lvl]) {
            formulas.Set(state.permanent, state.run);
            // Whole damage times bolts per second: 12 at 1.5 a second ranks as 18.
            const double dps = static_cast<double>(ZuvaController::WholeValue(
                                   formulas.RunValue(UpgradeType::Damage))) *
                               formulas.RunValue(UpgradeType::AttackSpeed);
            heroes.emplace_back(dps, &state);
        }
        if (!heroes.empty()) {
            std::sort(heroes.begin(), heroes.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            // Takes the lower middle, as Median does. The hero is kept for later levels that no
            // seed reached.
            last = heroes[(heroes.size() - 1) / 2].second;
            times.extrapolated = false;
        }
        // No hero is known yet, so there is nothing to extrapolate from and the table stays empty.
        if (!last) break;
        // Needed again because the ranking above left the formulas at the last hero it tried, not
        // at the chosen one.
        formulas.Set(last->permanent, last->run);
        const float damage = ZuvaController::WholeValue(formulas.RunValue(UpgradeType::Damage));
        const float speed = formulas.RunValue(UpgradeType::AttackSpeed);
        const float levelHp =
            LevelsController::EnemiesHpOnLevel(LevelsController::kStartEnemiesHp, properties, lvl);
        for (const MonsterAsset& monster : assets.units->monsters) {
            const float hp = MonsterController::HpOnLevel(levelHp, monster.unitProps.get());
            // One bolt an attack period; every bolt but the last leaves hp above 0.
            const double bolts = std::max(1.0, std::ceil(static_cast<double>(hp) / damage));
            // Zero damage or speed would give an infinite or undefined time, so the entry becomes
            // NaN and still keeps its place among the kinds.
            times.seconds.push_back(damage > 0.0f && speed > 0.0f ? bolts / speed : kNaN);
        }
        model.killTimes.push_back(std::move(times));
    }
    return model;
}
