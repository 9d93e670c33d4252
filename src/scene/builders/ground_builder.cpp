/*
 * Sets up the looping road and the input for picking up coins. The location controller gets a
 * holder, its distances and a tile template, and the input manager gets the layer that taps look
 * for.
 */
#include "game/input_manager.h"
#include "game/location_looping_controller.h"
#include "platform/render_state/mesh_renderer.h"
#include "scene/builders/world_builders.h"
#include "scene/layers.h"

namespace builders {

void BuildGround(platform::Scene& scene, const GameContext& context) {
    const LocationSettings& settings = context.assets.sceneSettings->location;
    platform::GameObject& holder = scene.CreateObject("LocationTales");
    platform::GameObject& controllerObject = scene.CreateObject("LocationLoopingController");
    // The tiles are placed when the controller is activated, so it is set up first.
    auto& looping = controllerObject.AddComponent<LocationLoopingController>();
    looping.locationTalesHolder = holder;
    looping.locationTaleLength = settings.locationTaleLength;
    looping.respawnTaleThreshold = settings.respawnTaleThreshold;
    const float width = settings.tileWidth;
    // The controller's tile length and the tile's z scale come from this one setting, so the
    // spacing and the size of the tiles change together.
    const float length = settings.locationTaleLength;
    // Width and length are captured by value, since tiles are built from the template after this
    // function has returned.
    looping.locationTalePrefab = std::make_shared<const platform::ObjectTemplate>(
        "LocationTale", [width, length](platform::GameObject& root) {
            root.SetLayer(layers::kGround);
            auto& ground = root.AddComponent<platform::MeshRenderer>();
            ground.mesh = "ruins_tile";
            root.transform().SetLocalScale({width, 1.0f, length});
        });

    // This must be the layer the coin template puts its root on, or taps would not find the coins.
    scene.CreateObject("InputManager").AddComponent<InputManager>().goldCoinsLayerMask =
        platform::LayerBit(layers::kCoin);
}

}  // namespace builders
