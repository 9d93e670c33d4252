#pragma once

#include <filesystem>

#include "platform/core/scene.h"
#include "platform/ui/ui_layout.h"
#include "scene/game_context.h"

namespace builders {

// Stops the start-up (JsonError naming assets/ui/ad.json, the element and
// the problem) when the ad screen lacks an element it binds.
void CheckAdScreenLayout(const platform::UiLayouts& layouts, const std::filesystem::path& uiFolder);

// The local ad service's screen under canvas, from assets/ui/ad.json: built
// last, so it covers every other part and takes the pointer first; shown by
// its AdScreenController (on Managers/UI) while an ad is showing.
platform::GameObject& BuildAdScreen(platform::Scene& scene, const GameContext& context,
                                    platform::GameObject& canvas);

}  // namespace builders
