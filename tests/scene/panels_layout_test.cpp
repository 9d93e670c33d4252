// The upgrade panels' authored data: a template in assets/ui/panels.json
// that lacks what the panels bind, or a currency without its icon in
// assets/scene.json, stops the start-up with one line naming the file, the
// element or field and the problem.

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

struct BadPanelsCase {
    const char* name;
    const char* file;  // under the asset folder
    void (*damage)(nlohmann::json&);
    const char* message;  // after "<file>: "
};

void PrintTo(const BadPanelsCase& c, std::ostream* os) { *os << c.name; }

// Returns a reference into the document, not a copy, so edits made through it are written out with
// the rest.
nlohmann::json& Template(nlohmann::json& doc, const char* name) {
    for (nlohmann::json& t : doc["templates"]) {
        if (t["name"] == name) return t;
    }
    // Throwing stops a case whose template was renamed right here, before an undamaged file is
    // written and loaded.
    throw std::runtime_error("no template");
}

class BadPanels : public testing::TestWithParam<BadPanelsCase> {};

TEST_P(BadPanels, StopTheStartUpNamingFileElementAndProblem) {
    const BadPanelsCase& c = GetParam();
    TempFolder dir;
    const std::filesystem::path folder = CopyShippedAssets(dir.Path());
    const std::filesystem::path file = folder / c.file;
    nlohmann::json doc = nlohmann::json::parse(ReadText(file));
    c.damage(doc);
    WriteText(file, doc.dump());
    // The expected line starts with the path in the temporary copy, because that is the folder
    // LoadError is given.
    EXPECT_EQ(LoadError(folder), file.string() + ": " + c.message);
}

// Several damages go by position: widget 1 of ChapterTab is its canvasGroup, template 1 is
// UpgradeRow, and currency icon 1 is Gold's, after Exp's at 0, so reordering the files breaks
// them. TwoExpIcons gives entry 1 type 0, which leaves two icons for Exp and none for Gold; the
// expected line shows that the second icon is reported ahead of the missing one.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPanels,
    testing::Values(
        BadPanelsCase{"RowWithoutPriceText", "ui/panels.json",
                      [](nlohmann::json& d) {
                          // Child 4 is the row's button and its child 0 the price text. The error
                          // names that text, not the button that lost it.
                          nlohmann::json& button = Template(d, "UpgradeRow")["children"][4];
                          button["children"].erase(0);
                      },
                      "UpgradePriceText: no element named \"UpgradePriceText\""},
        BadPanelsCase{"TabIconWithoutImage", "ui/panels.json",
                      [](nlohmann::json& d) {
                          // The nested braces make an array of one object whose kind is text. The
                          // icon keeps a widget, but not the image it is bound as.
                          Template(d, "ChapterTab")["children"][1]["widgets"] =
                              nlohmann::json::array({{{"kind", "text"}}});
                      },
                      "ChapterIcon: bound as image, but the element has no image (it has: text)"},
        BadPanelsCase{"TabWithoutGroupOpacity", "ui/panels.json",
                      [](nlohmann::json& d) { Template(d, "ChapterTab")["widgets"].erase(1); },
                      "ChapterTab: bound as canvasGroup, but the element has no canvasGroup (it "
                      "has: button)"},
        BadPanelsCase{"NoRowTemplate", "ui/panels.json",
                      [](nlohmann::json& d) { d["templates"].erase(1); },
                      "templates/UpgradeRow: missing template"},
        BadPanelsCase{"NoGoldIcon", "scene.json",
                      [](nlohmann::json& d) { d["currencyIcons"].erase(1); },
                      "currencyIcons: no icon for Gold"},
        BadPanelsCase{"TwoExpIcons", "scene.json",
                      [](nlohmann::json& d) { d["currencyIcons"][1]["currencyType"] = 0; },
                      "currencyIcons[1].currencyType: a second icon for Exp"},
        BadPanelsCase{"EmptyIcon", "scene.json",
                      [](nlohmann::json& d) { d["currencyIcons"][0]["icon"] = ""; },
                      "currencyIcons[0].icon: must name a sprite"},
        BadPanelsCase{"NoIconList", "scene.json",
                      [](nlohmann::json& d) { d.erase("currencyIcons"); },
                      "currencyIcons: missing field"}),
    CaseName{});

TEST(PanelsLayout, AMissingPanelsFileStopsTheStartUpNamingIt) {
    TempFolder dir;
    const std::filesystem::path folder = CopyShippedAssets(dir.Path());
    // The rest of the copy stays in place, so the missing layout is what the loader has to report.
    std::filesystem::remove(folder / "ui" / "panels.json");
    EXPECT_EQ(LoadError(folder),
              (folder / "ui" / "panels.json").string() + ": missing layout file");
}

}  // namespace
