#pragma once

#include <filesystem>

#include "platform/core/scene.h"
#include "platform/ui/ui_layout.h"
#include "scene/game_context.h"

namespace builders {

// Stops the start-up (JsonError naming assets/ui/hud.json, the element and
// the problem) when the HUD layout lacks an element the HUD binds, or has it
// with another widget. uiFolder names the file when it is missing.
void CheckHudLayout(const platform::UiLayouts& layouts, const std::filesystem::path& uiFolder);

// The screen canvas every screen part is built under; parts built later
// draw over earlier ones and take the pointer first.
platform::GameObject& BuildScreenCanvas(platform::Scene& scene);

// The in-level part under canvas, built from assets/ui/hud.json: health,
// level bar, alert, speed buttons and the upgrade block, wired to
// GameUIController and TimeManager.
platform::GameObject& BuildHud(platform::Scene& scene, const GameContext& context,
                               platform::GameObject& canvas);

}  // namespace builders
