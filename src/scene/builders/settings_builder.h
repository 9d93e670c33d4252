#pragma once

#include <filesystem>

#include "platform/core/scene.h"
#include "platform/ui/ui_layout.h"
#include "scene/game_context.h"

namespace builders {

// Stops the start-up (JsonError naming assets/ui/settings.json, the element
// and the problem) when the settings layout lacks an element it binds.
void CheckSettingsLayout(const platform::UiLayouts& layouts, const std::filesystem::path& uiFolder);

// The settings window (hidden) and the frame-rate display under canvas, from
// assets/ui/settings.json; menuPart's settings button opens the window. The
// window's controller and the display's FPSShower live under Managers/UI.
void BuildSettings(platform::Scene& scene, const GameContext& context, platform::GameObject& canvas,
                   platform::GameObject& menuPart);

}  // namespace builders
