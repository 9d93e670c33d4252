#pragma once

#include "platform/core/scene.h"
#include "scene/game_context.h"

namespace builders {

// The AdsManager and the SDKInitializer, on the engine's ad service and
// online services (made by the first scene, reused by every later one).
void BuildServices(platform::Scene& scene, const GameContext& context);

}  // namespace builders
