#pragma once

#include <filesystem>
#include <string_view>

#include "platform/core/scene.h"
#include "platform/ui/ui_layout.h"

class UIManager;

namespace builders {

// Stops the start-up (JsonError naming the layout's file, the element and
// the problem) when the HUD or the menu lacks a currency text the UI
// manager binds.
void CheckUiManagerLayouts(const platform::UiLayouts& layouts,
                           const std::filesystem::path& uiFolder);

// Managers/UI, made when absent: the screen controllers that host routines
// or outlive a hidden part sit here, never switched off.
platform::GameObject& UiManagersObject(platform::Scene& scene);

struct ScreenParts {
    platform::GameObject& menu;
    platform::GameObject& game;
    platform::GameObject& lose;
};

// The UIManager on Managers/UI, switching the parts and keeping the
// currency bars: experience in the HUD, gold in the HUD and the menu.
UIManager& BuildUIManager(platform::Scene& scene, const ScreenParts& parts);

}  // namespace builders
