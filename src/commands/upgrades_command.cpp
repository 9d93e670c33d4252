/*
 * Builds the upgrade table by running the game's own value formulas at each requested level. The
 * --levels text is checked and stored while the command line is parsed; Run() later hands the
 * options and the catalogue to WriteUpgradeTable. That drives ForEachRow, which sets up a small
 * scene, changes the levels held by the GameManager before each row and passes the rows to a
 * callback that prints or measures them.
 */
#include "commands/upgrades_command.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <ostream>
#include <sstream>

#include <fmt/format.h>

#include "commands/exit_status.h"
#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "progression/upgrades_manager.h"

bool ParseLevelRange(const std::string& text, UpgradeTableOptions& options, std::string& error) {
    const std::size_t dash = text.find('-');
    int from = 0;
    int to = 0;
    bool tooLarge = false;
    // Accepts a part only if from_chars consumed the whole of it, so "5x" fails. A number too
    // large for int still counts as well formed and sets tooLarge, which leads to the range
    // message instead of the format one.
    const auto parse = [&tooLarge](std::string_view part, int& out) {
        if (part.empty()) return false;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
        if (end != part.data() + part.size()) return false;
        tooLarge |= ec == std::errc::result_out_of_range;
        return ec == std::errc() || ec == std::errc::result_out_of_range;
    };
    if (dash == std::string::npos || !parse(std::string_view(text).substr(0, dash), from) ||
        !parse(std::string_view(text).substr(dash + 1), to)) {
        error = fmt::format("expected FROM-TO, e.g. 1-10, got \"{}\"", text);
        return false;
    }
    // "1--5" splits at the first dash into 1 and -5, passes the parsing above and is refused here
    // because TO is below FROM.
    if (tooLarge || from < 1 || to < from || to > kMaxTableLevel) {
        error = fmt::format("need 1 <= FROM <= TO <= {}, got {}", kMaxTableLevel, text);
        return false;
    }
    options.fromLevel = from;
    options.toLevel = to;
    return true;
}

namespace {

struct Row {
    std::string type;
    std::string level;
    std::string value;
    std::string goldCost;
    std::string expCost;
};

// Shortest text that reads back as the same 32-bit float.
std::string FloatText(float value) { return fmt::format("{}", value); }

void SetAllLevels(UpgradesData& data, int level) {
    for (UpgradeEntity& entity : data.upgradeEntities) entity.upgradeLevel = level;
}

// Calls visit with the header, then every upgrade's row at every level, one
// at a time, so a long range needs no more memory than a short one.
template <class Visit>
void ForEachRow(const std::shared_ptr<const UpgradeCatalogue>& catalogue,
                const UpgradeTableOptions& options, Visit&& visit) {
    // A scene of the two managers, so every number comes through the game's
    // own GetUpgradeValue; no save file is read or written.
    platform::Engine engine([catalogue](platform::Scene& scene) {
        scene.CreateObject("GameManager")
            .AddComponent<GameManager>(std::make_shared<GameProperties>());
        scene.CreateObject("UpgradesManager").AddComponent<UpgradesManager>(catalogue);
    });
    // This reference and the one to the UpgradesManager point into objects of the engine's scene,
    // so they hold only while engine lives, which is until this function returns.
    CoreValues& core = *GameManager::instance->coreValues;
    UpgradesData levels;
    for (const UpgradeSO& upgrade : catalogue->upgrades)
        levels.upgradeEntities.emplace_back(upgrade.upgradeType);
    // Both sets need an entry for each upgrade of the catalogue before SetAllLevels runs, since it
    // changes existing entries and adds none.
    core.permanentUpgradesData = levels;
    core.levelUpgradesData = levels;

    visit(Row{"upgradeType", "level", "value", "goldCost", "expCost"});
    UpgradesManager& upgrades = *UpgradesManager::instance;
    for (const UpgradeSO& upgrade : catalogue->upgrades) {
        // Both ends are included: 1-10 gives ten rows for each upgrade, so 3 upgrades make 30 rows
        // after the header.
        for (int level = options.fromLevel; level <= options.toLevel; ++level) {
            // Permanent level L with run level 1 gives the run value at L too.
            SetAllLevels(core.permanentUpgradesData, level);
            SetAllLevels(*core.levelUpgradesData, level);
            const UpgradeType type = upgrade.upgradeType;
            visit(Row{
                std::string(ToString(type)), std::to_string(level),
                FloatText(upgrades.GetUpgradeValue(type, UpgradeValueType::UpgradeValue, true, 0)),
                FloatText(upgrades.GetUpgradeValue(type, UpgradeValueType::UpgradeCostPermanent,
                                                   true, 0)),
                FloatText(
                    upgrades.GetUpgradeValue(type, UpgradeValueType::UpgradeCost, false, 0))});
        }
    }
}

}  // namespace

void WriteUpgradeTable(const std::shared_ptr<const UpgradeCatalogue>& catalogue,
                       const UpgradeTableOptions& options, std::ostream& out) {
    if (options.csv) {
        // No widths are needed here, so one walk over the levels is enough.
        ForEachRow(catalogue, options, [&out](const Row& r) {
            out << fmt::format("{},{},{},{},{}\n", r.type, r.level, r.value, r.goldCost, r.expCost);
        });
        return;
    }
    // Aligned columns need the widest cell first: one pass to measure, one
    // to print, instead of holding every row.
    std::size_t widths[5] = {0, 0, 0, 0, 0};
    ForEachRow(catalogue, options, [&widths](const Row& r) {
        const std::string* cells[5] = {&r.type, &r.level, &r.value, &r.goldCost, &r.expCost};
        // The header is measured too, so a column is at least as wide as its title: goldCost takes
        // 8 characters even if each price is shorter.
        for (int i = 0; i < 5; ++i) widths[i] = std::max(widths[i], cells[i]->size());
    });
    ForEachRow(catalogue, options, [&out, &widths](const Row& r) {
        // Each width follows its cell, because {:>{}} takes the value first and the width second.
        // A level of 7 in a column 5 wide prints as four spaces and then 7.
        out << fmt::format("{:<{}}  {:>{}}  {:>{}}  {:>{}}  {:>{}}\n", r.type, widths[0], r.level,
                           widths[1], r.value, widths[2], r.goldCost, widths[3], r.expCost,
                           widths[4]);
    });
}

std::string FormatUpgradeTable(const std::shared_ptr<const UpgradeCatalogue>& catalogue,
                               const UpgradeTableOptions& options) {
    std::ostringstream out;
    WriteUpgradeTable(catalogue, options, out);
    return out.str();
}

UpgradesCommand::UpgradesCommand(CLI::App& app)
    : Subcommand(app, "upgrades",
                 "Print every upgrade's value, gold cost and experience cost per level") {
    options()
        .add_option_function<std::string>(
            "--levels",
            [this](const std::string& text) {
                // Runs during parsing. Throwing ValidationError makes CLI11 refuse the command
                // line, so Run() works with a range that passed or with the default 1-10.
                std::string error;
                if (!ParseLevelRange(text, _table, error))
                    throw CLI::ValidationError("--levels", error);
            },
            "Levels FROM-TO, 1 <= FROM <= TO <= " + std::to_string(kMaxTableLevel) +
                " (default 1-10)")
        ->type_name("FROM-TO");
    options().add_flag("--csv", _table.csv, "Comma-separated output");
}

int UpgradesCommand::Run(const GameAssets& assets, std::ostream& out) const {
    WriteUpgradeTable(assets.upgradeCatalogue, _table, out);
    return kExitOk;
}
