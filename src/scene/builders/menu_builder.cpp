#include "scene/builders/menu_builder.h"

#include <string>

#include "platform/io/json_error.h"
#include "platform/ui/ui_layout_builder.h"

namespace builders {

namespace {

using platform::UiBinding;

constexpr const char* kMenuLayout = "menu";

constexpr UiBinding<platform::UiElement> kMenuPart{"MenuPart"};
constexpr UiBinding<platform::UiElement> kOverallGoldBar{"OverallGoldBar"};
constexpr UiBinding<platform::UiText> kOverallGoldText{"OverallGoldText"};

constexpr platform::UiBindingCheck kMenuChecks[] = {
    kMenuPart.Check(),
    kOverallGoldBar.Check(),
    kOverallGoldText.Check(),
};

}  // namespace

void CheckMenuLayout(const platform::UiLayouts& layouts, const std::filesystem::path& uiFolder) {
    const platform::UiLayout* menu = layouts.Find(kMenuLayout);
    if (menu == nullptr) {
        throw platform::JsonError((uiFolder / (std::string(kMenuLayout) + ".json")).string(), "",
                                  "missing layout file");
    }
    platform::CheckUiBindings(*menu, menu->elements, kMenuChecks);
}

platform::GameObject& BuildMenu(platform::Scene& scene, const GameContext& context,
                                platform::GameObject& canvas) {
    // Checked when the assets loaded (CheckMenuLayout).
    const platform::UiLayout& layout = *context.assets.uiLayouts->Find(kMenuLayout);
    const platform::UiLayoutInstance ui = platform::BuildUiLayout(scene, layout, &canvas);
    return ui.Bind(kMenuPart)->gameObject();
}

}  // namespace builders
