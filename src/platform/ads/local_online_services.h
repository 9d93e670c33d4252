#pragma once
// LocalOnlineServices: a stand-in for the platform's online services. The
// start-up runs in the background for a short real-time delay and then
// completes, or fails when told to. It starts once per launch: it is an
// engine service (EngineContext::Service<LocalOnlineServices>()), and a
// Start after the first changes nothing. Nothing here opens a connection.

#include <span>
#include <string>

#include "platform/ads/online_services.h"
#include "platform/core/engine_context.h"
#include "platform/core/scene_service.h"

namespace platform {

// The delay is seconds of real time, finite and at least 0.
struct LocalOnlineServicesSettings {
    bool fail = false;
    double startSeconds = 0.5;
};

class LocalOnlineServices final : public OnlineServices, public SceneService {
public:
    explicit LocalOnlineServices(EngineContext& context);

    // Takes effect for a start-up not yet begun.
    void Configure(const LocalOnlineServicesSettings& settings);

    void Start(const OnlineServicesOptions& options) override;
    OnlineServicesState state() const override { return _state; }
    const std::string& error() const override { return _error; }

    // The environment name of the start-up, and how many were begun (0 or 1).
    const std::string& environmentName() const { return _environmentName; }
    int starts() const { return _starts; }

    std::span<const ServiceStep> Steps() const override;
    void Step(FramePhase phase, const FrameClock& clock) override;

private:
    EngineContext& _context;
    LocalOnlineServicesSettings _settings;
    OnlineServicesState _state = OnlineServicesState::NotStarted;
    std::string _error;
    std::string _environmentName;
    double _due = 0.0;
    int _starts = 0;
};

}  // namespace platform
