#include "scene/assets/upgrade_catalogue_asset.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "effects/value_format.h"
#include "platform/io/json_parse.h"
#include "progression/upgrades_manager.h"

namespace {

using platform::NonNegative;
using platform::NumberText;
using platform::Positive;

// The menu's mark looks at levels up to maxLevel and the loader evaluates
// every cost up to it; ten times the longest shipped ladder (100).
constexpr int kMaxUpgradeLevel = 1000;

bool IsCost(UpgradeValueType type) { return type != UpgradeValueType::UpgradeValue; }

// The smallest rate that keeps each formula from falling with the level (a
// cost that falls to 0 or below is always affordable, so a buyer never stops).
float LeastRisingRate(BalanceCalculationType type) {
    return type == BalanceCalculationType::Geometric ? 1.0f : 0.0f;
}

// A cost starts above 0 and never falls; every row stays a finite float up to
// maxLevel, so the panels and the buyers always compare real numbers.
void CheckLadder(const platform::JsonReader& r, const UpgradeValuePair& pair, int maxLevel) {
    const bool cost = IsCost(pair.upgradeValueType);
    if (cost) {
        const float least = LeastRisingRate(pair.balanceCalculationType);
        const std::size_t used =
            pair.balanceCalculationType == BalanceCalculationType::ArithmeticArithmetic ? 2 : 1;
        for (std::size_t i = 0; i < used; ++i) {
            if (pair.rates[i] >= least) continue;
            r.Fail(fmt::format("rates[{}]", i),
                   fmt::format("must be at least {} so that the {} cost never falls, got {}",
                               NumberText(least), ToString(pair.balanceCalculationType),
                               NumberText(pair.rates[i])));
        }
    }
    float previous = pair.initialValue;
    for (int level = 1; level <= maxLevel; ++level) {
        const float value = UpgradesManager::CalculateValue(pair.balanceCalculationType,
                                                            pair.initialValue, pair.rates, level);
        if (!std::isfinite(value)) {
            r.Fail("", fmt::format("the {} at level {} is past the float range (maxLevel {})",
                                   cost ? "cost" : "value", level, maxLevel));
        }
        // Rates that pass above still meet rounding; the ladder itself is the test.
        if (cost && value < previous) {
            r.Fail("", fmt::format("the cost falls to {} at level {}, below {}", NumberText(value),
                                   level, NumberText(previous)));
        }
        previous = value;
    }
}

UpgradeValuePair ReadValuePair(const platform::JsonReader& r, int maxLevel) {
    UpgradeValuePair pair{};
    r.Required("upgradeValueType", pair.upgradeValueType, kUpgradeValueTypeTable);
    r.Required("balanceCalculationType", pair.balanceCalculationType, kBalanceCalculationTypeTable);
    // A cost of 0 is always affordable; the stats an upgrade raises are never negative.
    if (IsCost(pair.upgradeValueType)) {
        r.Required("initialValue", pair.initialValue, Positive());
    } else {
        r.Required("initialValue", pair.initialValue, NonNegative());
    }
    // Two at most: no formula reads a third.
    r.RequiredNumbers("rates", pair.rates, {.max = 2});
    const std::size_t needed =
        pair.balanceCalculationType == BalanceCalculationType::ArithmeticArithmetic ? 2 : 1;
    if (pair.rates.size() < needed) {
        r.Fail("rates",
               fmt::format("{} needs {} rates, has {}", ToString(pair.balanceCalculationType),
                           needed, pair.rates.size()));
    }
    CheckLadder(r, pair, maxLevel);
    return pair;
}

UpgradeSO ReadUpgrade(const platform::JsonReader& r) {
    UpgradeSO upgrade;
    r.Required("upgradeName", upgrade.upgradeName);
    r.Required("maxLevel", upgrade.maxLevel, platform::InRange(1, kMaxUpgradeLevel));
    r.Required("valueFormat", upgrade.valueFormat);
    r.Required("upgradeType", upgrade.upgradeType, kUpgradeTypeTable);
    r.Required("upgradeChapterType", upgrade.upgradeChapterType, kUpgradeChapterTypeTable);
    // One row per value type (checked below).
    const platform::ArrayLength rows{.max = kUpgradeValueTypeTable.Values().size()};
    r.RequiredArray("upgradeValuePairs", rows, [&upgrade](const platform::JsonReader& element) {
        upgrade.upgradeValuePairs.push_back(ReadValuePair(element, upgrade.maxLevel));
    });
    r.Required("upgradeIcon", upgrade.upgradeIcon);

    // The rows fill the format every refresh; a format they cannot fill is
    // the designer's to fix now, not a broken row later.
    if (const std::string problem = ValueFormatProblem(upgrade.valueFormat); !problem.empty()) {
        r.Fail("valueFormat", problem);
    }
    for (UpgradeValueType type : kUpgradeValueTypeTable.Values()) {
        const auto count =
            std::count_if(upgrade.upgradeValuePairs.begin(), upgrade.upgradeValuePairs.end(),
                          [type](const UpgradeValuePair& p) { return p.upgradeValueType == type; });
        if (count == 0) r.Fail("upgradeValuePairs", fmt::format("no {} row", ToString(type)));
        if (count > 1)
            r.Fail("upgradeValuePairs", fmt::format("{} rows of {}", count, ToString(type)));
    }
    return upgrade;
}

}  // namespace

UpgradeCatalogue ReadUpgradeCatalogue(const platform::JsonReader& reader) {
    UpgradeCatalogue catalogue;
    // Each upgrade type once, each chapter once (checked below).
    const platform::ArrayLength upgrades{.max = kUpgradeTypeTable.Values().size()};
    const platform::ArrayLength chapters{.max = kUpgradeChapterTypeTable.Values().size()};
    reader.RequiredArray("upgrades", upgrades, [&catalogue](const platform::JsonReader& element) {
        const UpgradeSO upgrade = ReadUpgrade(element);
        for (const UpgradeSO& earlier : catalogue.upgrades) {
            if (earlier.upgradeType == upgrade.upgradeType) {
                element.Fail("upgradeType", fmt::format("duplicate upgrade type {}",
                                                        ToString(upgrade.upgradeType)));
            }
        }
        catalogue.upgrades.push_back(upgrade);
    });
    reader.RequiredArray("chapters", chapters, [&catalogue](const platform::JsonReader& element) {
        UpgradesChapterSO chapter;
        element.Required("chapterBgSprite", chapter.chapterBgSprite);
        element.Required("chapterIconSprite", chapter.chapterIconSprite);
        element.Required("upgradeBgSprite", chapter.upgradeBgSprite);
        element.Required("upgradeChapterType", chapter.upgradeChapterType,
                         kUpgradeChapterTypeTable);
        for (const UpgradesChapterSO& earlier : catalogue.chapters) {
            if (earlier.upgradeChapterType == chapter.upgradeChapterType) {
                element.Fail(
                    "upgradeChapterType",
                    fmt::format("duplicate chapter {}", ToString(chapter.upgradeChapterType)));
            }
        }
        catalogue.chapters.push_back(chapter);
    });
    for (std::size_t i = 0; i < catalogue.upgrades.size(); ++i) {
        const UpgradeChapterType type = catalogue.upgrades[i].upgradeChapterType;
        const bool hasChapter = std::any_of(
            catalogue.chapters.begin(), catalogue.chapters.end(),
            [type](const UpgradesChapterSO& c) { return c.upgradeChapterType == type; });
        if (!hasChapter) {
            throw platform::JsonError(reader.File(),
                                      fmt::format("upgrades[{}].upgradeChapterType", i),
                                      fmt::format("no chapter of type {}", ToString(type)));
        }
    }
    return catalogue;
}

UpgradeCatalogue LoadUpgradeCatalogue(const std::filesystem::path& file) {
    const platform::JsonValue root = platform::json::LoadFile(file);
    return ReadUpgradeCatalogue(platform::JsonReader(root, file.string()));
}
