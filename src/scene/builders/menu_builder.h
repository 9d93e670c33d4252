#pragma once

#include <filesystem>

#include "platform/core/scene.h"
#include "platform/ui/ui_layout.h"
#include "scene/game_context.h"

namespace builders {

// Stops the start-up (JsonError naming assets/ui/menu.json, the element and
// the problem) when the menu layout lacks an element the menu binds.
void CheckMenuLayout(const platform::UiLayouts& layouts, const std::filesystem::path& uiFolder);

// The menu part under canvas, built from assets/ui/menu.json: the overall
// gold bar and what the menu shows between runs.
platform::GameObject& BuildMenu(platform::Scene& scene, const GameContext& context,
                                platform::GameObject& canvas);

}  // namespace builders
