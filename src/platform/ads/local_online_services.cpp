/*
 * Moves one start-up from NotStarted through Starting to Started or Failed. Start counts it and
 * notes when it is due on the engine's real clock. Step, run in the real-time phase, compares that
 * clock with the due time and settles the outcome, which callers read by polling state().
 */
#include "platform/ads/local_online_services.h"

#include <cassert>
#include <cmath>

namespace platform {

LocalOnlineServices::LocalOnlineServices(EngineContext& context) : _context(context) {}

void LocalOnlineServices::Configure(const LocalOnlineServicesSettings& settings) {
    assert(std::isfinite(settings.startSeconds) && settings.startSeconds >= 0.0 &&
           "the start-up delay is finite seconds of at least 0");
    _settings = settings;
}

std::span<const ServiceStep> LocalOnlineServices::Steps() const {
    static constexpr ServiceStep kSteps[] = {{FramePhase::RealTime, 0}};
    return kSteps;
}

void LocalOnlineServices::Start(const OnlineServicesOptions& options) {
    if (_state != OnlineServicesState::NotStarted) return;
    ++_starts;
    _environmentName = options.environmentName;
    // An empty name fails at once without waiting for Step, yet the start-up is used up: later
    // calls return at the state check.
    if (options.environmentName.empty()) {
        _state = OnlineServicesState::Failed;
        _error = "no environment name";
        return;
    }
    _state = OnlineServicesState::Starting;
    _due = _context.clock.realTime + _settings.startSeconds;
}

void LocalOnlineServices::Step(FramePhase /*phase*/, const FrameClock& clock) {
    // Accumulated real time may sit a rounding error short of the due time.
    if (_state != OnlineServicesState::Starting || clock.realTime + 1e-9 < _due) return;
    if (_settings.fail) {
        _state = OnlineServicesState::Failed;
        _error = "the online services could not start";
    } else {
        _state = OnlineServicesState::Started;
    }
}

}  // namespace platform
