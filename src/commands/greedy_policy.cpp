/*
 * Picks the cheapest upgrade of one side by shown price and compares that price with the currency
 * held. The search result is kept together with a copy of the upgrade levels it was made from, so
 * a call that finds the levels unchanged skips the search.
 */
#include "commands/greedy_policy.h"

#include <cstdint>
#include <optional>

#include "game/game_manager.h"
#include "progression/shown_price.h"
#include "progression/upgrades_manager.h"

const UpgradeSO* GreedyPolicy::ChooseAffordable() {
    const CurrencyType currency = _isPermanent ? CurrencyType::Gold : CurrencyType::Exp;
    const Cheapest cheapest = GetCheapest();
    if (!cheapest.upgrade) return nullptr;
    if (GameManager::instance->GetCurrencyAmount(currency) < cheapest.price) return nullptr;
    return cheapest.upgrade;
}

GreedyPolicy::Cheapest GreedyPolicy::GetCheapest() {
    const CoreValues& core = *GameManager::instance->coreValues;
    // The permanent levels are part of the comparison for the run side too, with the run's own
    // levels appended behind them.
    _now = core.permanentUpgradesData.upgradeEntities;
    if (!_isPermanent && core.levelUpgradesData) {
        const auto& run = core.levelUpgradesData->upgradeEntities;
        _now.insert(_now.end(), run.begin(), run.end());
    }
    if (!_known || _now != _levels) {
        _cheapest = FindCheapest();
        // Swapping keeps both buffers, so the next call can fill _now without allocating.
        _levels.swap(_now);
        _known = true;
    }
    return _cheapest;
}

// By the price its button would show; the first of equal prices.
GreedyPolicy::Cheapest GreedyPolicy::FindCheapest() const {
    Cheapest best;
    UpgradesManager& upgrades = *UpgradesManager::instance;
    for (const UpgradeSO& upgrade : upgrades.upgradesData()) {
        const std::optional<std::int32_t> price = ShownPrice(upgrades.GetUpgradeValue(
            upgrade.upgradeType, UpgradeValueType::UpgradeCost, _isPermanent, 0));
        // Without a price the row's button is disabled: nothing to click.
        if (price && *price < best.price) best = {&upgrade, static_cast<double>(*price)};
    }
    return best;
}
