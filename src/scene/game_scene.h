#pragma once
// Builds the game scene: the managers first, then the rest of the world.

#include "platform/core/scene.h"
#include "scene/game_context.h"

// Builds into scene, which must be inside a Scene::Build (the Engine's
// builder is), so every component is created before any is activated.
void BuildGameScene(platform::Scene& scene, const GameContext& context);
