// Every authored number has a range: each case puts one bad value (or a few)
// into a copy of the shipped assets folder and expects the start-up load to
// stop with one line naming the file, the field and the problem. The cases
// cover each kind of range in each file, and every field whose bad value once
// hung the game or exhausted the machine (costs, rates, bodyRadius, pool size).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/temp_folder.h"
#include "platform/io/json_error.h"
#include "scene/assets/asset_folder.h"
#include "scene/game_context.h"

namespace {

// A JSON pointer into the file and the literal written there as is, so that
// 1e999 (which no JSON writer produces) reaches the parser, which refuses it
// naming the field as the reader would.
using Edit = std::pair<const char*, const char*>;

// One row of the tables below. The same relative path opens the file to damage and builds the
// expected error text. The members are plain pointers, so the strings behind them must outlive the
// copies of the row that the test framework keeps; literals do, and so does the static string
// behind DeepArray.
struct BadValueCase {
    // Becomes the last part of the test's name through the lambda that closes each suite, so it
    // must be unique within its suite and use only letters, digits and underscores.
    const char* name;
    const char* file;  // relative to the assets folder
    // More than one edit is needed where the limit depends on another field.
    // arithmetic_cost_rate_negative first switches balanceCalculationType to 0 and then sets the
    // rate to -1, because the lower limit for a rate is 0 for an Arithmetic cost but 1 for a
    // Geometric one. The edits of one case must not overlap: an edit that replaces the parent of
    // an earlier one would erase that one's mark.
    std::vector<Edit> edits;
    // Compared in full, so rewording an error in the loader means changing it here too. Some texts
    // also depend on shipped values that the case leaves alone. cost_past_float_range raises only
    // maxLevel: at level 245 the cost 20 x 1.42^244 is about 2.9e38, still under the float limit
    // of about 3.4e38, and at level 246 it is about 4.1e38, hence the 246 in the message.
    // Rebalancing that upgrade can move the number.
    const char* message;  // after "<file>: "
};

// The test framework finds this overload through the type's namespace and uses it when it prints
// the parameter. Without it, a case would be shown as a dump of the object's raw bytes.
void PrintTo(const BadValueCase& c, std::ostream* os) { *os << c.name; }

// The shipped folder copied, with the edits made to one file.
void WriteDamagedCopy(const std::filesystem::path& folder, const BadValueCase& c) {
    // The recursive option is needed because some cases edit files in the animators and ui
    // subfolders. The shipped folder is only read; the edits go to the copy.
    std::filesystem::copy(ResolveAssetFolder(std::nullopt), folder,
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path file = folder / c.file;
    // Parsing the file lets an edit be addressed by its JSON pointer instead of by searching for
    // text, so the layout of the shipped file does not matter.
    nlohmann::json doc = nlohmann::json::parse(ReadText(file));
    std::vector<std::string> marks;
    // First pass: each target value is replaced by a unique string mark, "@bad0@" for the first
    // edit, "@bad1@" for the second. The real literal cannot go in yet, because the document holds
    // parsed values and has no way to keep a spelling such as 1e999.
    for (std::size_t i = 0; i < c.edits.size(); ++i) {
        marks.push_back("@bad" + std::to_string(i) + "@");
        // Indexing with a pointer creates an object member that does not exist. If a field is
        // renamed in the shipped file, the edit therefore adds a stray member under the old name
        // instead of failing here, and the case then shows up as a wrong message or as a load that
        // succeeds.
        doc[nlohmann::json::json_pointer(c.edits[i].first)] = marks.back();
    }
    // The whole document is written out again, so the damaged file has the library's own
    // formatting and its object members in sorted order, not in the order of the shipped file.
    std::string text = doc.dump(2);
    // Second pass, on the text: the mark is replaced together with its quotes, so
    // "averageLevelDuration": "@bad0@" turns into "averageLevelDuration": 1e999, a bare number. An
    // edit that is meant to be a string has to bring its own quotes, as "\"picture\"" does.
    // Working on text also means that the deeply nested arrays are never built as a tree here.
    for (std::size_t i = 0; i < c.edits.size(); ++i) {
        const std::string quoted = "\"" + marks[i] + "\"";
        // If a mark is missing, find returns npos and replace throws std::out_of_range, so a lost
        // edit stops the case instead of passing unnoticed.
        text.replace(text.find(quoted), quoted.size(), c.edits[i].second);
    }
    // Overwrites only the file named by the case. The rest of the folder stays as shipped, so the
    // error can be put down to the edits.
    WriteText(file, text);
}

// Carries only the parameter. The suites below attach their tables to it under their own prefixes,
// which lets the single test body serve them all and lets one file's cases be run alone by
// filtering on the prefix.
class BadAuthoredValue : public ::testing::TestWithParam<BadValueCase> {};

// Each case works on its own copy of the assets, so cases do not see one another's edits and can
// run in any order.
TEST_P(BadAuthoredValue, StopsTheLoadWithOneLineNamingFileAndField) {
    const BadValueCase& c = GetParam();
    TempFolder dir;
    const std::filesystem::path folder = dir / "assets";
    WriteDamagedCopy(folder, c);
    // Only JsonError counts as the expected stop. An exception of an unrelated type passes this
    // handler and is reported by the test framework as a failure, so a load that stops for some
    // other reason does not pass.
    try {
        LoadGameAssets(folder);
        // Reached only when the load accepts the bad value. FAIL returns from the test, and the
        // case name in the output tells which value got through.
        FAIL() << "loaded";
    } catch (const platform::JsonError& error) {
        const std::string what = error.what();
        // Whole-string equality, not a search for a part: the text must start with the full path
        // of the damaged copy and end right after the message. For min_level_zero it ends in
        // "levels.json: monsterSpawnProps[1].minLevel: must be greater than 0, got 0", so extra
        // context added at either end fails as well.
        EXPECT_EQ(what, (folder / c.file).string() + ": " + c.message);
        // The equality above would accept a line break that had been written into the table's own
        // message. This check holds the one-line rule for the table too.
        EXPECT_EQ(what.find('\n'), std::string::npos);
    }
}

// The messages show two kinds of refusal. A number that can be read but lies outside its range is
// reported with the rule and the value, printed in the formatter's style: 1e30 comes back as
// 1e+30, while 1000000000 stays as written. The literal 1e999 fits no double, so the parser
// refuses it before any range is checked, and the message quotes the literal itself. The two gold
// bonus cases, 0.5 and -2, expect the same rule, since the minimum of 1 already covers negative
// values.
INSTANTIATE_TEST_SUITE_P(
    GameProperties, BadAuthoredValue,
    ::testing::Values(
        BadValueCase{"duration_zero",
                     "game_properties.json",
                     {{"/averageLevelDuration", "0"}},
                     "averageLevelDuration: must be greater than 0, got 0"},
        BadValueCase{"duration_not_finite",
                     "game_properties.json",
                     {{"/averageLevelDuration", "1e999"}},
                     "averageLevelDuration: number overflow parsing '1e999'"},
        BadValueCase{"incrementor_negative",
                     "game_properties.json",
                     {{"/enemiesHpIncrementor", "-1.5"}},
                     "enemiesHpIncrementor: must not be negative, got -1.5"},
        BadValueCase{"monster_count_huge",
                     "game_properties.json",
                     {{"/monsterOnLevelRange/y", "1000000000"}},
                     "monsterOnLevelRange.y: must be at most 10000, got 1000000000"},
        BadValueCase{"duration_factor_zero",
                     "game_properties.json",
                     {{"/averageLevelDurationModifierRange/x", "0"}},
                     "averageLevelDurationModifierRange.x: must be greater than 0, got 0"},
        BadValueCase{"sector_angle_narrow",
                     "game_properties.json",
                     {{"/monsterSpawningCircleSegmentAngle", "40.5"}},
                     "monsterSpawningCircleSegmentAngle: must be within 45 and 360, got 40.5"},
        BadValueCase{"spawn_distance_huge",
                     "game_properties.json",
                     {{"/monsterSpawningDisRange/y", "1e30"}},
                     "monsterSpawningDisRange.y: must be at most 1000, got 1e+30"},
        BadValueCase{"colour_above_one",
                     "game_properties.json",
                     {{"/unitDamageTakenColor/g", "1.5"}},
                     "unitDamageTakenColor.g: must be within 0 and 1, got 1.5"},
        BadValueCase{"gold_bonus_below_one",
                     "game_properties.json",
                     {{"/endLevelGoldBonus", "0.5"}},
                     "endLevelGoldBonus: must be at least 1 (the gold earned is multiplied by "
                     "it), got 0.5"},
        BadValueCase{"gold_bonus_negative",
                     "game_properties.json",
                     {{"/endLevelGoldBonus", "-2"}},
                     "endLevelGoldBonus: must be at least 1 (the gold earned is multiplied by "
                     "it), got -2"},
        BadValueCase{"gold_bonus_not_finite",
                     "game_properties.json",
                     {{"/endLevelGoldBonus", "1e999"}},
                     "endLevelGoldBonus: number overflow parsing '1e999'"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// A number in the JSON pointer is an array index, and the message writes it in brackets:
// /monsterSpawnProps/0/maxAmount is reported as monsterSpawnProps[0].maxAmount. The wording
// separates two lower limits. "must be greater than 0" refuses zero itself, as for minLevel, while
// "must not be negative" is the text for startValue, where -1 is the value tried.
INSTANTIATE_TEST_SUITE_P(
    Levels, BadAuthoredValue,
    ::testing::Values(BadValueCase{"max_amount_huge",
                                   "levels.json",
                                   {{"/monsterSpawnProps/0/maxAmount", "1000000000"}},
                                   "monsterSpawnProps[0].maxAmount: must be at most 10000, got "
                                   "1000000000"},
                      BadValueCase{"start_value_negative",
                                   "levels.json",
                                   {{"/monsterSpawnProps/1/startValue", "-1"}},
                                   "monsterSpawnProps[1].startValue: must not be negative, got -1"},
                      BadValueCase{"min_level_zero",
                                   "levels.json",
                                   {{"/monsterSpawnProps/1/minLevel", "0"}},
                                   "monsterSpawnProps[1].minLevel: must be greater than 0, got 0"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// upgrades[8] (ExperiencePerEnemy): Geometric costs 20 x 1.42^(t-1) (gold)
// and 10 x 1.4^(t-1) (experience), an Exponential value.
INSTANTIATE_TEST_SUITE_P(
    Upgrades, BadAuthoredValue,
    ::testing::Values(
        BadValueCase{"cost_zero",
                     "upgrades.json",
                     {{"/upgrades/8/upgradeValuePairs/1/initialValue", "0"}},
                     "upgrades[8].upgradeValuePairs[1].initialValue: must be greater than 0, got "
                     "0"},
        BadValueCase{"cost_negative",
                     "upgrades.json",
                     {{"/upgrades/8/upgradeValuePairs/0/initialValue", "-20"}},
                     "upgrades[8].upgradeValuePairs[0].initialValue: must be greater than 0, got "
                     "-20"},
        BadValueCase{"exp_cost_rate_falling",
                     "upgrades.json",
                     {{"/upgrades/8/upgradeValuePairs/1/rates/0", "0.9"}},
                     "upgrades[8].upgradeValuePairs[1].rates[0]: must be at least 1 so that the "
                     "Geometric cost never falls, got 0.9"},
        BadValueCase{"arithmetic_cost_rate_negative",
                     "upgrades.json",
                     {{"/upgrades/8/upgradeValuePairs/1/balanceCalculationType", "0"},
                      {"/upgrades/8/upgradeValuePairs/1/rates/0", "-1"}},
                     "upgrades[8].upgradeValuePairs[1].rates[0]: must be at least 0 so that the "
                     "Arithmetic cost never falls, got -1"},
        BadValueCase{"second_rate_negative",
                     "upgrades.json",
                     {{"/upgrades/8/upgradeValuePairs/1/balanceCalculationType", "1"},
                      {"/upgrades/8/upgradeValuePairs/1/rates", "[1, -0.5]"}},
                     "upgrades[8].upgradeValuePairs[1].rates[1]: must be at least 0 so that the "
                     "ArithmeticArithmetic cost never falls, got -0.5"},
        BadValueCase{"exponential_cost_rate_negative",
                     "upgrades.json",
                     {{"/upgrades/8/upgradeValuePairs/0/balanceCalculationType", "3"},
                      {"/upgrades/8/upgradeValuePairs/0/rates/0", "-0.1"}},
                     "upgrades[8].upgradeValuePairs[0].rates[0]: must be at least 0 so that the "
                     "Exponential cost never falls, got -0.1"},
        BadValueCase{"cost_past_float_range",
                     "upgrades.json",
                     {{"/upgrades/8/maxLevel", "1000"}},
                     "upgrades[8].upgradeValuePairs[0]: the cost at level 246 is past the float "
                     "range (maxLevel 1000)"},
        BadValueCase{"value_past_float_range",
                     "upgrades.json",
                     {{"/upgrades/8/upgradeValuePairs/2/rates/0", "1e30"}},
                     "upgrades[8].upgradeValuePairs[2]: the value at level 2 is past the float "
                     "range (maxLevel 40)"},
        BadValueCase{"max_level_huge",
                     "upgrades.json",
                     {{"/upgrades/8/maxLevel", "1000000000"}},
                     "upgrades[8].maxLevel: must be within 1 and 1000, got 1000000000"},
        BadValueCase{"too_many_rates",
                     "upgrades.json",
                     {{"/upgrades/8/upgradeValuePairs/1/rates", "[1.4, 1, 2]"}},
                     "upgrades[8].upgradeValuePairs[1].rates: needs at most 2 elements, has 3"},
        BadValueCase{"format_without_value",
                     "upgrades.json",
                     {{"/upgrades/2/valueFormat", "\"range\""}},
                     "upgrades[2].valueFormat: has no placeholder {0}, {0:F0}, {0:F1} or {0:F2} "
                     "for the value"},
        BadValueCase{"format_of_a_second_argument",
                     "upgrades.json",
                     {{"/upgrades/2/valueFormat", "\"{0} of {1}\""}},
                     "upgrades[2].valueFormat: unknown placeholder at character 8: only {0}, "
                     "{0:F0}, {0:F1} and {0:F2} are filled in"},
        // Characters, not bytes: the times sign is two bytes of UTF-8.
        BadValueCase{"format_with_three_decimals",
                     "upgrades.json",
                     {{"/upgrades/2/valueFormat", "\"\\u00d7{0:F3}\""}},
                     "upgrades[2].valueFormat: unknown placeholder at character 2: only {0}, "
                     "{0:F0}, {0:F1} and {0:F2} are filled in"},
        BadValueCase{"format_with_a_lone_brace",
                     "upgrades.json",
                     {{"/upgrades/2/valueFormat", "\"{0} m}\""}},
                     "upgrades[2].valueFormat: a '}' outside a placeholder at character 6: "
                     "braces only enclose {0}, {0:F0}, {0:F1} or {0:F2}"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The indices are positions in the shipped monsters array, so reordering that array changes which
// monster is damaged but not the expected text. bodyRadius is tried at both ends of its range and
// with a literal no double can hold. How a value is written decides how it is printed: the scale
// 1e6 comes back as 1e+06, while the variant count 1000000 comes back digit for digit.
INSTANTIATE_TEST_SUITE_P(
    Units, BadAuthoredValue,
    ::testing::Values(
        BadValueCase{"body_radius_huge",
                     "units.json",
                     {{"/monsters/3/bodyRadius", "1e30"}},
                     "monsters[3].bodyRadius: must be at most 1000, got 1e+30"},
        BadValueCase{"body_radius_zero",
                     "units.json",
                     {{"/hero/bodyRadius", "0"}},
                     "hero.bodyRadius: must be greater than 0, got 0"},
        BadValueCase{"body_radius_not_finite",
                     "units.json",
                     {{"/monsters/0/bodyRadius", "1e999"}},
                     "monsters[0].bodyRadius: number overflow parsing '1e999'"},
        BadValueCase{"scale_huge",
                     "units.json",
                     {{"/monsters/1/scale", "1e6"}},
                     "monsters[1].scale: must be at most 100, got 1e+06"},
        BadValueCase{"speed_negative",
                     "units.json",
                     {{"/monsters/1/unitProps/movingAcceleration", "-9"}},
                     "monsters[1].unitProps.movingAcceleration: must not be negative, got -9"},
        BadValueCase{"attack_range_huge",
                     "units.json",
                     {{"/monsters/2/unitProps/attackRange", "5000"}},
                     "monsters[2].unitProps.attackRange: must be at most 1000, got 5000"},
        BadValueCase{"throw_point_past_the_end",
                     "units.json",
                     {{"/hero/fightingProps/projectileThrowDelay", "1.5"}},
                     "hero.fightingProps.projectileThrowDelay: must be within 0 and 1, got 1.5"},
        BadValueCase{"variants_huge",
                     "units.json",
                     {{"/monsters/0/animationData/0/animationVariants", "1000000"}},
                     "monsters[0].animationData[0].animationVariants: must be at most 100, got "
                     "1000000"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Pool sizes are tried above the maximum, at zero and past the range of a double, each at a
// different index, which also checks that the message names the right pool. The last case is about
// the length of the list and not its contents: 1 to 17 are ordinary positive numbers, but there
// are 17 of them against a limit of 16. The angle case goes past the upper end only, 720 against
// 360.
INSTANTIATE_TEST_SUITE_P(
    Scene, BadAuthoredValue,
    ::testing::Values(BadValueCase{"pool_size_huge",
                                   "scene.json",
                                   {{"/pools/2/size", "1000000000"}},
                                   "pools[2].size: must be at most 10000, got 1000000000"},
                      BadValueCase{"pool_size_zero",
                                   "scene.json",
                                   {{"/pools/5/size", "0"}},
                                   "pools[5].size: must be greater than 0, got 0"},
                      BadValueCase{"pool_size_not_finite",
                                   "scene.json",
                                   {{"/pools/0/size", "1e999"}},
                                   "pools[0].size: number overflow parsing '1e999'"},
                      BadValueCase{"collider_radius_huge",
                                   "scene.json",
                                   {{"/coin/colliderRadius", "1e9"}},
                                   "coin.colliderRadius: must be at most 1000, got 1e+09"},
                      BadValueCase{"screen_fraction_negative",
                                   "scene.json",
                                   {{"/camera/framingScreenY", "-0.5"}},
                                   "camera.framingScreenY: must be within 0 and 1, got -0.5"},
                      BadValueCase{
                          "camera_angle_huge",
                          "scene.json",
                          {{"/camera/rotationDegrees/x", "720"}},
                          "camera.rotationDegrees.x: must be within -360 and 360, got 720"},
                      BadValueCase{"bar_speed_zero",
                                   "scene.json",
                                   {{"/monsterHpBar/fillChangingSpeed", "0"}},
                                   "monsterHpBar.fillChangingSpeed: must be greater than 0, got 0"},
                      BadValueCase{"delay_negative",
                                   "scene.json",
                                   {{"/monsterHpBar/addFillDelay", "-1"}},
                                   "monsterHpBar.addFillDelay: must not be negative, got -1"},
                      BadValueCase{"too_many_speed_factors",
                                   "scene.json",
                                   {{"/timeScales", "[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17]"}},
                                   "timeScales: needs at most 16 elements, has 17"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// These cases damage three different animator files, so they pass only if the start-up load reads
// each of them. anchoredPosition.z is a near miss: the list has x and y for anchoredPosition, and
// z only for localPosition and localScale. The message spells out the full list in order, so
// adding a curve property to the loader means extending this text. The curve key at -20000 is
// outside a range that has a negative lower end, unlike the plain minimums of zero elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Animators, BadAuthoredValue,
    ::testing::Values(BadValueCase{"state_length_zero",
                                   "animators/monster.json",
                                   {{"/states/4/length", "0"}},
                                   "states[4].length: must be greater than 0, got 0"},
                      BadValueCase{"blend_negative",
                                   "animators/vehicle.json",
                                   {{"/anyStateTransitions/0/blendDuration", "-1"}},
                                   "anyStateTransitions[0].blendDuration: must not be negative, "
                                   "got -1"},
                      BadValueCase{"curve_property_unknown",
                                   "animators/upgrades_block.json",
                                   {{"/states/1/curves/0/property", "\"anchoredPosition.z\""}},
                                   "states[1].curves[0].property: \"anchoredPosition.z\" is not "
                                   "an allowed value (anchoredPosition.x, anchoredPosition.y, "
                                   "sizeDelta.x, sizeDelta.y, alpha, localPosition.x, "
                                   "localPosition.y, localPosition.z, localScale.x, localScale.y, "
                                   "localScale.z)"},
                      BadValueCase{"curve_key_off_every_screen",
                                   "animators/upgrades_block.json",
                                   {{"/states/1/curves/0/keys/1/value", "-20000"}},
                                   "states[1].curves[0].keys[1].value: must be within -10000 and "
                                   "10000, got -20000"},
                      BadValueCase{"float_default_not_finite",
                                   "animators/monster.json",
                                   {{"/parameters/6/default", "1e999"}},
                                   "parameters[6].default: number overflow parsing '1e999'"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// elements/0 is GamePart; its children/0 is HpBar, with HpBarFill and HpText.
INSTANTIATE_TEST_SUITE_P(
    UiLayouts, BadAuthoredValue,
    ::testing::Values(
        BadValueCase{"font_size_zero",
                     "ui/hud.json",
                     {{"/elements/0/children/0/children/1/widgets/0/fontSize", "0"}},
                     "GamePart/HpBar/HpText.widgets[0].fontSize: must be greater than 0, got 0"},
        BadValueCase{"position_huge",
                     "ui/hud.json",
                     {{"/elements/0/children/0/position/y", "1e9"}},
                     "GamePart/HpBar.position.y: must be within -10000 and 10000, got 1e+09"},
        BadValueCase{"colour_above_one",
                     "ui/hud.json",
                     {{"/elements/0/children/0/children/0/widgets/0/color/r", "1.5"}},
                     "GamePart/HpBar/HpBarFill.widgets[0].color.r: must be within 0 and 1, got "
                     "1.5"},
        BadValueCase{"unknown_widget_kind",
                     "ui/hud.json",
                     {{"/elements/0/children/0/widgets/0/kind", "\"picture\""}},
                     "GamePart/HpBar.widgets[0].kind: \"picture\" is not an allowed value (text, "
                     "image, button, slider, canvasGroup, layout)"},
        BadValueCase{"bound_element_missing",
                     "ui/hud.json",
                     {{"/elements/0/children/0/children/1/name", "\"HpLabel\""}},
                     "HpText: no element named \"HpText\""},
        BadValueCase{"bound_element_of_another_kind",
                     "ui/hud.json",
                     {{"/elements/0/children/0/children/1/widgets/0", "{\"kind\": \"image\"}"}},
                     "HpText: bound as text, but the element has no text (it has: image)"},
        BadValueCase{"sibling_names_repeated",
                     "ui/hud.json",
                     {{"/elements/0/children/0/children/0/name", "\"HpText\""}},
                     "GamePart/HpBar.children[1].name: \"HpText\" is already the name of a "
                     "sibling; bindings need each path to name one element"},
        BadValueCase{"bound_name_given_twice",
                     "ui/hud.json",
                     {{"/elements/0/children/5/children/0/name", "\"HpText\""}},
                     "HpText: 2 elements are named \"HpText\" (GamePart/HpBar/HpText and "
                     "GamePart/SpeedDownButton/HpText); bind one by its path"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// An array nested a hundred thousand deep in a member before the last one
// overflowed the stack when the tree was copied; now any file stops at the
// nesting limit with the same one line.
const char* DeepArray() {
    // Static, because the pointer returned below is stored in the table rows and read long after
    // this call; a local string would leave it dangling. It is built once, on the first call, and
    // shared by the rows that use it. Opening and closing brackets are equal in number, so the
    // text is valid JSON and depth is its only fault.
    static const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    return deep.c_str();
}

// Names no field, unlike the other messages: after the file name comes only the nesting rule. The
// test array is 100000 levels deep, so it passes the limit of 64 wherever in a file it is placed.
constexpr const char* kTooDeep = "arrays and objects nest deeper than 64 levels";

// One case for each kind of file, since the limit has to hold whichever file is being read. The
// array often stands where an object belongs, as in /hero and /camera, yet the expected message is
// about depth and not about a wrong type. The depth check must therefore come before the fields
// are read; moving it later would change these messages. The case names repeat the kind of file,
// because the edit is otherwise the same.
INSTANTIATE_TEST_SUITE_P(
    Nesting, BadAuthoredValue,
    ::testing::Values(
        BadValueCase{"game_properties",
                     "game_properties.json",
                     {{"/unitLookAtSmoothness", DeepArray()}},
                     kTooDeep},
        BadValueCase{"levels", "levels.json", {{"/monsterSpawnProps/0", DeepArray()}}, kTooDeep},
        BadValueCase{"units", "units.json", {{"/hero", DeepArray()}}, kTooDeep},
        BadValueCase{"scene", "scene.json", {{"/camera", DeepArray()}}, kTooDeep},
        BadValueCase{"upgrades", "upgrades.json", {{"/upgrades", DeepArray()}}, kTooDeep},
        BadValueCase{"animator", "animators/hero.json", {{"/parameters", DeepArray()}}, kTooDeep},
        BadValueCase{"ui_layout", "ui/hud.json", {{"/elements", DeepArray()}}, kTooDeep}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
