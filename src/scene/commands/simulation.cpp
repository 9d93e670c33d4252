/*
 * Plays a number of runs without a display and writes one JSON line per run, then a summary line.
 * RunSimulation sets up a save folder and an engine, starts each run from the menu, steps frames
 * until the run ends or exceeds its game-time limit, and returns to the menu for the next. Under
 * the greedy policy it buys permanent upgrades before a run and run upgrades after each frame. The
 * game's singletons are read again for each run, because returning to the menu rebuilds the scene.
 */
#include "scene/commands/simulation.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

#include "effects/effects_manager.h"
#include "effects/object_pooler.h"
#include "game/game_manager.h"
#include "game/levels_controller.h"
#include "game/monster_spawner.h"
#include "platform/core/engine.h"
#include "platform/io/data_folder.h"
#include "platform/io/json_value.h"
#include "platform/io/json_write.h"
#include "platform/random/random.h"
#include "platform/time/headless_driver.h"
#include "platform/time/time.h"
#include "progression/upgrades_manager.h"
#include "scene/game_scene.h"
#include "units/monster_controller.h"
#include "units/zuva_controller.h"

namespace fs = std::filesystem;

namespace {

// The price a buy button shows: the cost rounded half to even.
int ShownPrice(float cost) { return static_cast<int>(std::nearbyint(cost)); }

// A null upgrade means that none was found; the highest int as starting price lets the first real
// price win.
struct Cheapest {
    const UpgradeSO* upgrade = nullptr;
    int price = std::numeric_limits<int>::max();
};

// The cheapest upgrade of one side, by the price its button would show.
Cheapest CheapestUpgrade(bool isPermanent) {
    Cheapest best;
    UpgradesManager& upgrades = *UpgradesManager::instance;
    for (const UpgradeSO& upgrade : upgrades.upgradesData()) {
        const int price = ShownPrice(upgrades.GetUpgradeValue(
            upgrade.upgradeType, UpgradeValueType::UpgradeCost, isPermanent, 0));
        // The strict comparison keeps the first of equal prices: with 12, 10 and 10 the second
        // upgrade is chosen, so runs stay repeatable.
        if (price < best.price) best = {&upgrade, price};
    }
    return best;
}

// Prices move only with upgrade levels, so the cheapest is worked out again
// only when a level changed (the policy looks every frame).
class CheapestWatch {
public:
    explicit CheapestWatch(bool isPermanent) : _isPermanent(isPermanent) {}
    Cheapest Get() {
        const CoreValues& core = *GameManager::instance->coreValues;
        _now = core.permanentUpgradesData.upgradeEntities;
        // The run side watches the permanent levels as well as its own, so a change in either
        // makes it look for the cheapest again.
        if (!_isPermanent && core.levelUpgradesData) {
            const auto& run = core.levelUpgradesData->upgradeEntities;
            _now.insert(_now.end(), run.begin(), run.end());
        }
        // The flag forces the first search. Without it, an empty level list would equal the empty
        // starting list, and the default result with no upgrade would be returned.
        if (!_known || _now != _levels) {
            _cheapest = CheapestUpgrade(_isPermanent);
            // Swapping keeps both buffers for reuse. What is left in the working list does not
            // matter, as the next call overwrites it.
            _levels.swap(_now);
            _known = true;
        }
        return _cheapest;
    }
    bool isPermanent() const { return _isPermanent; }

private:
    bool _isPermanent;
    bool _known = false;
    Cheapest _cheapest;
    std::vector<UpgradeEntity> _levels;
    std::vector<UpgradeEntity> _now;
};

// Buys the cheapest upgrade of the side while its button would be enabled.
int BuyWhileAffordable(CheapestWatch& watch) {
    const CurrencyType currency = watch.isPermanent() ? CurrencyType::Gold : CurrencyType::Exp;
    int bought = 0;
    // Each purchase changes a level, so the next pass may find another upgrade cheapest. The loop
    // counts on MakeUpgrade to spend the currency or raise the price, because nothing else here
    // ends it.
    for (;;) {
        const Cheapest cheapest = watch.Get();
        if (!cheapest.upgrade) return bought;
        // The amount is compared with the rounded price: a cost of 10.4 shows as 10, so an amount
        // of 10 is enough.
        if (GameManager::instance->GetCurrencyAmount(currency) <
            static_cast<double>(cheapest.price))
            return bought;
        UpgradesManager::instance->MakeUpgrade(cheapest.upgrade->upgradeType, watch.isPermanent());
        ++bought;
    }
}

// Owns a fresh folder and deletes it with its contents when destroyed. It must not be copied,
// since the first copy to go would delete the folder under the other.
class TempFolder {
public:
    TempFolder() {
        std::random_device device;
        for (;;) {
            path = fs::temp_directory_path() / ("zuva-simulate-" + std::to_string(device()));
            // The call returns false when the folder already exists, so another name is drawn and
            // an existing folder is never taken over. Other failures throw.
            if (fs::create_directory(path)) break;
        }
    }
    ~TempFolder() {
        // Errors are dropped here because an exception leaving a destructor would end the program.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

struct RunRecord {
    int levelReached = 0;
    double expEarned = 0.0;
    double gameSeconds = 0.0;
    std::int64_t frames = 0;
    int kills = 0;
    int runPurchases = 0;
    int permanentPurchases = 0;
    bool timedOut = false;
};

// What a designer needs to see why a run never ended.
void ReportStuckRun(int run, std::ostream& errors) {
    const LevelsController& levels = *LevelsController::instance;
    const MonsterSpawner& spawner = *MonsterSpawner::instance;
    const EffectsManager& effects = *EffectsManager::instance;
    // The hero and the pooler may be absent and are tested before use; the levels, spawner and
    // effects objects must exist.
    const ZuvaController* hero = levels.zuvaController.Get();
    errors << "zuva simulate: run " << run << " timed out on level " << levels.currLevel
           << ": timer " << levels.levelTimer << ", changing level "
           << (levels.isAdvancingLevel() ? "yes" : "no") << ", released "
           << spawner.spawnedMonstersOnCurrLevel << " of "
           << spawner.toSpawnMonstersTypesOnCurrLevel.size() << ", alive "
           << spawner.AliveMonsters().size() << ", coins lying " << effects.currLevelGolds.size()
           << ", collected early " << effects.currLevelCollectedGolds;
    if (hero) errors << ", hero hp " << hero->hp << "/" << hero->initialHp;
    errors << ", in the monster list " << spawner.monsters.size();
    if (const ObjectPooler* pooler = ObjectPooler::instance) {
        const auto free = pooler->poolDictionary.find(ObjectType::MonsterGold);
        if (free != pooler->poolDictionary.end()) errors << ", free coins " << free->second.size();
    }
    for (const auto& monster : spawner.monsters) {
        // Keeps only monsters that are dead but still listed, which can hold a level open; their
        // routines and activity show what they are waiting for.
        if (!monster || monster->IsAlive()) continue;
        errors << "\n  dying monster " << ToString(monster->monsterType) << " active "
               << monster->gameObject().activeInHierarchy() << " routines "
               << monster->routineCount() << " hp " << monster->hp << " ["
               << monster->scene().routines().Describe(*monster) << "] now "
               << platform::Time::time() << " y " << monster->transform().Position().y;
    }
    for (const auto& monster : spawner.AliveMonsters()) {
        const platform::Vec3 p = monster->transform().Position();
        // Without a hero, distances are measured from the world's origin.
        const platform::Vec3 h = hero ? hero->transform().Position() : platform::Vec3{0.0f};
        errors << "\n  monster " << ToString(monster->monsterType) << " at distance "
               << platform::GroundDistance(p, h) << " hp " << monster->hp;
    }
    errors << '\n';
}

}  // namespace

int RunSimulation(const GameAssets& assets, const SimulationOptions& options, std::ostream& out,
                  std::ostream& errors) {
    // Declared before the engine so that it is destroyed after it: the folder is removed only once
    // the engine and the preferences that use it are gone.
    std::optional<TempFolder> temp;
    fs::path folder;
    if (options.dataDir) {
        const platform::DataFolderResult resolved = platform::DataFolder::Resolve(options.dataDir);
        // An unusable data folder is the one case that returns 1, before any engine is made.
        if (!resolved.Ok()) {
            errors << "zuva simulate: " << resolved.error << '\n';
            return 1;
        }
        folder = resolved.path;
    } else {
        // Without a given folder the simulation starts from empty saves, and progress carries over
        // between its runs but not beyond them.
        temp.emplace();
        folder = temp->path;
    }

    GameContext context;
    context.assets = assets;
    context.dataFolder = folder;
    context.preferences = std::make_shared<platform::Preferences>(folder);

    // The engine calls this function for every scene it builds, including each return to the menu.
    // It refers to the context, which must therefore outlive the engine.
    platform::Engine engine([&context](platform::Scene& scene) { BuildGameScene(scene, context); },
                            platform::EngineOptions{.seed = options.seed});
    platform::HeadlessDriver driver(engine);
    driver.StepFrames(1);  // the menu's first frame

    // Timing starts after the first menu frame, so the initial scene build does not count towards
    // the speedup.
    const auto wallStart = std::chrono::steady_clock::now();
    double totalGameSeconds = 0.0;
    const bool greedy = options.policy == SimulationPolicy::Greedy;

    for (int run = 1; run <= options.runs; ++run) {
        RunRecord record;
        if (greedy) {
            // Permanent upgrades are bought before StartLevel, so they are in force from the run's
            // first frame.
            CheapestWatch permanent(true);
            record.permanentPurchases = BuyWhileAffordable(permanent);
        }

        GameManager& game = *GameManager::instance;
        bool ended = false;
        double lastExp = 0.0;
        platform::Subscription onEnd =
            platform::Subscribe(game.gameEnded, [&ended] { ended = true; });
        platform::Subscription onCurrency =
            platform::Subscribe(game.currencyEarned, [&record, &lastExp](CurrencyType type, bool) {
                if (type != CurrencyType::Exp) return;
                const double now = GameManager::instance->GetCurrencyAmount(CurrencyType::Exp);
                // Only rises are added, while the last amount follows every report. From 10,
                // reports of 15, 3 and 7 add 5, nothing and 4, so 9 in total.
                if (now > lastExp) record.expEarned += now - lastExp;
                lastExp = now;
            });

        game.StartLevel();
        // Read again after the start, so later gains are measured from the run's opening amount
        // and not from 0.
        lastExp = game.GetCurrencyAmount(CurrencyType::Exp);
        const double start = platform::Time::time();
        const std::int64_t startFrame = platform::Time::frameCount();
        std::vector<platform::Ref<MonsterController>> alive;
        CheapestWatch runSide(false);
        while (!ended) {
            driver.StepFrames(1);
            // Kills: monsters that were alive last frame and are not now.
            for (const auto& monster : alive) {
                // A reference that has become empty counts as a kill too, because a dead monster
                // may be gone before this check.
                if (!monster || !monster->IsAlive()) ++record.kills;
            }
            // The list is refilled only after the count, so it holds the monsters alive at the end
            // of this frame for comparison after the next. A monster is counted once, since the
            // dead are not added again.
            alive.clear();
            for (const auto& monster : MonsterSpawner::instance->monsters) {
                if (monster && monster->IsAlive()) alive.push_back(monster);
            }
            // No purchase is made in the frame that ends the run.
            if (greedy && !ended) record.runPurchases += BuyWhileAffordable(runSide);
            // Tested after the step, so with a limit of 600 the run stops at the first frame past
            // 600 game seconds.
            if (platform::Time::time() - start > options.maxGameSeconds) {
                record.timedOut = true;
                ReportStuckRun(run, errors);
                break;
            }
        }
        // The level, like the gold and experience below, is read before LoadMenu, while this run's
        // objects are still in place.
        record.levelReached = LevelsController::instance->currLevel;
        if (ended) {
            // The end-of-run window opens 2 s after the death.
            driver.StepGameSeconds(2.0);
            driver.StepFrames(1);
        }
        // Includes the 2 seconds waited for the window, as does the frame count.
        record.gameSeconds = platform::Time::time() - start;
        record.frames = platform::Time::frameCount() - startFrame;
        totalGameSeconds += record.gameSeconds;

        platform::JsonValue line = platform::JsonValue::object();
        line["run"] = run;
        line["levelReached"] = record.levelReached;
        line["maxLevel"] = game.coreValues->maxLevel;
        line["goldEarned"] = platform::json::Number(game.coreValues->goldEarnedOnLvl);
        line["gold"] = platform::json::Number(game.GetCurrencyAmount(CurrencyType::Gold));
        line["expEarned"] = platform::json::Number(record.expEarned);
        line["gameSeconds"] = platform::json::Number(record.gameSeconds);
        line["frames"] = record.frames;
        line["kills"] = record.kills;
        line["runPurchases"] = record.runPurchases;
        line["permanentPurchases"] = record.permanentPurchases;
        line["timedOut"] = record.timedOut;
        out << platform::json::Dump(line) << '\n';
        // Flushed per run, so finished results can be read while a long simulation goes on.
        out.flush();

        // The handlers refer to variables of this pass, so they are detached before the scene is
        // rebuilt.
        onEnd.Reset();
        onCurrency.Reset();
        // Leaving the end-of-run window: save and rebuild the scene.
        LevelsController::instance->LoadMenu();
        // The first step lets the requested scene change happen.
        driver.StepFrames(1);
        driver.StepFrames(1);  // the new menu's first frame
    }

    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    platform::JsonValue summary = platform::JsonValue::object();
    summary["runs"] = options.runs;
    summary["wallSeconds"] = platform::json::Number(wallSeconds);
    summary["gameSeconds"] = platform::json::Number(totalGameSeconds);
    // Game seconds per real second: 600 played in 2 gives 300. A measured time of zero gives 0
    // instead of a division by zero.
    summary["speedup"] =
        platform::json::Number(wallSeconds > 0.0 ? totalGameSeconds / wallSeconds : 0.0);
    out << platform::json::Dump(summary) << '\n';
    // A timed-out run still ends with 0; callers must look at timedOut in its line.
    return 0;
}
