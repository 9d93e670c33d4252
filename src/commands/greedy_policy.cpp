#include "commands/greedy_policy.h"

#include <cmath>

#include "game/game_manager.h"
#include "progression/upgrades_manager.h"

namespace {

// The price a buy button shows: the cost rounded half to even. Kept in a
// double: a cost grown past the int range must not wrap into a bargain.
double ShownPrice(float cost) { return std::nearbyint(static_cast<double>(cost)); }

}  // namespace

bool GreedyPolicy::BuyCheapestIfAffordable() {
    const CurrencyType currency = _isPermanent ? CurrencyType::Gold : CurrencyType::Exp;
    const Cheapest cheapest = GetCheapest();
    if (!cheapest.upgrade) return false;
    if (GameManager::instance->GetCurrencyAmount(currency) < cheapest.price) return false;
    UpgradesManager::instance->MakeUpgrade(cheapest.upgrade->upgradeType, _isPermanent);
    return true;
}

GreedyPolicy::Cheapest GreedyPolicy::GetCheapest() {
    const CoreValues& core = *GameManager::instance->coreValues;
    _now = core.permanentUpgradesData.upgradeEntities;
    if (!_isPermanent && core.levelUpgradesData) {
        const auto& run = core.levelUpgradesData->upgradeEntities;
        _now.insert(_now.end(), run.begin(), run.end());
    }
    if (!_known || _now != _levels) {
        _cheapest = FindCheapest();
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
        const double price = ShownPrice(upgrades.GetUpgradeValue(
            upgrade.upgradeType, UpgradeValueType::UpgradeCost, _isPermanent, 0));
        if (price < best.price) best = {&upgrade, price};
    }
    return best;
}
