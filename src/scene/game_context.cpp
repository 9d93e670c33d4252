/*
 * Reads the authored files under one asset folder into a single GameAssets. Screen layouts and
 * sprite names are cross-checked on the way, so the order of the steps matters. Nothing is caught
 * here: an exception from a loader or a check leaves the function, and the caller gets no partly
 * filled result.
 */
#include "scene/game_context.h"

#include "platform/animation/animator_controller_loader.h"
#include "platform/ui/ui_layout_loader.h"
#include "scene/assets/game_properties_asset.h"
#include "scene/assets/levels_asset.h"
#include "scene/assets/menu_sections_asset.h"
#include "scene/assets/sprite_names_check.h"
#include "scene/assets/upgrade_catalogue_asset.h"
#include "scene/builders/ad_screen_builder.h"
#include "scene/builders/hud_builder.h"
#include "scene/builders/lose_builder.h"
#include "scene/builders/menu_builder.h"
#include "scene/builders/panels_builder.h"
#include "scene/builders/settings_builder.h"
#include "scene/builders/ui_manager_builder.h"

GameAssets LoadGameAssets(const std::filesystem::path& assetFolder) {
    GameAssets assets;
    assets.gameProperties = std::make_shared<const GameProperties>(
        LoadGameProperties(assetFolder / "game_properties.json"));
    assets.upgradeCatalogue = std::make_shared<const UpgradeCatalogue>(
        LoadUpgradeCatalogue(assetFolder / "upgrades.json"));
    // Held by value, unlike the shared records around it, so the scene build copies the list into
    // its LevelsController.
    assets.monsterSpawnProps = LoadMonsterSpawnProps(assetFolder / "levels.json");
    assets.units = std::make_shared<const UnitAssets>(LoadUnitAssets(assetFolder));
    assets.sceneSettings =
        std::make_shared<const SceneSettings>(LoadSceneSettings(assetFolder / "scene.json"));
    assets.vehicleAnimator =
        platform::LoadAnimatorController(assetFolder / "animators" / "vehicle.json");
    assets.horseAnimator =
        platform::LoadAnimatorController(assetFolder / "animators" / "horse.json");
    assets.upgradesBlockAnimator =
        platform::LoadAnimatorController(assetFolder / "animators" / "upgrades_block.json");
    assets.menuSectionsData = std::make_shared<const std::vector<MenuSectionSO>>(
        LoadMenuSections(assetFolder / "menu_sections.json"));
    const std::filesystem::path uiFolder = assetFolder / "ui";
    // Stays in a local pointer until the screen checks below have passed; they need the loaded
    // layouts, and the folder goes along with them.
    auto layouts = std::make_shared<platform::UiLayouts>(platform::LoadUiLayouts(uiFolder));
    builders::CheckHudLayout(*layouts, uiFolder);
    builders::CheckMenuLayout(*layouts, uiFolder);
    builders::CheckLoseLayout(*layouts, uiFolder);
    builders::CheckSettingsLayout(*layouts, uiFolder);
    builders::CheckAdScreenLayout(*layouts, uiFolder);
    builders::CheckUiManagerLayouts(*layouts, uiFolder);
    builders::CheckPanelsLayout(*layouts, uiFolder);
    // Hands over the same layouts as read-only without copying them. The local pointer is null
    // afterwards, so a new layout check belongs above this line.
    assets.uiLayouts = std::move(layouts);
    assets.sprites = std::make_shared<const platform::SpriteLibrary>(
        platform::SpriteLibrary::LoadFolder(assetFolder / "sprites"));
    // Takes the whole bundle, so it has to follow the sprites and the data loaded above. The
    // models are still null at this point.
    CheckSpriteNames(assets, assetFolder);
    assets.models = std::make_shared<const platform::ModelLibrary>(
        platform::ModelLibrary::LoadFolder(assetFolder / "models"));
    return assets;
}
