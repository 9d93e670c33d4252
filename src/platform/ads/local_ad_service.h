#pragma once
// LocalAdService: a rewarded-ad service that runs on this machine and
// behaves like a real one, so the game's ad flows can be played and tested
// without a network: initialising and loading take a short real-time delay,
// a show opens an ad screen over everything that counts down its seconds of
// real time, and closing it early is a skip. It can be told to fail
// initialisation, loading or showing. Nothing here opens a connection.
//
// An engine service (EngineContext::Service<LocalAdService>()): it outlives
// scenes, so the game's later scenes find it already started. Its clock is
// the engine's real time, not the wall clock, so headless runs repeat.
// Callbacks are delivered in the real-time phase of a frame: those that
// answer a call wait for the next frame, those whose delay has run out go
// out in the frame that notices it.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/rewarded_ad_service.h"
#include "platform/core/engine_context.h"
#include "platform/core/scene_service.h"

namespace platform {

enum class LocalAdFailure : std::uint8_t { None, Initialization, Load, Show };

// Delays are seconds of real time, finite and at least 0.
struct LocalAdSettings {
    LocalAdFailure failure = LocalAdFailure::None;
    double initializationSeconds = 0.5;
    double loadSeconds = 1.0;
    double showSeconds = 5.0;
};

// How the test control ends a show.
enum class LocalAdOutcome : std::uint8_t { Complete, Skip, Fail };

class LocalAdService final : public RewardedAdService, public SceneService {
public:
    explicit LocalAdService(EngineContext& context);

    // Takes effect for the operations asked from now on.
    void Configure(const LocalAdSettings& settings);
    const LocalAdSettings& settings() const { return _settings; }

    void Initialize(const std::string& gameId, bool testMode,
                    AdInitializationListener* listener) override;
    void Load(const std::string& placement, AdLoadListener* listener) override;
    void Show(const std::string& placement, AdShowListener* listener) override;
    void DropListener(const AdListener& listener) override;

    // --- the ad screen (for the overlay and scripts) ---
    bool IsShowing() const { return _show.active; }
    // Real seconds until the show under way completes; 0 when none is.
    double SecondsLeft() const;
    // The close button: ends the show under way as skipped.
    void Close();
    // A tap on the ad under way.
    void Click();
    // Ends the show under way now, or else the next one as soon as it starts.
    void EndShow(LocalAdOutcome outcome);

    // --- what it was asked ---
    bool IsInitialized() const { return _init == InitState::Ready; }
    bool IsLoaded(std::string_view placement) const;
    // Start-ups actually begun (a repeated Initialize reuses the first).
    int initializations() const { return _initializations; }
    const std::string& gameId() const { return _gameId; }
    bool testMode() const { return _testMode; }
    // Callbacks owed and not yet delivered.
    std::size_t PendingCallbacks() const;

    std::span<const ServiceStep> Steps() const override;
    void Step(FramePhase phase, const FrameClock& clock) override;

private:
    enum class InitState : std::uint8_t { None, Initializing, Ready, Failed };
    struct Placement {
        std::string name;
        bool loaded = false;
        bool loading = false;
        double loadDue = 0.0;
        std::vector<AdLoadListener*> waiting;
    };
    struct ShowState {
        bool active = false;
        std::string placement;
        AdShowListener* listener = nullptr;
        double endsAt = 0.0;
    };
    struct Callback {
        std::int64_t frame = 0;  // delivered in the first step of this frame or later
        const AdListener* owner = nullptr;
        std::function<void()> call;
    };

    Placement& PlacementOf(const std::string& name);
    // Owed to owner: delivered from the next frame on, or from this step on
    // when the service itself is stepping.
    void Defer(const AdListener* owner, std::function<void()> call);
    void FinishInitialization();
    void FinishLoad(Placement& placement);
    void FinishShow(AdShowCompletion completion);
    void FailShow(const std::string& placement, AdShowListener* listener, AdShowError error,
                  std::string message);
    double Now() const { return _context.clock.realTime; }

    EngineContext& _context;
    LocalAdSettings _settings;
    InitState _init = InitState::None;
    double _initDue = 0.0;
    std::vector<AdInitializationListener*> _initWaiting;
    int _initializations = 0;
    std::string _gameId;
    bool _testMode = false;
    std::vector<Placement> _placements;
    ShowState _show;
    bool _hasArmedOutcome = false;
    LocalAdOutcome _armedOutcome = LocalAdOutcome::Complete;
    std::vector<Callback> _pending;
    std::vector<Callback> _delivering;
    bool _stepping = false;
};

}  // namespace platform
