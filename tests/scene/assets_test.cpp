/*
 * Runs the authored JSON assets through their loaders as they stand, then runs damaged copies of
 * two of them and compares the error text exactly. A bad case parses the real file, changes it in
 * memory, writes the result to a temporary folder and loads it from there, so the authored files
 * stay untouched. The loaders report trouble by throwing platform::JsonError, whose text is the
 * file's path, a colon and the message.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "common/temp_folder.h"
#include "platform/animation/animator_controller_loader.h"
#include "platform/io/json_error.h"
#include "scene/assets/asset_folder.h"
#include "scene/assets/game_properties_asset.h"
#include "scene/assets/upgrade_catalogue_asset.h"

namespace {

std::filesystem::path Assets() { return ResolveAssetFolder(std::nullopt); }

TEST(Assets, TheAuthoredFilesLoad) {
    const UpgradeCatalogue catalogue = LoadUpgradeCatalogue(Assets() / "upgrades.json");
    EXPECT_EQ(catalogue.upgrades.size(), 10u);
    // Fatal, unlike the count above, because the next check indexes chapters[0].
    ASSERT_EQ(catalogue.chapters.size(), 3u);
    EXPECT_EQ(catalogue.chapters[0].upgradeChapterType, UpgradeChapterType::Combat);
    const GameProperties properties = LoadGameProperties(Assets() / "game_properties.json");
    EXPECT_GT(properties.averageLevelDuration, 0.0f);
}

// Each case damages the real upgrades file in one place and names the message.
struct BadCatalogueCase {
    const char* name;
    // A plain function pointer: the cases' lambdas convert to it because they capture nothing. It
    // edits the document in place.
    void (*damage)(nlohmann::json&);
    const char* message;  // after "<file>: "
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case type; a failure then shows the case's name instead of raw bytes.
void PrintTo(const BadCatalogueCase& c, std::ostream* os) { *os << c.name; }

class BadCatalogue : public ::testing::TestWithParam<BadCatalogueCase> {};

TEST_P(BadCatalogue, StopsWithOneLineNamingTheFieldAndTheProblem) {
    nlohmann::json doc = nlohmann::json::parse(ReadText(Assets() / "upgrades.json"));
    GetParam().damage(doc);
    TempFolder dir;
    const auto file = dir / "upgrades.json";
    WriteText(file, doc.dump());
    try {
        LoadUpgradeCatalogue(file);
        // Reached when the damaged file loads without an error. An exception of another type
        // passes the catch below and fails the test too.
        FAIL() << "loaded";
    } catch (const platform::JsonError& error) {
        const std::string what = error.what();
        EXPECT_EQ(what, file.string() + ": " + GetParam().message);
        EXPECT_EQ(what.find('\n'), std::string::npos);
    }
}

// The damages address rows by index and so depend on the order in upgrades.json. Taking out the
// third chapter, for one, is reported on upgrades[8], a row left without its chapter, and not on
// the chapters list.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCatalogue,
    ::testing::Values(
        BadCatalogueCase{"missing_field",
                         [](nlohmann::json& d) { d["upgrades"][3].erase("maxLevel"); },
                         "upgrades[3].maxLevel: missing field"},
        BadCatalogueCase{"ill_typed",
                         [](nlohmann::json& d) { d["upgrades"][1]["upgradeName"] = 5; },
                         "upgrades[1].upgradeName: expected string, got 5"},
        BadCatalogueCase{
            "unknown_enum", [](nlohmann::json& d) { d["upgrades"][0]["upgradeType"] = 12; },
            "upgrades[0].upgradeType: 12 is not an allowed value (0 = Damage, 1 = AttackSpeed, 2 = "
            "AttackRange, 3 = AttackDamagePerRange, 4 = CriticalChance, 5 = CriticalMultiplier, 6 "
            "= "
            "Health, 7 = HealthRegeneration, 8 = ExperiencePerEnemy, 9 = ExperiencePerLevel)"},
        BadCatalogueCase{"duplicate_type",
                         [](nlohmann::json& d) { d["upgrades"][2]["upgradeType"] = 0; },
                         "upgrades[2].upgradeType: duplicate upgrade type Damage"},
        BadCatalogueCase{"missing_row",
                         [](nlohmann::json& d) { d["upgrades"][4]["upgradeValuePairs"].erase(1); },
                         "upgrades[4].upgradeValuePairs: no UpgradeCost row"},
        BadCatalogueCase{
            "too_few_rates",
            [](nlohmann::json& d) {
                // The row keeps its single rate; changing the type to 1, ArithmeticArithmetic,
                // raises the number it needs to 2.
                d["upgrades"][0]["upgradeValuePairs"][2]["balanceCalculationType"] = 1;
            },
            "upgrades[0].upgradeValuePairs[2].rates: ArithmeticArithmetic needs 2 rates, has 1"},
        BadCatalogueCase{"no_chapter", [](nlohmann::json& d) { d["chapters"].erase(2); },
                         "upgrades[8].upgradeChapterType: no chapter of type ExperienceGain"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(Assets, EveryAnimatorLoads) {
    for (const char* name : {"hero", "monster", "vehicle", "horse", "upgrades_block"}) {
        const auto controller = platform::LoadAnimatorController(Assets() / "animators" /
                                                                 (std::string(name) + ".json"));
        EXPECT_FALSE(controller->states.empty()) << name;
    }
}

TEST(Assets, BadGamePropertiesNameTheField) {
    nlohmann::json doc = nlohmann::json::parse(ReadText(Assets() / "game_properties.json"));
    // The nested braces make a JSON object with x = 9 and y = 3. Both are numbers, so what fails
    // is their order: the minimum 9 is above the maximum 3.
    doc["monsterOnLevelRange"] = {{"x", 9.0}, {"y", 3.0}};
    TempFolder dir;
    WriteText(dir / "game_properties.json", doc.dump());
    try {
        LoadGameProperties(dir / "game_properties.json");
        FAIL() << "loaded";
    } catch (const platform::JsonError& error) {
        EXPECT_EQ(std::string(error.what()),
                  (dir / "game_properties.json").string() +
                      ": monsterOnLevelRange: range minimum x is above its maximum y");
    }
}

}  // namespace
