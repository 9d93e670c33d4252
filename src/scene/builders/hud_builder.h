#pragma once

#include "platform/core/scene.h"
#include "scene/game_context.h"

namespace builders {

// The screen canvas and its in-level part: health, level bar, alert, speed
// buttons and the upgrade block, wired to GameUIController and TimeManager.
platform::GameObject& BuildHud(platform::Scene& scene, const GameContext& context);

}  // namespace builders
