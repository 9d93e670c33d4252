#include "scene/builders/services_builder.h"

#include "platform/ads/local_ad_service.h"
#include "platform/ads/local_online_services.h"
#include "platform/core/game_object.h"
#include "services/ads_manager.h"
#include "services/sdk_initializer.h"

namespace builders {

void BuildServices(platform::Scene& scene, const GameContext& context) {
    // Engine services: they outlive this scene, so the ad service and the
    // online services start once per launch.
    auto& ads = scene.context().Service<platform::LocalAdService>();
    ads.Configure(context.services.ads);
    auto& online = scene.context().Service<platform::LocalOnlineServices>();
    online.Configure(context.services.onlineServices);

    platform::GameObject* managers = scene.FindObject("Managers");
    platform::GameObject& services = scene.CreateObject("Services", managers);
    scene.CreateObject("AdsManager", &services).AddComponent<AdsManager>(ads);
    scene.CreateObject("SDKInitializer", &services).AddComponent<SDKInitializer>(online);
}

}  // namespace builders
