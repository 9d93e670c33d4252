#pragma once

#include <filesystem>

#include "platform/core/scene.h"
#include "platform/ui/ui_layout.h"
#include "scene/game_context.h"

namespace builders {

// Stops the start-up (JsonError naming assets/ui/panels.json, the element
// and the problem) when the chapter tab or upgrade row template is missing
// or lacks an element the panels bind. uiFolder names the file when it is
// missing.
void CheckPanelsLayout(const platform::UiLayouts& layouts, const std::filesystem::path& uiFolder);

// The two upgrade panel managers, under managers/UI (made if absent, never
// switched off), with the tab and row templates of assets/ui/panels.json
// and the currency icons of assets/scene.json. Build it before the screens
// that call into them.
void BuildPanels(platform::Scene& scene, const GameContext& context,
                 platform::GameObject& managers);

}  // namespace builders
