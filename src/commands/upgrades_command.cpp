#include "commands/upgrades_command.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <ostream>
#include <vector>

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
    const auto parse = [](std::string_view part, int& out) {
        if (part.empty()) return false;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
        return ec == std::errc() && end == part.data() + part.size();
    };
    if (dash == std::string::npos || !parse(std::string_view(text).substr(0, dash), from) ||
        !parse(std::string_view(text).substr(dash + 1), to)) {
        error = fmt::format("--levels: expected FROM-TO, e.g. 1-10, got \"{}\"", text);
        return false;
    }
    if (from < 1 || to < from) {
        error = fmt::format("--levels: need 1 <= FROM <= TO, got {}-{}", from, to);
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

}  // namespace

std::string FormatUpgradeTable(const std::shared_ptr<const UpgradeCatalogue>& catalogue,
                               const UpgradeTableOptions& options) {
    // A scene of the two managers, so every number comes through the game's
    // own GetUpgradeValue; no save file is read or written.
    platform::Engine engine([catalogue](platform::Scene& scene) {
        scene.CreateObject("GameManager")
            .AddComponent<GameManager>(std::make_shared<GameProperties>());
        scene.CreateObject("UpgradesManager").AddComponent<UpgradesManager>(catalogue);
    });
    CoreValues& core = *GameManager::instance->coreValues;
    UpgradesData levels;
    for (const UpgradeSO& upgrade : catalogue->upgrades)
        levels.upgradeEntities.emplace_back(upgrade.upgradeType);
    core.permanentUpgradesData = levels;
    core.levelUpgradesData = levels;

    std::vector<Row> rows;
    rows.push_back({"upgradeType", "level", "value", "goldCost", "expCost"});
    UpgradesManager& upgrades = *UpgradesManager::instance;
    for (const UpgradeSO& upgrade : catalogue->upgrades) {
        for (int level = options.fromLevel; level <= options.toLevel; ++level) {
            // Permanent level L with run level 1 gives the run value at L too.
            SetAllLevels(core.permanentUpgradesData, level);
            SetAllLevels(*core.levelUpgradesData, level);
            const UpgradeType type = upgrade.upgradeType;
            rows.push_back(
                {std::string(ToString(type)), std::to_string(level),
                 FloatText(upgrades.GetUpgradeValue(type, UpgradeValueType::UpgradeValue, true, 0)),
                 FloatText(upgrades.GetUpgradeValue(type, UpgradeValueType::UpgradeCostPermanent,
                                                    true, 0)),
                 FloatText(
                     upgrades.GetUpgradeValue(type, UpgradeValueType::UpgradeCost, false, 0))});
        }
    }

    std::string out;
    if (options.csv) {
        for (const Row& r : rows)
            out += fmt::format("{},{},{},{},{}\n", r.type, r.level, r.value, r.goldCost, r.expCost);
        return out;
    }
    std::size_t widths[5] = {0, 0, 0, 0, 0};
    for (const Row& r : rows) {
        const std::string* cells[5] = {&r.type, &r.level, &r.value, &r.goldCost, &r.expCost};
        for (int i = 0; i < 5; ++i) widths[i] = std::max(widths[i], cells[i]->size());
    }
    for (const Row& r : rows) {
        out +=
            fmt::format("{:<{}}  {:>{}}  {:>{}}  {:>{}}  {:>{}}\n", r.type, widths[0], r.level,
                        widths[1], r.value, widths[2], r.goldCost, widths[3], r.expCost, widths[4]);
    }
    return out;
}

UpgradesCommand::UpgradesCommand(CLI::App& app)
    : Subcommand(app, "upgrades",
                 "Print every upgrade's value, gold cost and experience cost per level") {
    options().add_option("--levels", _levels, "Levels FROM-TO (default 1-10)");
    options().add_flag("--csv", _csv, "Comma-separated output");
}

int UpgradesCommand::Run(const GameAssets& assets, std::ostream& out, std::ostream& errors) const {
    UpgradeTableOptions options;
    options.csv = _csv;
    std::string error;
    if (!_levels.empty() && !ParseLevelRange(_levels, options, error)) {
        errors << "zuva upgrades: " << error << '\n';
        return kExitUsage;
    }
    out << FormatUpgradeTable(assets.upgradeCatalogue, options);
    return kExitOk;
}
