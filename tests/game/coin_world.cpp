/*
 * Supplies the coin that tests put into a pool and drops one through EffectsManager::instance,
 * which must be set before DropAndLand is called.
 */
#include "coin_world.h"

#include <stdexcept>

#include "effects/effects_manager.h"
#include "effects/floater_script.h"
#include "platform/core/game_object.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render_state/trail_renderer.h"

namespace coin_world {

std::shared_ptr<const platform::ObjectTemplate> CoinTemplate() {
    return std::make_shared<const platform::ObjectTemplate>("Coin", [](platform::GameObject& root) {
        root.SetLayer(kCoinLayer);
        root.AddComponent<FloaterScript>().amplitude = 0.0f;
        // Added before the GoldCoin so that there is a trail for its trailRenderer to refer to.
        auto& trail = root.AddComponent<platform::TrailRenderer>();
        auto& collider = root.AddComponent<platform::SphereCollider>(0.5f);
        collider.SetIsTrigger(true);
        root.AddComponent<GoldCoin>().trailRenderer = trail;
    });
}

GoldCoin& DropAndLand(platform::HeadlessDriver& driver, platform::Vec3 groundPos,
                      std::int64_t maxFrames) {
    EffectsManager& effects = *EffectsManager::instance;
    // Counted before the spawn, so coins already on the ground do not end the wait.
    const std::size_t before = effects.currLevelGolds.size();
    effects.SpawnGold(groundPos);
    // Throwing fails the test without reading a coin that is not there.
    if (!driver.StepUntil([&] { return effects.currLevelGolds.size() > before; }, maxFrames)) {
        throw std::runtime_error("the coin never landed");
    }
    // The last entry is the dropped coin only if no other coin was still in the air when the drop
    // began.
    return *effects.currLevelGolds.back();
}

}  // namespace coin_world
