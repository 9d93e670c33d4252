/*
 * Turns the game's events and a look at each frame into rows for one seed. A purchase is found by
 * comparing the upgrade levels kept from last time with those after the event; a change of level
 * is found by comparing currLevel with the level held in _open. _open keeps the totals from the
 * level's start, and CloseLevel writes the differences. The calls of a run must keep their order,
 * since each sets the starting values that the next measures from.
 */
#include "commands/report/balance_recorder.h"

#include <cassert>

#include "game/game_manager.h"
#include "game/levels_controller.h"
#include "platform/time/time.h"
#include "progression/upgrades_manager.h"
#include "units/zuva_controller.h"

namespace {

// Goes through the instance at each call, as the manager is a new one once the scene is rebuilt.
double Exp() { return GameManager::instance->GetCurrencyAmount(CurrencyType::Exp); }
double GoldEarned() { return GameManager::instance->coreValues->goldEarnedOnLvl; }

// The first entry whose level rose since before, if any.
const UpgradeEntity* Raised(const std::vector<UpgradeEntity>& before,
                            const std::vector<UpgradeEntity>& now) {
    // An upgrade type that is missing from before is passed over, having no level to compare with.
    // The result points into now and is valid only as long as that list is.
    for (const UpgradeEntity& entity : now) {
        for (const UpgradeEntity& old : before) {
            if (old.upgradeType == entity.upgradeType && entity.upgradeLevel > old.upgradeLevel)
                return &entity;
        }
    }
    return nullptr;
}

}  // namespace

void BalanceRecorder::TakeLevels(std::vector<UpgradeEntity>& permanent,
                                 std::vector<UpgradeEntity>& run) const {
    const CoreValues& core = *GameManager::instance->coreValues;
    permanent = core.permanentUpgradesData.upgradeEntities;
    // Cleared first because the save may hold no run upgrades, and levels left from an earlier
    // call would then pass for current ones.
    run.clear();
    if (core.levelUpgradesData) run = core.levelUpgradesData->upgradeEntities;
}

void BalanceRecorder::BeginRun(int run) {
    _run = run;
    _inRun = false;
    _kills = 0;
    _open = OpenLevel{};
    // As the run line counts experience: every rise, from 0 on.
    _lastExp = 0.0;
    // The starting point for the first purchase of the menu; without it Raised would compare with
    // the levels of the run before, or with nothing.
    TakeLevels(_permanent, _runLevels);
    GameManager& game = *GameManager::instance;
    // The callbacks hold this, so the recorder must stay where it is in memory until EndRun resets
    // the subscriptions.
    _onUpgrade =
        platform::Subscribe(UpgradesManager::instance->upgradeMade, [this] { OnUpgradeMade(); });
    _onStart = platform::Subscribe(game.gameStarted, [this] {
        _lastExp = Exp();
        // The run's levels were just reset to 1.
        TakeLevels(_permanent, _runLevels);
    });
    _onCurrency = platform::Subscribe(game.currencyEarned, [this](CurrencyType type, bool) {
        if (type != CurrencyType::Exp) return;
        const double now = Exp();
        // Only rises count, but a lower balance still moves the base. Balances of 100, 70 and 75
        // seen in turn from 0 add 100, 0 and 5, so 105.
        if (now > _lastExp) _open.exp += now - _lastExp;
        _lastExp = now;
    });
}

void BalanceRecorder::RunStarted(double runStart) {
    _inRun = true;
    _runStart = runStart;
    // Experience may have come in since BeginRun, and replacing _open would lose it, so it is
    // carried into the first level.
    const double exp = _open.exp;
    // The first level starts with the run, in the frame of the click on play.
    _open = OpenLevel{.level = LevelsController::instance->currLevel,
                      .start = runStart,
                      .killsBefore = 0,
                      .goldBefore = GoldEarned(),
                      .exp = exp};
}

void BalanceRecorder::OnUpgradeMade() {
    std::vector<UpgradeEntity> permanent;
    std::vector<UpgradeEntity> run;
    TakeLevels(permanent, run);
    // Permanent levels are compared first and run levels only if none of those rose, so one event
    // gives at most one row.
    const UpgradeEntity* bought = Raised(_permanent, permanent);
    const bool isPermanent = bought != nullptr;
    if (!bought) bought = Raised(_runLevels, run);
    if (bought) {
        PurchaseRow row;
        row.seed = _seed;
        row.run = _run;
        if (!isPermanent && _inRun) {
            row.second = platform::Time::time() - _runStart;
            row.level = LevelsController::instance->currLevel;
        }
        row.upgrade = bought->upgradeType;
        row.isPermanent = isPermanent;
        row.levelBought = bought->upgradeLevel;
        // The cost at the level before this one, by the formula the purchase charged.
        row.cost = UpgradesManager::instance->GetUpgradeValue(
            bought->upgradeType, UpgradeValueType::UpgradeCost, isPermanent, -1);
        row.balanceAfter = GameManager::instance->GetCurrencyAmount(
            isPermanent ? CurrencyType::Gold : CurrencyType::Exp);
        _records.purchases.push_back(row);
    }
    // The new levels become the base for the next event, even when no rise was found, so that one
    // purchase is not recorded twice.
    _permanent.swap(permanent);
    _runLevels.swap(run);
}

// Writes the row but leaves _open as it was; opening the next level is up to the caller. With 37
// kills so far and 25 before the level, the row gets 12.
void BalanceRecorder::CloseLevel() {
    const double now = platform::Time::time();
    LevelRow row;
    row.seed = _seed;
    row.run = _run;
    row.level = _open.level;
    row.startSecond = _open.start - _runStart;
    row.seconds = now - _open.start;
    row.kills = _kills - _open.killsBefore;
    row.goldEarned = GoldEarned() - _open.goldBefore;
    row.expEarned = _open.exp;
    // The hero may be gone by now, and the row then gets 0 health.
    const ZuvaController* hero = LevelsController::instance->zuvaController.Get();
    row.heroHp = hero ? hero->hp : 0.0f;
    _records.levels.push_back(row);
}

void BalanceRecorder::AfterFrame(int killsSoFar) {
    assert(_inRun && "RunStarted comes first");
    // Set before the level is compared, so that the kills of the frame in which it changes go to
    // the level that ended. The next one starts from the same count, and no kill is counted twice.
    _kills = killsSoFar;
    const int level = LevelsController::instance->currLevel;
    if (level == _open.level) return;
    // Whatever came in the frame of the change (the level's own reward
    // among it) belongs to the level that ended.
    CloseLevel();
    _open = OpenLevel{.level = level,
                      .start = platform::Time::time(),
                      .killsBefore = _kills,
                      .goldBefore = GoldEarned(),
                      .exp = 0.0};
}

void BalanceRecorder::EndRun(const platform::JsonValue& line) {
    RunRow row;
    row.seed = _seed;
    row.run = line.at("run").get<int>();
    row.levelReached = line.at("levelReached").get<int>();
    row.maxLevel = line.at("maxLevel").get<int>();
    row.goldEarned = line.at("goldEarned").get<double>();
    row.gold = line.at("gold").get<double>();
    row.expEarned = line.at("expEarned").get<double>();
    row.gameSeconds = line.at("gameSeconds").get<double>();
    row.frames = line.at("frames").get<std::int64_t>();
    row.kills = line.at("kills").get<int>();
    row.runPurchases = line.at("runPurchases").get<int>();
    row.permanentPurchases = line.at("permanentPurchases").get<int>();
    row.timedOut = line.at("timedOut").get<bool>();
    _records.runs.push_back(row);

    // The last level ends with the run: its kills and gold up to the line's totals.
    _kills = row.kills;
    // Reads the time, the gold and the hero from the running game, so EndRun has to be called
    // before the scene is taken down.
    CloseLevel();
    _onUpgrade.Reset();
    _onStart.Reset();
    _onCurrency.Reset();
    _inRun = false;
}
