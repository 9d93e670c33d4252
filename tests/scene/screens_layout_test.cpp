// The layouts the UI manager, the end-of-run window and the ad screen bind
// are checked when the assets load: a missing file or element, or one with
// another widget, stops the start-up with one line naming file and element.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "common/case_name.h"
#include "common/temp_folder.h"
#include "platform/io/json_error.h"
#include "scene/assets/asset_folder.h"
#include "scene/game_context.h"
#include "scene/shipped_assets_copy.h"

namespace {

namespace fs = std::filesystem;

struct LayoutCase {
    const char* name;
    const char* file;
    // Replaced once in the file; empty `from` removes the file.
    const char* from;
    const char* to;
    const char* message;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class ScreensLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(ScreensLayout, StopsTheStartUpNamingTheFileAndTheElement) {
    const LayoutCase& c = GetParam();
    TempFolder dir;
    const fs::path folder = CopyShippedAssets(dir.Path());
    const fs::path file = folder / "ui" / c.file;
    if (std::string(c.from).empty()) {
        fs::remove(file);
    } else {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        std::string content = text.str();
        const std::size_t at = content.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        content.replace(at, std::string(c.from).size(), c.to);
        std::ofstream(file) << content;
    }
    EXPECT_EQ(LoadError(folder), file.string() + ": " + c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreensLayout,
    testing::Values(
        LayoutCase{"NoLoseFile", "lose.json", "", "", "missing layout file"},
        LayoutCase{"NoAdFile", "ad.json", "", "", "missing layout file"},
        LayoutCase{"NoReturnButton", "lose.json", "\"ReturnButton\"", "\"BackButton\"",
                   "ReturnButton: no element named \"ReturnButton\""},
        LayoutCase{"BonusButtonWithoutButton", "lose.json",
                   "[{\"kind\": \"image\", \"sprite\": \"button_ad\"}, {\"kind\": \"button\"}]",
                   "[{\"kind\": \"image\", \"sprite\": \"button_ad\"}]",
                   "BonusButton: bound as button, but the element has no button (it has: image)"},
        LayoutCase{"NoEndGoldText", "lose.json", "\"EndGoldText\"", "\"GoldEarnedText\"",
                   "EndGoldText: no element named \"EndGoldText\""},
        LayoutCase{"NoAdCountdown", "ad.json", "\"AdCountdownText\"", "\"Countdown\"",
                   "AdCountdownText: no element named \"AdCountdownText\""},
        LayoutCase{"NoAdCloseButton", "ad.json", "\"AdCloseButton\"", "\"CloseButton\"",
                   "AdCloseButton: no element named \"AdCloseButton\""},
        LayoutCase{"NoExpText", "hud.json", "\"ExpText\"", "\"ExperienceText\"",
                   "ExpText: no element named \"ExpText\""},
        LayoutCase{
            "GoldTextAnImage", "hud.json",
            "\"widgets\": [{\"kind\": \"text\", \"text\": \"0\", \"fontSize\": 44}]\n"
            "            }\n          ]\n        }\n      ]",
            "\"widgets\": [{\"kind\": \"image\"}]\n            }\n          ]\n        }\n      ]",
            "GoldText: bound as text, but the element has no text (it has: image)"}),
    CaseName{});

}  // namespace
