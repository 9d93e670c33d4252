/*
 * Provides the shared Managers/UI object and builds the UIManager on it. The manager receives the
 * three screen parts and the currency texts, which are looked up inside the HUD and the menu.
 * Those parts must therefore be fully built before BuildUIManager is called.
 */
#include "scene/builders/ui_manager_builder.h"

#include "scene/builders/layout_checks.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/io/json_error.h"
#include "platform/ui/ui_layout_builder.h"
#include "ui/ui_manager.h"

namespace builders {

namespace {

using platform::UiBinding;

constexpr UiBinding<platform::UiText> kExpText{"ExpText"};
constexpr UiBinding<platform::UiText> kGoldText{"GoldText"};
constexpr UiBinding<platform::UiElement> kOverallGoldBar{"OverallGoldBar"};
constexpr UiBinding<platform::UiText> kOverallGoldText{"OverallGoldText"};

// The checks are split by layout file: a binding must be listed with the layout that holds its
// element.
constexpr platform::UiBindingCheck kHudChecks[] = {kExpText.Check(), kGoldText.Check()};
constexpr platform::UiBindingCheck kMenuChecks[] = {kOverallGoldBar.Check(),
                                                    kOverallGoldText.Check()};

// Binds within one built part, as the part's own builder does.
platform::UiLayoutInstance Within(platform::GameObject& part) {
    // Searching inside one part keeps an element of the same name in another part from being bound
    // by mistake.
    return platform::UiLayoutInstance({platform::Ref<platform::GameObject>(part)});
}

}  // namespace

void CheckUiManagerLayouts(const platform::UiLayouts& layouts,
                           const std::filesystem::path& uiFolder) {
    const platform::UiLayout& hud = RequireUiLayout(layouts, uiFolder, "hud");
    platform::CheckUiBindings(hud, hud.elements, kHudChecks);
    const platform::UiLayout& menu = RequireUiLayout(layouts, uiFolder, "menu");
    platform::CheckUiBindings(menu, menu.elements, kMenuChecks);
}

platform::GameObject& UiManagersObject(platform::Scene& scene) {
    platform::GameObject* managers = scene.FindObject("Managers");
    // Both levels are made only when absent, so builders may call this in any order and
    // repeatedly: the first call creates the objects, later ones return the same UI object.
    if (managers == nullptr) managers = &scene.CreateObject("Managers");
    if (platform::GameObject* ui = managers->FindChild("UI")) return *ui;
    return scene.CreateObject("UI", managers);
}

UIManager& BuildUIManager(platform::Scene& scene, const ScreenParts& parts) {
    UIManager& manager =
        scene.CreateObject("UIManager", &UiManagersObject(scene)).AddComponent<UIManager>();
    manager.menuPart = parts.menu;
    manager.gamePart = parts.game;
    manager.losePart = parts.lose;
    // Checked when the assets loaded (CheckUiManagerLayouts).
    const platform::UiLayoutInstance hud = Within(parts.game);
    const platform::UiLayoutInstance menu = Within(parts.menu);
    // The gold bar is kept as an object, apart from its text, so the manager can handle the bar as
    // a whole.
    manager.overallGoldBar = menu.Bind(kOverallGoldBar)->gameObject();
    manager.currencyBars.push_back(CurrencyText{CurrencyType::Exp, {hud.Bind(kExpText)}});
    // One currency may drive several texts: gold has one in the HUD and one in the menu, while
    // experience has just the HUD's.
    manager.currencyBars.push_back(
        CurrencyText{CurrencyType::Gold, {hud.Bind(kGoldText), menu.Bind(kOverallGoldText)}});
    return manager;
}

}  // namespace builders
