/*
 * Builds the settings window and the frame-rate display from their layout and connects them to a
 * controller. Elements come from two places: most from the layout built here, the opening button
 * from the menu part passed in. So the menu must be built before BuildSettings runs. The
 * frame-rate component is made before the window's controller, which keeps a reference to it.
 */
#include "scene/builders/settings_builder.h"

#include <string>

#include "effects/fps_shower.h"
#include "platform/io/json_error.h"
#include "platform/ui/ui_layout_builder.h"
#include "scene/builders/layout_checks.h"
#include "scene/builders/menu_builder.h"
#include "scene/builders/ui_manager_builder.h"
#include "ui/menu/settings_window_controller.h"

namespace builders {

namespace {

using platform::UiBinding;

constexpr const char* kSettingsLayout = "settings";

constexpr UiBinding<platform::UiElement> kSettingsWindow{"SettingsWindow"};
constexpr UiBinding<platform::UiButton> kCloseButton{"SettingsCloseButton"};
// The toggle element is bound twice under one name: as a button for the press and, below, as an
// image for the sprite. The layout must give it both widgets.
constexpr UiBinding<platform::UiButton> kFrameRateToggle{"FrameRateToggle"};
constexpr UiBinding<platform::UiImage> kFrameRateToggleImage{"FrameRateToggle"};
constexpr UiBinding<platform::UiText> kFrameRateToggleText{"FrameRateToggleText"};
constexpr UiBinding<platform::UiText> kFpsText{"FpsText"};

// Each binding to this layout needs an entry here, because BuildSettings binds without handling a
// missing element. The opening button belongs to the menu's layout and is not listed.
constexpr platform::UiBindingCheck kSettingsChecks[] = {
    kSettingsWindow.Check(),       kCloseButton.Check(),         kFrameRateToggle.Check(),
    kFrameRateToggleImage.Check(), kFrameRateToggleText.Check(), kFpsText.Check(),
};

constexpr const char* kToggleOnSprite = "toggle_on";
constexpr const char* kToggleOffSprite = "toggle_off";

}  // namespace

void CheckSettingsLayout(const platform::UiLayouts& layouts,
                         const std::filesystem::path& uiFolder) {
    const platform::UiLayout& settings = RequireUiLayout(layouts, uiFolder, kSettingsLayout);
    platform::CheckUiBindings(settings, settings.elements, kSettingsChecks);
}

void BuildSettings(platform::Scene& scene, const GameContext& context, platform::GameObject& canvas,
                   platform::GameObject& menuPart) {
    // Checked when the assets loaded (CheckSettingsLayout, CheckMenuLayout).
    const platform::UiLayout& layout = *context.assets.uiLayouts->Find(kSettingsLayout);
    // The result covers just the elements made by this call, so the bindings below cannot pick up
    // elements of other screens.
    const platform::UiLayoutInstance ui = platform::BuildUiLayout(scene, layout, &canvas);
    // A second lookup, limited to the menu part, finds the opening button there.
    const platform::UiLayoutInstance menu({platform::Ref<platform::GameObject>(menuPart)});

    platform::GameObject& managers = UiManagersObject(scene);
    // Its routine measures on while the text is hidden, so it sits apart from the text.
    FPSShower& shower =
        scene.CreateObject("FPSShower", &managers).AddComponent<FPSShower>(context.preferences);
    shower.fpsText = ui.Bind(kFpsText);

    SettingsWindowController& window = scene.CreateObject("SettingsWindowController", &managers)
                                           .AddComponent<SettingsWindowController>();
    // The controller holds the window's whole object rather than its element, so everything inside
    // it can be switched together.
    window.settingsWindow = ui.Bind(kSettingsWindow)->gameObject();
    window.openButton = menu.Bind(kSettingsButton);
    window.closeButton = ui.Bind(kCloseButton);
    window.frameRateToggle = ui.Bind(kFrameRateToggle);
    window.frameRateToggleImage = ui.Bind(kFrameRateToggleImage);
    window.frameRateToggleText = ui.Bind(kFrameRateToggleText);
    // Gives the toggle's controller access to the display that it governs.
    window.fpsShower = shower;
    window.toggleOnSprite = kToggleOnSprite;
    window.toggleOffSprite = kToggleOffSprite;
}

}  // namespace builders
