// The menu's and the settings' layouts and the authored tab list are checked
// when the assets load: one line naming the file, the element or field and
// the problem.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "common/case_name.h"
#include "common/temp_folder.h"
#include "platform/io/json_error.h"
#include "scene/assets/asset_folder.h"
#include "scene/game_context.h"
#include "scene/shipped_assets_copy.h"

namespace {

// Removes the element or template named `name` anywhere in the layout.
bool EraseNamed(nlohmann::json& node, const std::string& name) {
    // A layout nests its items under up to three list keys, and the same keys are tried at each
    // depth, so one function serves the document root, an element and a template.
    for (const char* list : {"elements", "children", "templates"}) {
        // Needed because operator[] on a non-const JSON object adds a null member for a missing
        // key, which would put more damage in the file than the case asks for.
        if (!node.contains(list)) continue;
        nlohmann::json& items = node[list];
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i]["name"] == name) {
                // Returning at once matters: erase shifts the later items down, and one element is
                // meant to go. It is the first match in depth-first order, and its children go
                // with it.
                items.erase(i);
                return true;
            }
            if (EraseNamed(items[i], name)) return true;
        }
    }
    return false;
}

// Returns a pointer into the document, so edits through it reach the file that is written. It
// stays good until a list that holds the item is changed. An item is compared before its children
// are searched, and null means no match.
nlohmann::json* FindNamed(nlohmann::json& node, const std::string& name) {
    for (const char* list : {"elements", "children", "templates"}) {
        if (!node.contains(list)) continue;
        for (nlohmann::json& item : node[list]) {
            if (item["name"] == name) return &item;
            if (nlohmann::json* found = FindNamed(item, name)) return found;
        }
    }
    return nullptr;
}

struct BadMenuCase {
    const char* name;
    // The file under assets/ that is damaged.
    const char* file;
    void (*damage)(nlohmann::json&);
    // After "<file>: ".
    const char* message;
};

void PrintTo(const BadMenuCase& c, std::ostream* os) { *os << c.name; }

class BadMenuAssets : public testing::TestWithParam<BadMenuCase> {};

TEST_P(BadMenuAssets, StopTheStartUpWithOneLine) {
    const BadMenuCase& c = GetParam();
    TempFolder dir;
    const std::filesystem::path folder = CopyShippedAssets(dir.Path());
    // The path is used twice, to write the damaged copy and to build the expected line, because
    // the error names the file inside the folder that was loaded.
    const std::filesystem::path file = folder / c.file;
    nlohmann::json doc = nlohmann::json::parse(ReadText(file));
    c.damage(doc);
    WriteText(file, doc.dump());
    // LoadError loads the whole folder and hands back the error text. With one file damaged in an
    // otherwise intact copy, that text can be compared in full.
    EXPECT_EQ(LoadError(folder), file.string() + ": " + c.message);
}

// How an element is broken decides the message: erased, it is not found; without its widgets key,
// it is said to have none; and PlayButton, with widget 1 taken out, is said to have the image it
// keeps. That position depends on the widget order in menu.json. A missing template is reported
// under templates/.
INSTANTIATE_TEST_SUITE_P(
    Menu, BadMenuAssets,
    testing::Values(
        BadMenuCase{"MenuWithoutSettingsButton", "ui/menu.json",
                    [](nlohmann::json& d) { EraseNamed(d, "SettingsButton"); },
                    "SettingsButton: no element named \"SettingsButton\""},
        BadMenuCase{
            "MenuTabBarWithoutLayout", "ui/menu.json",
            [](nlohmann::json& d) { FindNamed(d, "MenuSectionsItemsHolder")->erase("widgets"); },
            "MenuSectionsItemsHolder: bound as layout, but the element has no layout (it "
            "has: none)"},
        BadMenuCase{"MenuWithoutTabTemplate", "ui/menu.json",
                    [](nlohmann::json& d) { EraseNamed(d, "MenuTab"); },
                    "templates/MenuTab: missing template"},
        BadMenuCase{"TabWithoutBadge", "ui/menu.json",
                    [](nlohmann::json& d) { EraseNamed(d, "Badge"); },
                    "Badge: no element named \"Badge\""},
        BadMenuCase{"PlayButtonWithoutButton", "ui/menu.json",
                    [](nlohmann::json& d) { FindNamed(d, "PlayButton")->at("widgets").erase(1); },
                    "PlayButton: bound as button, but the element has no button (it has: image)"},
        BadMenuCase{"PermanentSectionWithoutRowsHolder", "ui/menu.json",
                    [](nlohmann::json& d) { EraseNamed(d, "PermanentUpgradesHolder"); },
                    "PermanentUpgradesHolder: no element named \"PermanentUpgradesHolder\""},
        BadMenuCase{"SettingsWithoutCloseButton", "ui/settings.json",
                    [](nlohmann::json& d) { EraseNamed(d, "SettingsCloseButton"); },
                    "SettingsCloseButton: no element named \"SettingsCloseButton\""},
        BadMenuCase{"FpsTextAsImage", "ui/settings.json",
                    [](nlohmann::json& d) {
                        // The list is replaced as a whole, so the element still has a widget, but
                        // of a kind that can't be bound as text.
                        FindNamed(d, "FpsText")->at("widgets") =
                            nlohmann::json::parse(R"([{"kind": "image"}])");
                    },
                    "FpsText: bound as text, but the element has no text (it has: image)"},
        BadMenuCase{"NoTabs", "menu_sections.json",
                    [](nlohmann::json& d) { d["menuSections"] = nlohmann::json::array(); },
                    "menuSections: needs at least 1 element, has 0"},
        BadMenuCase{"UnknownSectionType", "menu_sections.json",
                    [](nlohmann::json& d) { d["menuSections"][0]["menuSectionType"] = 7; },
                    "menuSections[0].menuSectionType: 7 is not an allowed value (0 = Locked, 1 = "
                    "Main, 2 = PermanentUpgrades)"},
        BadMenuCase{"SectionTabWithoutIcon", "menu_sections.json",
                    [](nlohmann::json& d) { d["menuSections"][1]["iconSprite"] = ""; },
                    "menuSections[1].iconSprite: must name a sprite: the tab opens a section"},
        BadMenuCase{"MisspeltTabField", "menu_sections.json",
                    [](nlohmann::json& d) { d["menuSections"][0]["icon"] = "x"; },
                    "menuSections[0].icon: unknown field"}),
    CaseName{});

TEST(MenuLayout, AMissingSettingsLayoutStopsTheStartUpNamingIt) {
    TempFolder dir;
    const std::filesystem::path folder = CopyShippedAssets(dir.Path());
    std::filesystem::remove(folder / "ui" / "settings.json");
    EXPECT_EQ(LoadError(folder),
              (folder / "ui" / "settings.json").string() + ": missing layout file");
}

TEST(MenuLayout, TheAuthoredTabsHoldEveryKindOfTab) {
    // Nothing is written here, so the shipped folder is read directly, without a temporary copy.
    const GameAssets assets = LoadGameAssets(ResolveAssetFolder(std::nullopt));
    // The types come from the enum's table, so a type added there without an authored tab fails
    // here. Several tabs may share a type.
    for (const MenuSectionType type : kMenuSectionTypeTable.Values()) {
        EXPECT_TRUE(
            std::any_of(assets.menuSectionsData->begin(), assets.menuSectionsData->end(),
                        [type](const MenuSectionSO& tab) { return tab.menuSectionType == type; }))
            << ToString(type);
    }
}

}  // namespace
