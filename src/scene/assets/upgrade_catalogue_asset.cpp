#include "scene/assets/upgrade_catalogue_asset.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "platform/io/json_parse.h"

namespace {

UpgradeValuePair ReadValuePair(const platform::JsonReader& r) {
    UpgradeValuePair pair{};
    r.Required("upgradeValueType", pair.upgradeValueType, kUpgradeValueTypeTable);
    r.Required("balanceCalculationType", pair.balanceCalculationType, kBalanceCalculationTypeTable);
    r.Required("initialValue", pair.initialValue);
    r.RequiredNumbers("rates", pair.rates);
    const std::size_t needed =
        pair.balanceCalculationType == BalanceCalculationType::ArithmeticArithmetic ? 2 : 1;
    if (pair.rates.size() < needed) {
        r.Fail("rates",
               fmt::format("{} needs {} rates, has {}", ToString(pair.balanceCalculationType),
                           needed, pair.rates.size()));
    }
    return pair;
}

UpgradeSO ReadUpgrade(const platform::JsonReader& r) {
    UpgradeSO upgrade;
    r.Required("upgradeName", upgrade.upgradeName);
    r.Required("maxLevel", upgrade.maxLevel);
    r.Required("valueFormat", upgrade.valueFormat);
    r.Required("upgradeType", upgrade.upgradeType, kUpgradeTypeTable);
    r.Required("upgradeChapterType", upgrade.upgradeChapterType, kUpgradeChapterTypeTable);
    r.RequiredArray("upgradeValuePairs", [&upgrade](const platform::JsonReader& element) {
        upgrade.upgradeValuePairs.push_back(ReadValuePair(element));
    });
    r.Required("upgradeIcon", upgrade.upgradeIcon);

    if (upgrade.valueFormat.find("{0}") == std::string::npos) {
        r.Fail("valueFormat", "needs the placeholder {0}");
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
    reader.RequiredArray("upgrades", [&catalogue](const platform::JsonReader& element) {
        const UpgradeSO upgrade = ReadUpgrade(element);
        for (const UpgradeSO& earlier : catalogue.upgrades) {
            if (earlier.upgradeType == upgrade.upgradeType) {
                element.Fail("upgradeType", fmt::format("duplicate upgrade type {}",
                                                        ToString(upgrade.upgradeType)));
            }
        }
        catalogue.upgrades.push_back(upgrade);
    });
    reader.RequiredArray("chapters", [&catalogue](const platform::JsonReader& element) {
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
