// The HUD built from assets/ui/hud.json: the elements, their rects on the
// 1080 x 1920 reference canvas, texts, sprites and flags are those the HUD
// had when it was laid out in code, and the controllers hold the elements
// of their names.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "common/case_name.h"
#include "common/temp_folder.h"
#include "game/time_manager.h"
#include "platform/animation/animator.h"
#include "platform/io/json_error.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_find.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "scene/assets/asset_folder.h"
#include "scene/shipped_assets_copy.h"
#include "support/game_fixture.h"
#include "ui/game_ui_controller.h"

namespace {

// A row that gives just a name and a rect takes the defaults: active, no raycast target, content
// not checked.
struct HudElementCase {
    const char* name;
    platform::UiRect rect;
    bool active = true;
    bool raycastTarget = false;
    // For a text its text and font size, for an image its sprite.
    const char* content = nullptr;
    // Compared when the element has a text component; for an image it is ignored.
    float fontSize = 0.0f;
};

void PrintTo(const HudElementCase& c, std::ostream* os) { *os << c.name; }

// Takes a size, not a far corner: Rect(240, 120, 600, 40) runs to x 840 and y 160.
platform::UiRect Rect(float x, float y, float width, float height) {
    return platform::UiRect{platform::Vec2{x, y}, platform::Vec2{width, height}};
}

class HudElement : public testing::TestWithParam<HudElementCase> {};

TEST_P(HudElement, SitsWhereTheCodeLaidItOut) {
    const HudElementCase& c = GetParam();
    // A whole game is started for each row, but no frame is stepped, so the upgrade block is still
    // found where the layout puts it and not where its animator slides it.
    GameFixture game;
    game.Start();
    platform::UiElement* element = platform::FindElement(game.engine->scene(), c.name);
    ASSERT_NE(element, nullptr);
    const platform::UiRect rect = element->CanvasRect();
    // Canvas rects come out of float sums, so they are compared with a tolerance of a thousandth
    // of a unit.
    EXPECT_NEAR(rect.position.x, c.rect.position.x, 1e-3f);
    EXPECT_NEAR(rect.position.y, c.rect.position.y, 1e-3f);
    EXPECT_NEAR(rect.size.x, c.rect.size.x, 1e-3f);
    EXPECT_NEAR(rect.size.y, c.rect.size.y, 1e-3f);
    // This is the element's own flag: a child of a hidden parent still counts as active here.
    EXPECT_EQ(element->gameObject().activeSelf(), c.active);
    EXPECT_EQ(element->raycastTarget, c.raycastTarget);
    // Null means that the row says nothing about content, so the test ends before it looks for a
    // text or an image.
    if (c.content == nullptr) return;
    // A text wins over an image when an object has both; with neither, the null check in the other
    // branch fails the test.
    if (const auto* text = element->gameObject().GetComponent<platform::UiText>()) {
        EXPECT_EQ(text->text, c.content);
        EXPECT_EQ(text->fontSize, c.fontSize);
    } else {
        const auto* image = element->gameObject().GetComponent<platform::UiImage>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->sprite, c.content);
    }
}

// Many of these numbers hang together and have to change together. HpBarFill sits 10 in from the
// sides of HpBar and 8 in from its top and bottom: 230 + 10 = 240, 620 - 20 = 600, 112 + 8 = 120,
// 56 - 16 = 40. UpgradesBlock ends at the canvas's lower edge, 1260 + 660 = 1920. A speed icon has
// the same rect as its button and is a raycast target as well.
INSTANTIATE_TEST_SUITE_P(
    Hud, HudElement,
    testing::Values(
        HudElementCase{"GamePart", Rect(0, 0, 1080, 1920)},
        HudElementCase{"HpBar", Rect(230, 112, 620, 56), true, false, "hp_bar_back"},
        HudElementCase{"HpBarFill", Rect(240, 120, 600, 40), true, false, "hp_bar_fill"},
        HudElementCase{"HpText", Rect(240, 116, 600, 48), true, false, "0/0", 36.0f},
        HudElementCase{"LevelBar", Rect(190, 215, 700, 30)},
        HudElementCase{"LevelCurrentText", Rect(95, 206, 90, 48), true, false, "1", 40.0f},
        HudElementCase{"LevelNextText", Rect(895, 206, 90, 48), true, false, "2", 40.0f},
        HudElementCase{"AlertText", Rect(90, 480, 900, 120), false, false, "", 96.0f},
        HudElementCase{"SpeedDownButton", Rect(35, 285, 110, 90), true, true},
        HudElementCase{"SpeedDownIcon", Rect(35, 285, 110, 90), true, true, "speed_down"},
        HudElementCase{"SpeedUpButton", Rect(275, 285, 110, 90), true, true},
        HudElementCase{"SpeedUpIcon", Rect(275, 285, 110, 90), true, true, "speed_up"},
        HudElementCase{"CurrentTimeScaleText", Rect(150, 300, 120, 60), true, false, "1x", 44.0f},
        HudElementCase{"UpgradesBlock", Rect(0, 1260, 1080, 660)},
        HudElementCase{"UpgradesChaptersHolder", Rect(40, 1260, 1000, 120)},
        HudElementCase{"UpgradesHolder", Rect(40, 1390, 1000, 520)}),
    CaseName{});

TEST(HudLayout, TheControllersHoldTheElementsOfTheirNames) {
    GameFixture game;
    game.Start();
    platform::Scene& scene = game.engine->scene();
    const GameUIController& hud = *GameUIController::instance;
    // The comparison is by address: a controller bound to another element of the same kind fails,
    // whatever that element shows.
    EXPECT_EQ(hud.hpBarFill.Get(), platform::FindUi<platform::UiImage>(scene, "HpBarFill"));
    EXPECT_EQ(hud.hpText.Get(), platform::FindUi<platform::UiText>(scene, "HpText"));
    EXPECT_EQ(hud.levelBarSlider.Get(), platform::FindUi<platform::UiSlider>(scene, "LevelBar"));
    // The slider is followed one step further, to the element it fills, since the right slider
    // could still be wired to the wrong fill.
    EXPECT_EQ(hud.levelBarSlider->fillElement(), platform::FindElement(scene, "LevelBarFill"));
    EXPECT_EQ(hud.levelBarCurrentLevelText.Get(),
              platform::FindUi<platform::UiText>(scene, "LevelCurrentText"));
    EXPECT_EQ(hud.levelBarNextLevelText.Get(),
              platform::FindUi<platform::UiText>(scene, "LevelNextText"));
    EXPECT_EQ(hud.alertText.Get(), platform::FindUi<platform::UiText>(scene, "AlertText"));
    EXPECT_EQ(hud.upgradesBlockAnimator->gameObject().name(), "UpgradesBlock");
    EXPECT_EQ(hud.upgradesChaptersHolder->name(), "UpgradesChaptersHolder");
    EXPECT_EQ(hud.upgradesHolder->name(), "UpgradesHolder");

    const auto* speed = scene.FindComponent<TimeManager>();
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->slowTimeScaleBtn.Get(), platform::FindButton(scene, "SpeedDownButton"));
    EXPECT_EQ(speed->increaseTimeScaleBtn.Get(), platform::FindButton(scene, "SpeedUpButton"));
    EXPECT_EQ(speed->currentTimeScaleText.Get(),
              platform::FindUi<platform::UiText>(scene, "CurrentTimeScaleText"));
}

TEST(HudLayout, AMissingLayoutFileStopsTheStartUpNamingIt) {
    TempFolder dir;
    const std::filesystem::path folder = CopyShippedAssets(dir.Path());
    // One file goes from a full copy, so the layout is what the loader trips over; the shipped
    // folder itself is left alone.
    std::filesystem::remove(folder / "ui" / "hud.json");
    EXPECT_EQ(LoadError(folder), (folder / "ui" / "hud.json").string() + ": missing layout file");
}

}  // namespace
