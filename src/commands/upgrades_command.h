#pragma once
// `zuva upgrades`: the designer table of every upgrade's value and prices at
// a range of levels, read through the game's own formulas.

#include <iosfwd>
#include <memory>
#include <string>

#include "commands/subcommand.h"
#include "progression/upgrade_so.h"
#include "scene/game_context.h"

struct UpgradeTableOptions {
    int fromLevel = 1;
    int toLevel = 10;
    bool csv = false;
};

// Parses "FROM-TO" (1 <= FROM <= TO); false with a message on bad input.
bool ParseLevelRange(const std::string& text, UpgradeTableOptions& options, std::string& error);

std::string FormatUpgradeTable(const std::shared_ptr<const UpgradeCatalogue>& catalogue,
                               const UpgradeTableOptions& options);

// `zuva upgrades [--levels FROM-TO] [--csv]`.
class UpgradesCommand final : public Subcommand {
public:
    explicit UpgradesCommand(CLI::App& app);

    // The table on out; a bad --levels is one line on errors. Returns the
    // exit status.
    int Run(const GameAssets& assets, std::ostream& out, std::ostream& errors) const;

private:
    std::string _levels;
    bool _csv = false;
};
