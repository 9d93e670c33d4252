#pragma once
// The greedy player of `zuva simulate`: buys the cheapest upgrade of one side
// (the run's, with experience, or the permanent one, with gold) whenever its
// buy button would be enabled.

#include <limits>
#include <vector>

#include "progression/records/upgrade_entity.h"
#include "progression/upgrade_so.h"

class GreedyPolicy {
public:
    explicit GreedyPolicy(bool isPermanent) : _isPermanent(isPermanent) {}

    // Buys until the cheapest is out of reach; returns how many were bought.
    int BuyWhileAffordable();

private:
    struct Cheapest {
        const UpgradeSO* upgrade = nullptr;
        int price = std::numeric_limits<int>::max();
    };

    // Prices move only with upgrade levels, so the cheapest is worked out
    // again only when a level changed (the policy looks every frame).
    Cheapest GetCheapest();
    Cheapest FindCheapest() const;

    bool _isPermanent;
    bool _known = false;
    Cheapest _cheapest;
    std::vector<UpgradeEntity> _levels;
    std::vector<UpgradeEntity> _now;
};
