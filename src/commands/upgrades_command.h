#pragma once
// `zuva upgrades`: the designer table of every upgrade's value and prices at
// a range of levels, read through the game's own formulas.

#include <iosfwd>
#include <memory>
#include <string>

#include "progression/upgrade_so.h"
#include "scene/game_context.h"

namespace CLI {
class App;
}

struct UpgradeTableOptions {
    int fromLevel = 1;
    int toLevel = 10;
    bool csv = false;
};

// Parses "FROM-TO" (1 <= FROM <= TO); false with a message on bad input.
bool ParseLevelRange(const std::string& text, UpgradeTableOptions& options, std::string& error);

std::string FormatUpgradeTable(std::shared_ptr<const UpgradeCatalogue> catalogue,
                               const UpgradeTableOptions& options);

// The command on the command line. The parser writes the options into it,
// so it stays where it was made until the parser is done.
class UpgradesCommand {
public:
    // Adds the subcommand and its options to app.
    explicit UpgradesCommand(CLI::App& app);
    UpgradesCommand(const UpgradesCommand&) = delete;
    UpgradesCommand& operator=(const UpgradesCommand&) = delete;

    bool IsChosen() const;
    // The table on out; a bad --levels is one line on errors. Returns the
    // exit status.
    int Run(const GameAssets& assets, std::ostream& out, std::ostream& errors) const;

private:
    CLI::App* _command = nullptr;
    std::string _levels;
    bool _csv = false;
};
