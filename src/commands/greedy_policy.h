#pragma once
// The greedy player's choice in `zuva simulate`: the cheapest upgrade of one
// side (the run's, with experience, or the permanent one, with gold) while
// its row's buy button is enabled. It only chooses; the player clicks.

#include <limits>
#include <vector>

#include "progression/records/upgrade_entity.h"
#include "progression/upgrade_so.h"

class GreedyPolicy {
public:
    explicit GreedyPolicy(bool isPermanent) : _isPermanent(isPermanent) {}

    // The cheapest upgrade if the currency covers its shown price (so its
    // row's button is enabled: both compare the same price), else nullptr.
    // The caller clicks at most once a frame: a free or ever cheaper
    // upgrade then costs frames, never a loop without end.
    const UpgradeSO* ChooseAffordable();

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
