#pragma once
// EngineContext: everything one engine shares among its parts, so that
// nothing is process-wide and two engines can run side by side: the clocks,
// the shared random stream and the services that outlive a scene. Time and
// Random read the context current on this thread; an Engine makes its own
// current when it is made and whenever it runs a frame. Code run outside any
// engine (a bare scene in a test) reads the thread's fallback context.

#include "platform/core/service_registry.h"
#include "platform/random/random_generator.h"
#include "platform/time/frame_clock.h"

namespace platform {

class EngineContext {
public:
    EngineContext() = default;
    // A context that goes while current hands the thread back to the fallback.
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    FrameClock clock;
    RandomGenerator random;
    ServiceRegistry services;

    // The engine's S, made from S(context) on first use: how a scene's
    // builder or components reach a service that must outlive their scene
    // (Engine::Service<S>() returns the same one).
    template <class S>
    S& Service() {
        return services.Get<S>(*this);
    }

    static EngineContext& Current() { return _current ? *_current : Fallback(); }
    void MakeCurrent() { _current = this; }
    bool IsCurrent() const { return _current == this; }

private:
    static EngineContext& Fallback();
    static inline constinit thread_local EngineContext* _current = nullptr;
};

}  // namespace platform
