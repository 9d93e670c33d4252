#pragma once
// `zuva upgrades`: the designer table of every upgrade's value and prices at
// a range of levels, read through the game's own formulas.

#include <iosfwd>
#include <memory>
#include <string>

#include "commands/subcommand.h"
#include "progression/upgrade_so.h"
#include "scene/game_context.h"

// Past the largest maxLevel a designer would author, so the table can show
// where a formula runs out of float range; 10 upgrades at this level make a
// table of about a million rows.
constexpr int kMaxTableLevel = 100000;

struct UpgradeTableOptions {
    int fromLevel = 1;
    int toLevel = 10;
    bool csv = false;
};

// Parses "FROM-TO" (1 <= FROM <= TO <= kMaxTableLevel); false with a message
// on bad input, options untouched.
bool ParseLevelRange(const std::string& text, UpgradeTableOptions& options, std::string& error);

// Streams the table row by row: memory stays flat over any range.
void WriteUpgradeTable(const std::shared_ptr<const UpgradeCatalogue>& catalogue,
                       const UpgradeTableOptions& options, std::ostream& out);
// The same table as one string, for short ranges.
std::string FormatUpgradeTable(const std::shared_ptr<const UpgradeCatalogue>& catalogue,
                               const UpgradeTableOptions& options);

// `zuva upgrades [--levels FROM-TO] [--csv]`.
class UpgradesCommand final : public Subcommand {
public:
    explicit UpgradesCommand(CLI::App& app);

    // The table on out (the parser has already refused a bad --levels).
    // Returns the exit status.
    int Run(const GameAssets& assets, std::ostream& out) const;

private:
    UpgradeTableOptions _table;
};
