#pragma once
// Time: the clocks of the engine running on this thread, read everywhere.
// Each Engine owns its clock (in its EngineContext) and makes it current
// while it runs, so two engines side by side keep their own time. Outside
// any engine the thread's fallback context answers.

#include <cstdint>

#include "platform/core/engine_context.h"
#include "platform/time/frame_clock.h"

namespace platform {

class Time {
public:
    static constexpr double kMaxFrameSeconds = FrameClock::kMaxFrameSeconds;
    // Comparisons of accumulated clocks allow this much rounding, so a wait of
    // exactly N frames' worth does not slip to N + 1.
    static constexpr double kEpsilon = 1e-9;

    static double time() { return Clock().time; }
    static float deltaTime() { return static_cast<float>(Clock().deltaTime); }
    static double deltaTimeExact() { return Clock().deltaTime; }
    static double realTime() { return Clock().realTime; }
    static float realDeltaTime() { return static_cast<float>(Clock().realDeltaTime); }
    static std::int64_t frameCount() { return Clock().frameCount; }

    static float timeScale() { return Clock().timeScale; }
    // Negative scales are treated as 0 (frozen).
    static void SetTimeScale(float scale) { Mutable().SetTimeScale(scale); }

    static int targetFrameRate() { return Clock().targetFrameRate; }
    static void SetTargetFrameRate(int framesPerSecond) {
        Mutable().targetFrameRate = framesPerSecond;
    }

    // The whole clock of the current engine, for services stepped by hand.
    static const FrameClock& Clock() { return Mutable(); }

private:
    static FrameClock& Mutable() { return EngineContext::Current().clock; }
};

}  // namespace platform
