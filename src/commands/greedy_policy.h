#pragma once
// The greedy player of `zuva simulate`: buys the cheapest upgrade of one side
// (the run's, with experience, or the permanent one, with gold) whenever its
// buy button would be enabled, one click at a time.

#include <limits>
#include <vector>

#include "progression/records/upgrade_entity.h"
#include "progression/upgrade_so.h"

class GreedyPolicy {
public:
    explicit GreedyPolicy(bool isPermanent) : _isPermanent(isPermanent) {}

    // Buys one level of the cheapest upgrade if the currency covers its
    // shown price; returns whether it bought. One call stands for one click,
    // so the caller calls it at most once a frame: a free or ever cheaper
    // upgrade then costs frames, never a loop without end.
    bool BuyCheapestIfAffordable();

private:
    struct Cheapest {
        const UpgradeSO* upgrade = nullptr;
        // Infinite while nothing has a price.
        double price = std::numeric_limits<double>::infinity();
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
