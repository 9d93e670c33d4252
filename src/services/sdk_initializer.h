#pragma once
// SDKInitializer: starts the platform's online services when it is created,
// in the background; the frame loop does not wait for it. The services are
// the engine's: they start once per launch, and a later scene's initializer
// finds them started. A failure is swallowed: the game goes on without them.

#include <string>

#include "platform/ads/online_services.h"
#include "platform/core/component.h"
#include "platform/routine/routine.h"

class SDKInitializer final : public platform::Component {
public:
    // services must outlive the scene (an engine service does).
    explicit SDKInitializer(platform::OnlineServices& services);

    std::string environment = "production";

protected:
    void OnCreated() override;

private:
    static platform::Task StartServices(platform::OnlineServices* services,
                                        platform::OnlineServicesOptions options);

    platform::OnlineServices& _services;
};
