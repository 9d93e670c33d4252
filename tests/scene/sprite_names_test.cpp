// Every sprite the game shows must be one of assets/sprites: the names the
// data files give are checked when the assets load, and the names the code
// sets are checked here on the live scene.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/case_name.h"
#include "common/temp_folder.h"
#include "platform/render_state/sprite_renderer.h"
#include "platform/ui/ui_image.h"
#include "scene/shipped_assets_copy.h"
#include "support/game_fixture.h"
#include "ui/menu/menu_ui_controller.h"
#include "ui/menu/settings_window_controller.h"

namespace {

namespace fs = std::filesystem;

// Checks sprite names from two sides. The table cases damage a copy of the shipped data files and
// expect the load to name the file and field, while LiveSprites starts the game and looks up the
// names its image and sprite components hold at that moment. The live side scans the scene
// repeatedly, because monsters and their bars appear only after the level has run for a while.
class UnknownSprite : public testing::TestWithParam<TextDamageCase> {};

TEST_P(UnknownSprite, StopsTheStartUpNamingTheFileAndTheField) {
    ExpectDamagedCopyStops(GetParam());
}

// Only the first match in the file is replaced, so the index in each message depends on the order
// of the shipped data: chapter_bg_defense must first occur in the second chapter to give
// chapters[1]. Reordering entries means updating these messages. BadSpriteFile differs from the
// rest: it sets a height of 0 in a sprite file instead of using an unknown name.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnknownSprite,
    testing::Values(
        TextDamageCase{"HudImage", "ui/hud.json", "\"hp_bar_back\"", "\"hp_bar_bak\"",
                       "GamePart/HpBar.widgets[0].sprite: unknown sprite hp_bar_bak"},
        TextDamageCase{"TemplateImage", "ui/menu.json", "\"badge_alert\"", "\"badge\"",
                       "templates/MenuTab/Badge.widgets[0].sprite: unknown sprite badge"},
        TextDamageCase{"ExpSprite", "scene.json", "\"exp_icon\"", "\"exp\"",
                       "effects.expSprite: unknown sprite exp"},
        TextDamageCase{"CurrencyIcon", "scene.json", "\"currency_gold\"", "\"gold\"",
                       "currencyIcons[1].icon: unknown sprite gold"},
        TextDamageCase{"MenuSectionIcon", "menu_sections.json", "\"icon_menu_main\"", "\"main\"",
                       "menuSections[1].iconSprite: unknown sprite main"},
        TextDamageCase{"UpgradeIcon", "upgrades.json", "\"icon_damage\"", "\"icon_dmg\"",
                       "upgrades[0].upgradeIcon: unknown sprite icon_dmg"},
        TextDamageCase{"ChapterBackground", "upgrades.json", "\"chapter_bg_defense\"", "\"bg\"",
                       "chapters[1].chapterBgSprite: unknown sprite bg"},
        TextDamageCase{"ChapterRowBackground", "upgrades.json", "\"upgrade_bg_experience\"",
                       "\"bg\"", "chapters[2].upgradeBgSprite: unknown sprite bg"},
        TextDamageCase{"BadSpriteFile", "sprites/bars.json", "\"size\": [120, 56]",
                       "\"size\": [120, 0]", "sprites[0].size[1]: must be greater than 0, got 0"}),
    CaseName{});

// A plain TEST can share the name because the parameterized cases run under the suite name
// Cases/UnknownSprite.
TEST(UnknownSprite, AMissingSpriteFolderIsNamed) {
    TempFolder dir;
    const fs::path folder = CopyShippedAssets(dir.Path());
    fs::remove_all(folder / "sprites");
    const auto error = LoadError(folder);
    // Stops here when the load succeeded, since the next line dereferences the optional.
    ASSERT_TRUE(error);
    // rfind from position 0 matches only at the start, so the folder path must open the message
    // while the wording after it stays free.
    EXPECT_EQ(error->rfind((folder / "sprites").string() + ": ", 0), 0u) << *error;
}

class LiveSprites : public testing::Test {
protected:
    void Expect(const std::string& sprite, const std::string& where) {
        // Counts lookups, not distinct sprites: a name seen in five scans adds five.
        ++checked;
        EXPECT_TRUE(RealAssets().sprites->Has(sprite)) << where << ": unknown sprite " << sprite;
    }

    void CheckScene() {
        platform::Scene& scene = game.engine->scene();
        std::vector<platform::UiImage*> images;
        scene.FindComponents(images, true);
        for (platform::UiImage* image : images) {
            // An image may have no sprite and is skipped; a sprite renderer gets no such exemption
            // below.
            if (image->sprite.empty()) continue;
            if (image->sprite.rfind("monster_hp", 0) == 0) sawMonsterBar = true;
            Expect(image->sprite, image->gameObject().name());
        }
        std::vector<platform::SpriteRenderer*> renderers;
        scene.FindComponents(renderers, true);
        for (platform::SpriteRenderer* renderer : renderers)
            Expect(renderer->sprite, renderer->gameObject().name());
        // Accumulates over scans, so a later scan that finds no renderers does not clear it.
        sawSpriteRenderer |= !renderers.empty();
    }

    GameFixture game;
    int checked = 0;
    bool sawMonsterBar = false;
    bool sawSpriteRenderer = false;
};

TEST_F(LiveSprites, EveryImageAndSpriteOfTheSceneResolves) {
    game.Start();
    game.StepFrames(1);
    CheckScene();
    // The menu's tab backgrounds and the settings toggle swap sprites set in code.
    ASSERT_NE(MenuUIController::instance, nullptr);
    Expect(MenuUIController::instance->menuSectionItemActiveSprite, "menu tab, active");
    Expect(MenuUIController::instance->menuSectionItemInactiveSprite, "menu tab, inactive");
    auto* settings = game.engine->scene().FindComponent<SettingsWindowController>(true);
    ASSERT_NE(settings, nullptr);
    Expect(settings->toggleOnSprite, "settings toggle, on");
    Expect(settings->toggleOffSprite, "settings toggle, off");

    // Monsters and their health bars come with the first level.
    game.game().StartLevel();
    // Up to 30 rounds of 60 frames, 1800 in all, ending after the first scan that meets a
    // monster_hp sprite. Scanning each round also catches sprites that are shown only briefly
    // between level start and that point.
    for (int second = 0; second < 30 && !sawMonsterBar; ++second) {
        game.StepFrames(60);
        CheckScene();
    }
    EXPECT_TRUE(sawMonsterBar) << "no monster came within 30 s";
    EXPECT_TRUE(sawSpriteRenderer);
    // Four lookups are made directly above, so at least 17 must come from the scans; a scene that
    // yields almost nothing cannot pass.
    EXPECT_GT(checked, 20);
}

}  // namespace
