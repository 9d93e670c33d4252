#pragma once
// Builders of the game world: the camera rig, the pools and effects, the
// hero on his vehicle, the monster templates and the ground tiles. Each takes
// the authored data from the context; the scene builder calls them in order.

#include <memory>
#include <vector>

#include "game/monster_spawner.h"
#include "platform/core/object_template.h"
#include "platform/core/scene.h"
#include "scene/game_context.h"

class ZuvaController;
class CameraController;

namespace builders {

// The main camera with its rig (follows the hero) and the CameraController.
CameraController& BuildCamera(platform::Scene& scene, const GameContext& context);

// The pooler with every pool and its template, and the EffectsManager.
void BuildEffects(platform::Scene& scene, const GameContext& context);

// The vehicle with wheels, horses and body colliders, and the hero on it.
ZuvaController& BuildHero(platform::Scene& scene, const GameContext& context);

// One template per monster kind, in the order of units.json.
std::vector<MonsterSpawner::MonsterPref> MonsterTemplates(const GameContext& context);

// The looping ground and the tap input.
void BuildGround(platform::Scene& scene, const GameContext& context);

}  // namespace builders
