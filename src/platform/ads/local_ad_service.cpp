/*
 * Plays the part of an ad service locally, with timers in place of a network. Requests check and
 * change the state at once, but their answers are queued through Defer; Step, run once per frame
 * on real time, finishes whatever is due and then calls the listeners. A placement must be loaded
 * after initialization has finished and before it can be shown, and each show uses up one load.
 * Listeners are held as plain pointers, so one that goes away has to be taken out with
 * DropListener first.
 */
#include "platform/ads/local_ad_service.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace platform {

namespace {

// Accumulated real time may sit a rounding error short of a due time.
constexpr double kEpsilon = 1e-9;

// Used only inside assert, which vanishes when NDEBUG is defined; the attribute keeps that build
// free of an unused-function warning.
[[maybe_unused]] bool IsDelay(double seconds) { return std::isfinite(seconds) && seconds >= 0.0; }

}  // namespace

LocalAdService::LocalAdService(EngineContext& context) : _context(context) {}

void LocalAdService::Configure(const LocalAdSettings& settings) {
    assert(IsDelay(settings.initializationSeconds) && IsDelay(settings.loadSeconds) &&
           IsDelay(settings.showSeconds) && "ad delays are finite seconds of at least 0");
    // Due times are fixed when a request is made, so new delays affect later requests only. The
    // failure setting is read when a step finishes or a show begins, so it also reaches loads
    // already under way.
    _settings = settings;
}

std::span<const ServiceStep> LocalAdService::Steps() const {
    // Static storage, because the returned span only points at the array and must outlive this
    // call.
    static constexpr ServiceStep kSteps[] = {{FramePhase::RealTime, 0}};
    return kSteps;
}

// --- requests ---

void LocalAdService::Initialize(const std::string& gameId, bool testMode,
                                AdInitializationListener* listener) {
    if (gameId.empty()) {
        // Refused without touching the start-up state, so a start-up in progress or already done
        // carries on.
        Defer(listener, [listener] {
            if (listener)
                listener->OnInitializationFailed(AdInitializationError::InvalidArgument,
                                                 "no game id");
        });
        return;
    }
    switch (_init) {
        case InitState::Ready:
            Defer(listener, [listener] {
                if (listener) listener->OnInitializationComplete();
            });
            return;
        case InitState::Initializing:
            // Joins the start-up under way without moving its due time; FinishInitialization
            // answers the whole waiting list.
            if (listener) _initWaiting.push_back(listener);
            return;
        case InitState::None:
        case InitState::Failed:
            // A failed start-up may be tried again by a later caller.
            _init = InitState::Initializing;
            _initDue = Now() + _settings.initializationSeconds;
            ++_initializations;
            _gameId = gameId;
            _testMode = testMode;
            if (listener) _initWaiting.push_back(listener);
            return;
    }
}

void LocalAdService::Load(const std::string& placement, AdLoadListener* listener) {
    const auto fail = [this, &placement, listener](AdLoadError error, const char* message) {
        // The inner lambda copies the placement name, since it runs in a later frame when the
        // caller's string may be gone.
        Defer(listener, [listener, placement, error, message] {
            if (listener) listener->OnAdFailedToLoad(placement, error, message);
        });
    };
    if (placement.empty()) return fail(AdLoadError::InvalidArgument, "no placement");
    if (_init != InitState::Ready)
        return fail(AdLoadError::NotInitialized, "the ad service is not initialised");
    Placement& p = PlacementOf(placement);
    if (p.loaded) {
        Defer(listener, [listener, placement] {
            if (listener) listener->OnAdLoaded(placement);
        });
        return;
    }
    // One load at a time per placement: a second request waits for the first.
    if (listener) p.waiting.push_back(listener);
    // The first request sets the due time. With a 2 second load asked for at 10 and again at 11,
    // both listeners are answered once 12 is reached.
    if (p.loading) return;
    p.loading = true;
    p.loadDue = Now() + _settings.loadSeconds;
}

void LocalAdService::Show(const std::string& placement, AdShowListener* listener) {
    // The refusals down to the loaded check leave a loaded ad in place, so it can still be shown
    // later.
    if (_init != InitState::Ready)
        return FailShow(placement, listener, AdShowError::NotInitialized,
                        "the ad service is not initialised");
    if (_show.active)
        return FailShow(placement, listener, AdShowError::AlreadyShowing, "another ad is showing");
    Placement& p = PlacementOf(placement);
    if (!p.loaded) return FailShow(placement, listener, AdShowError::NotReady, "no ad is loaded");
    // The ad is used up by its show, whatever becomes of it.
    p.loaded = false;
    // An outcome armed by EndShow applies to the next show that gets this far, and is cleared on
    // each path below so that it counts once.
    const bool armedFail = _hasArmedOutcome && _armedOutcome == LocalAdOutcome::Fail;
    if (_settings.failure == LocalAdFailure::Show || armedFail) {
        _hasArmedOutcome = false;
        return FailShow(placement, listener, AdShowError::Internal, "the ad could not be shown");
    }
    _show = ShowState{true, placement, listener, Now() + _settings.showSeconds};
    Defer(listener, [listener, placement] {
        if (listener) listener->OnShowStart(placement);
    });
    // The show is over before its time runs. Its start was queued first, so the listener still
    // hears start and then completion.
    if (_hasArmedOutcome) {
        _hasArmedOutcome = false;
        FinishShow(_armedOutcome == LocalAdOutcome::Complete ? AdShowCompletion::Completed
                                                             : AdShowCompletion::Skipped);
    }
}

void LocalAdService::DropListener(const AdListener& listener) {
    const auto forget = [&listener](std::vector<Callback>& list) {
        for (Callback& callback : list) {
            // Entries are emptied rather than erased because Step may be walking this list right
            // now; it skips empty calls.
            if (callback.owner == &listener) callback.call = nullptr;
        }
    };
    forget(_pending);
    forget(_delivering);
    std::erase_if(_initWaiting, [&listener](AdInitializationListener* waiting) {
        return static_cast<const AdListener*>(waiting) == &listener;
    });
    for (Placement& p : _placements) {
        std::erase_if(p.waiting, [&listener](AdLoadListener* waiting) {
            return static_cast<const AdListener*>(waiting) == &listener;
        });
    }
    // The show goes on to its end; only its callbacks go nowhere.
    if (_show.listener && static_cast<const AdListener*>(_show.listener) == &listener)
        _show.listener = nullptr;
}

// --- the ad screen ---

double LocalAdService::SecondsLeft() const {
    // The clock can pass the end before Step closes the show, hence the floor of 0.
    return _show.active ? std::max(0.0, _show.endsAt - Now()) : 0.0;
}

void LocalAdService::Close() {
    if (_show.active) FinishShow(AdShowCompletion::Skipped);
}

void LocalAdService::Click() {
    if (!_show.active) return;
    AdShowListener* listener = _show.listener;
    Defer(listener, [listener, placement = _show.placement] {
        if (listener) listener->OnShowClick(placement);
    });
}

void LocalAdService::EndShow(LocalAdOutcome outcome) {
    if (!_show.active) {
        // With no ad on screen the outcome is kept for the next show; a second call replaces the
        // first.
        _hasArmedOutcome = true;
        _armedOutcome = outcome;
        return;
    }
    switch (outcome) {
        case LocalAdOutcome::Complete: return FinishShow(AdShowCompletion::Completed);
        case LocalAdOutcome::Skip: return FinishShow(AdShowCompletion::Skipped);
        case LocalAdOutcome::Fail: {
            // The state is cleared before the failure is queued, so the listener can already ask
            // for another show when it hears of it.
            const ShowState ended = std::exchange(_show, ShowState{});
            return FailShow(ended.placement, ended.listener, AdShowError::Internal,
                            "the ad stopped while showing");
        }
    }
}

// --- what it was asked ---

bool LocalAdService::IsLoaded(std::string_view placement) const {
    for (const Placement& p : _placements) {
        if (p.name == placement) return p.loaded;
    }
    return false;
}

std::size_t LocalAdService::PendingCallbacks() const {
    const auto live = [](const Callback& callback) { return callback.call != nullptr; };
    // Dropped callbacks are not counted. During delivery the ones still to be called are, but the
    // one running is not.
    return static_cast<std::size_t>(std::count_if(_pending.begin(), _pending.end(), live) +
                                    std::count_if(_delivering.begin(), _delivering.end(), live));
}

// --- the frame ---

void LocalAdService::Step(FramePhase /*phase*/, const FrameClock& clock) {
    // A due time of 2.0 is met by a clock at 1.9999999999, which would otherwise wait one more
    // frame.
    const double now = clock.realTime + kEpsilon;
    // While this is set, Defer stamps the current frame, so answers produced here go out in this
    // same step. It is cleared before the listeners are called, which pushes their own requests to
    // the next frame.
    _stepping = true;
    if (_init == InitState::Initializing && now >= _initDue) FinishInitialization();
    // By index: a finished load's answers are only queued, but keep to indices anyway.
    for (std::size_t i = 0; i < _placements.size(); ++i) {
        if (_placements[i].loading && now >= _placements[i].loadDue) FinishLoad(_placements[i]);
    }
    if (_show.active && now >= _show.endsAt) FinishShow(AdShowCompletion::Completed);
    _stepping = false;

    if (_pending.empty()) return;
    // What the listeners ask while being called is answered from the next frame on.
    const std::int64_t frame = clock.frameCount;
    for (Callback& callback : _pending) {
        if (callback.frame <= frame) _delivering.push_back(std::move(callback));
    }
    std::erase_if(_pending, [frame](const Callback& callback) {
        return callback.frame <= frame || !callback.call;
    });
    // By index and by a moved-out call: a callback may drop listeners of
    // entries still to come, or queue new ones.
    for (std::size_t i = 0; i < _delivering.size(); ++i) {
        // Moved out first, so a listener that drops itself during the call does not destroy the
        // function being run.
        std::function<void()> call = std::move(_delivering[i].call);
        _delivering[i].call = nullptr;
        if (call) call();
    }
    _delivering.clear();
}

LocalAdService::Placement& LocalAdService::PlacementOf(const std::string& name) {
    for (Placement& p : _placements) {
        if (p.name == name) return p;
    }
    Placement& made = _placements.emplace_back();
    made.name = name;
    return made;
}

void LocalAdService::Defer(const AdListener* owner, std::function<void()> call) {
    // A request made in frame 100 outside the timed part of Step is answered in frame 101 at the
    // earliest.
    const std::int64_t frame = _context.clock.frameCount + (_stepping ? 0 : 1);
    _pending.push_back(Callback{frame, owner, std::move(call)});
}

void LocalAdService::FinishInitialization() {
    const bool fails = _settings.failure == LocalAdFailure::Initialization;
    _init = fails ? InitState::Failed : InitState::Ready;
    // Only non-null listeners are put on this list, so the callbacks need no null check. Emptying
    // it keeps a retry after a failure from answering the same listeners twice.
    for (AdInitializationListener* listener : std::exchange(_initWaiting, {})) {
        Defer(listener, [listener, fails] {
            if (fails) {
                listener->OnInitializationFailed(AdInitializationError::Internal,
                                                 "the ad service could not start");
            } else {
                listener->OnInitializationComplete();
            }
        });
    }
}

void LocalAdService::FinishLoad(Placement& placement) {
    const bool fails = _settings.failure == LocalAdFailure::Load;
    // Cleared on failure as well, so that a later Load can start a new attempt.
    placement.loading = false;
    placement.loaded = !fails;
    for (AdLoadListener* listener : std::exchange(placement.waiting, {})) {
        Defer(listener, [listener, fails, name = placement.name] {
            if (fails) {
                listener->OnAdFailedToLoad(name, AdLoadError::NoFill, "no ad to load");
            } else {
                listener->OnAdLoaded(name);
            }
        });
    }
}

void LocalAdService::FinishShow(AdShowCompletion completion) {
    // Taking the state out ends the show at once, while the copy keeps the listener and placement
    // for the queued callback.
    const ShowState ended = std::exchange(_show, ShowState{});
    AdShowListener* listener = ended.listener;
    Defer(listener, [listener, placement = ended.placement, completion] {
        if (listener) listener->OnShowComplete(placement, completion);
    });
}

void LocalAdService::FailShow(const std::string& placement, AdShowListener* listener,
                              AdShowError error, std::string message) {
    // Leaves the show state alone, so refusing a second ad does not disturb the one on screen.
    Defer(listener, [listener, placement, error, message = std::move(message)] {
        if (listener) listener->OnShowFailure(placement, error, message);
    });
}

}  // namespace platform
