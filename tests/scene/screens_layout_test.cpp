// The layouts the UI manager, the end-of-run window and the ad screen bind
// are checked when the assets load: a missing file or element, or one with
// another widget, stops the start-up with one line naming file and element.

#include <gtest/gtest.h>

#include "common/case_name.h"
#include "scene/shipped_assets_copy.h"

namespace {

// Breaks one layout file per case in a fresh copy of the shipped assets and expects the load to
// fail with an exact message. Each row of the table is a TextDamageCase, which the single test
// body hands to ExpectDamagedCopyStops. That helper makes the copy, edits or removes the file,
// loads the folder and compares the whole error line.
class ScreensLayout : public testing::TestWithParam<TextDamageCase> {};

TEST_P(ScreensLayout, StopsTheStartUpNamingTheFileAndTheElement) {
    ExpectDamagedCopyStops(GetParam());
}

// An empty third field removes the file; otherwise its first occurrence is replaced, so it must
// match the shipped text exactly, line breaks and indentation included. NoReturnButton renames
// "ReturnButton" to "BackButton" in ui/lose.json, and the error must then be that file's path, a
// colon and the message given here. Reformatting hud.json makes GoldTextAnImage fail on its
// search, before anything is loaded.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreensLayout,
    testing::Values(
        TextDamageCase{"NoLoseFile", "ui/lose.json", "", "", "missing layout file"},
        TextDamageCase{"NoAdFile", "ui/ad.json", "", "", "missing layout file"},
        TextDamageCase{"NoReturnButton", "ui/lose.json", "\"ReturnButton\"", "\"BackButton\"",
                       "ReturnButton: no element named \"ReturnButton\""},
        TextDamageCase{
            "BonusButtonWithoutButton", "ui/lose.json",
            "[{\"kind\": \"image\", \"sprite\": \"button_ad\"}, {\"kind\": \"button\"}]",
            "[{\"kind\": \"image\", \"sprite\": \"button_ad\"}]",
            "BonusButton: bound as button, but the element has no button (it has: image)"},
        TextDamageCase{"NoEndGoldText", "ui/lose.json", "\"EndGoldText\"", "\"GoldEarnedText\"",
                       "EndGoldText: no element named \"EndGoldText\""},
        TextDamageCase{"NoAdCountdown", "ui/ad.json", "\"AdCountdownText\"", "\"Countdown\"",
                       "AdCountdownText: no element named \"AdCountdownText\""},
        TextDamageCase{"NoAdCloseButton", "ui/ad.json", "\"AdCloseButton\"", "\"CloseButton\"",
                       "AdCloseButton: no element named \"AdCloseButton\""},
        TextDamageCase{"NoExpText", "ui/hud.json", "\"ExpText\"", "\"ExperienceText\"",
                       "ExpText: no element named \"ExpText\""},
        TextDamageCase{
            "GoldTextAnImage", "ui/hud.json",
            "\"widgets\": [{\"kind\": \"text\", \"text\": \"0\", \"fontSize\": 44}]\n"
            "            }\n          ]\n        }\n      ]",
            "\"widgets\": [{\"kind\": \"image\"}]\n            }\n          ]\n        }\n      ]",
            "GoldText: bound as text, but the element has no text (it has: image)"}),
    CaseName{});

}  // namespace
