#pragma once
// The designer table of `zuva upgrades`: every upgrade's value and prices at
// a range of levels, read through the game's own formulas.

#include <memory>
#include <string>

#include "progression/upgrade_so.h"

struct UpgradeTableOptions {
    int fromLevel = 1;
    int toLevel = 10;
    bool csv = false;
};

// Parses "FROM-TO" (1 <= FROM <= TO); false with a message on bad input.
bool ParseLevelRange(const std::string& text, UpgradeTableOptions& options, std::string& error);

std::string FormatUpgradeTable(std::shared_ptr<const UpgradeCatalogue> catalogue,
                               const UpgradeTableOptions& options);
