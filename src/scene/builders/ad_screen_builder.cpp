/*
 * Creates the ad screen under a canvas from its layout and connects it to a controller and the ad
 * service. The same bindings serve twice: the check tests them against the layout when assets
 * load, and the build uses them to fetch the created elements. The check therefore has to come
 * first.
 */
#include "scene/builders/ad_screen_builder.h"

#include "platform/ads/local_ad_service.h"
#include "platform/ui/ui_layout_builder.h"
#include "scene/builders/layout_checks.h"
#include "scene/builders/ui_manager_builder.h"
#include "ui/ad_screen_controller.h"

namespace builders {

namespace {

using platform::UiBinding;

constexpr const char* kAdLayout = "ad";

// Each binding pairs an element's name in the layout with the type expected there, so renaming one
// means changing both places.
constexpr UiBinding<platform::UiElement> kAdScreen{"AdScreen"};
constexpr UiBinding<platform::UiText> kAdCountdownText{"AdCountdownText"};
constexpr UiBinding<platform::UiButton> kAdCloseButton{"AdCloseButton"};

// A binding added above must be listed here too, or the load check will not cover it.
constexpr platform::UiBindingCheck kAdChecks[] = {
    kAdScreen.Check(),
    kAdCountdownText.Check(),
    kAdCloseButton.Check(),
};

}  // namespace

void CheckAdScreenLayout(const platform::UiLayouts& layouts,
                         const std::filesystem::path& uiFolder) {
    const platform::UiLayout& ad = RequireUiLayout(layouts, uiFolder, kAdLayout);
    platform::CheckUiBindings(ad, ad.elements, kAdChecks);
}

// Returns the screen's object; the controller lives on a separate object under the UI managers.
platform::GameObject& BuildAdScreen(platform::Scene& scene, const GameContext& context,
                                    platform::GameObject& canvas) {
    // Checked when the assets loaded (CheckAdScreenLayout).
    const platform::UiLayout& layout = *context.assets.uiLayouts->Find(kAdLayout);
    const platform::UiLayoutInstance ui = platform::BuildUiLayout(scene, layout, &canvas);
    platform::GameObject& screen = ui.Bind(kAdScreen)->gameObject();

    // The service is the engine's: made by the first scene, reused after.
    auto& ads = scene.context().Service<platform::LocalAdService>();
    // Fields first: the close button is bound when the controller is created.
    AdScreenController& controller =
        scene.CreateObject("AdScreenController", &UiManagersObject(scene))
            .AddComponent<AdScreenController>(ads);
    controller.adScreen = screen;
    controller.countdownText = ui.Bind(kAdCountdownText);
    controller.closeButton = ui.Bind(kAdCloseButton);
    return screen;
}

}  // namespace builders
