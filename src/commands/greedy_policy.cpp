#include "commands/greedy_policy.h"

#include <cmath>

#include "game/game_manager.h"
#include "progression/upgrades_manager.h"

namespace {

// The price a buy button shows: the cost rounded half to even.
int ShownPrice(float cost) { return static_cast<int>(std::nearbyint(cost)); }

}  // namespace

int GreedyPolicy::BuyWhileAffordable() {
    const CurrencyType currency = _isPermanent ? CurrencyType::Gold : CurrencyType::Exp;
    int bought = 0;
    for (;;) {
        const Cheapest cheapest = GetCheapest();
        if (!cheapest.upgrade) return bought;
        if (GameManager::instance->GetCurrencyAmount(currency) <
            static_cast<double>(cheapest.price))
            return bought;
        UpgradesManager::instance->MakeUpgrade(cheapest.upgrade->upgradeType, _isPermanent);
        ++bought;
    }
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
        const int price = ShownPrice(upgrades.GetUpgradeValue(
            upgrade.upgradeType, UpgradeValueType::UpgradeCost, _isPermanent, 0));
        if (price < best.price) best = {&upgrade, price};
    }
    return best;
}
