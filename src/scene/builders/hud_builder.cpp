/*
 * Builds the in-level display from its layout and connects the widgets to the controllers that
 * drive them. Elements are named once, as typed bindings, which serve both the start-up check and
 * the build. CheckHudLayout has to pass before BuildHud runs, because the build uses the layout
 * without testing that it was found. BuildScreenCanvas supplies the canvas that is passed to
 * BuildHud as the parent.
 */
#include "scene/builders/hud_builder.h"

#include <string>

#include "game/time_manager.h"
#include "platform/animation/animator.h"
#include "platform/io/json_error.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_layout_builder.h"
#include "scene/builders/layout_checks.h"
#include "scene/layers.h"
#include "ui/game_ui_controller.h"

namespace builders {

namespace {

using platform::UiBinding;

// The name is used to look up the layout and also to form the file name in the error, so hud
// stands for hud.json.
constexpr const char* kHudLayout = "hud";

// The elements the HUD's controllers are bound to.
constexpr UiBinding<platform::UiElement> kGamePart{"GamePart"};
// A binding joins an element's name with the widget type the code expects on it. Renaming an
// element in the layout means changing the string here too.
constexpr UiBinding<platform::UiImage> kHpBarFill{"HpBarFill"};
constexpr UiBinding<platform::UiText> kHpText{"HpText"};
constexpr UiBinding<platform::UiSlider> kLevelBar{"LevelBar"};
constexpr UiBinding<platform::UiText> kLevelCurrentText{"LevelCurrentText"};
constexpr UiBinding<platform::UiText> kLevelNextText{"LevelNextText"};
constexpr UiBinding<platform::UiText> kAlertText{"AlertText"};
constexpr UiBinding<platform::UiButton> kSpeedDownButton{"SpeedDownButton"};
constexpr UiBinding<platform::UiButton> kSpeedUpButton{"SpeedUpButton"};
constexpr UiBinding<platform::UiText> kCurrentTimeScaleText{"CurrentTimeScaleText"};
constexpr UiBinding<platform::UiElement> kUpgradesBlock{"UpgradesBlock"};
constexpr UiBinding<platform::UiElement> kUpgradesChaptersHolder{"UpgradesChaptersHolder"};
constexpr UiBinding<platform::UiElement> kUpgradesHolder{"UpgradesHolder"};

// This list must cover every binding BuildHud uses. One left out would escape the start-up check
// and come to light only when the HUD is built.
constexpr platform::UiBindingCheck kHudChecks[] = {
    kGamePart.Check(),         kHpBarFill.Check(),
    kHpText.Check(),           kLevelBar.Check(),
    kLevelCurrentText.Check(), kLevelNextText.Check(),
    kAlertText.Check(),        kSpeedDownButton.Check(),
    kSpeedUpButton.Check(),    kCurrentTimeScaleText.Check(),
    kUpgradesBlock.Check(),    kUpgradesChaptersHolder.Check(),
    kUpgradesHolder.Check(),
};

}  // namespace

void CheckHudLayout(const platform::UiLayouts& layouts, const std::filesystem::path& uiFolder) {
    const platform::UiLayout& hud = RequireUiLayout(layouts, uiFolder, kHudLayout);
    // The check starts from the layout's top-level elements, while template checks start from a
    // single root.
    platform::CheckUiBindings(hud, hud.elements, kHudChecks);
}

// One canvas is made per call, so the caller keeps the returned object and passes it to each
// screen builder.
platform::GameObject& BuildScreenCanvas(platform::Scene& scene) {
    platform::GameObject& canvasObject = scene.CreateObject("ScreenCanvas");
    canvasObject.SetLayer(layers::kUi);
    // Every screen is laid out to be seen whole, on any window shape.
    canvasObject.AddComponent<platform::UiCanvas>().SetFitReference(true);
    return canvasObject;
}

platform::GameObject& BuildHud(platform::Scene& scene, const GameContext& context,
                               platform::GameObject& canvasObject) {
    // Checked when the assets loaded (CheckHudLayout).
    const platform::UiLayout& layout = *context.assets.uiLayouts->Find(kHudLayout);
    // The instance is needed only during the build: it turns the bindings into widgets, which are
    // then stored in the controllers.
    const platform::UiLayoutInstance ui = platform::BuildUiLayout(scene, layout, &canvasObject);
    platform::GameObject& part = ui.Bind(kGamePart)->gameObject();

    // The controller is a child of the in-level part, so it belongs to that part's tree rather
    // than to the shared managers object.
    GameUIController& hud =
        scene.CreateObject("GameUIController", &part).AddComponent<GameUIController>();
    hud.hpBarFill = ui.Bind(kHpBarFill);
    hud.hpText = ui.Bind(kHpText);
    hud.levelBarSlider = ui.Bind(kLevelBar);
    hud.levelBarCurrentLevelText = ui.Bind(kLevelCurrentText);
    hud.levelBarNextLevelText = ui.Bind(kLevelNextText);
    hud.alertText = ui.Bind(kAlertText);
    platform::GameObject& block = ui.Bind(kUpgradesBlock)->gameObject();
    // The animator is added here because the layout supplies only the block itself; its data comes
    // from the loaded assets.
    hud.upgradesBlockAnimator =
        block.AddComponent<platform::Animator>(context.assets.upgradesBlockAnimator);
    // The holders are stored as game objects, not as UI elements, hence the extra step from the
    // bound element to its object.
    hud.upgradesChaptersHolder = ui.Bind(kUpgradesChaptersHolder)->gameObject();
    hud.upgradesHolder = ui.Bind(kUpgradesHolder)->gameObject();

    // The buttons are bound when the manager is created, so its fields are set first.
    TimeManager& manager = scene.CreateObject("TimeManager", &part).AddComponent<TimeManager>();
    manager.slowTimeScaleBtn = ui.Bind(kSpeedDownButton);
    manager.increaseTimeScaleBtn = ui.Bind(kSpeedUpButton);
    manager.currentTimeScaleText = ui.Bind(kCurrentTimeScaleText);
    manager.timeScales = context.assets.sceneSettings->timeScales;
    // The caller gets the root of the in-level part and can show or hide the whole HUD through it.
    return part;
}

}  // namespace builders
