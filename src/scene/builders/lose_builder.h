#pragma once

#include <filesystem>

#include "platform/core/scene.h"
#include "platform/ui/ui_layout.h"
#include "scene/game_context.h"

namespace builders {

// Stops the start-up (JsonError naming assets/ui/lose.json, the element and
// the problem) when the end-of-run window lacks an element it binds.
void CheckLoseLayout(const platform::UiLayouts& layouts, const std::filesystem::path& uiFolder);

// The end-of-run window under canvas (hidden until the run ends), from
// assets/ui/lose.json, and its EndGameWindowController on Managers/UI. Its
// backdrop covers the screen, so nothing under the window takes the pointer.
platform::GameObject& BuildLoseWindow(platform::Scene& scene, const GameContext& context,
                                      platform::GameObject& canvas);

}  // namespace builders
