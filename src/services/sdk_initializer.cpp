#include "services/sdk_initializer.h"

#include "platform/core/scene.h"

namespace {

// How often the background wait looks at the start-up.
constexpr int kPollMilliseconds = 100;

}  // namespace

SDKInitializer::SDKInitializer(platform::OnlineServices& services) : _services(services) {}

void SDKInitializer::OnCreated() {
    if (_services.state() != platform::OnlineServicesState::NotStarted) return;
    platform::OnlineServicesOptions options;
    options.environmentName = environment;
    // A task, not a routine: it belongs to no component, and touches nothing
    // of the scene.
    scene().routines().Spawn(StartServices(&_services, std::move(options)));
}

platform::Task SDKInitializer::StartServices(platform::OnlineServices* services,
                                             platform::OnlineServicesOptions options) {
    services->Start(options);
    while (services->state() == platform::OnlineServicesState::Starting) {
        co_await platform::Wait::RealMilliseconds(kPollMilliseconds);
    }
    // Started or failed: either way the game goes on, and a failure says nothing.
}
