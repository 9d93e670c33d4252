#pragma once

#include <filesystem>

#include "platform/core/scene.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_layout_builder.h"
#include "scene/game_context.h"

namespace builders {

// The menu's button that opens the settings window (checked with the menu).
inline constexpr platform::UiBinding<platform::UiButton> kSettingsButton{"SettingsButton"};

// Stops the start-up (JsonError naming assets/ui/menu.json, the element and
// the problem) when the menu layout lacks an element or a template the menu
// binds, or has it with another widget.
void CheckMenuLayout(const platform::UiLayouts& layouts, const std::filesystem::path& uiFolder);

// The menu part under canvas, built from assets/ui/menu.json: the overall
// gold bar, the tab bar from the authored tab list, the sections area and
// the settings button. Its controllers live under Managers/UI.
platform::GameObject& BuildMenu(platform::Scene& scene, const GameContext& context,
                                platform::GameObject& canvas);

}  // namespace builders
