#pragma once
// FrameClock: one engine's clocks, advanced once per frame (phase 1). Game
// time is scaled by timeScale and capped per frame, real time is not. Clocks
// are doubles; the frame times game code computes with are read as 32-bit
// values through Time.

#include <cstdint>

namespace platform {

struct FrameClock {
    // Longest game frame: a stall does not turn into a leap.
    static constexpr double kMaxFrameSeconds = 1.0 / 3.0;

    double time = 0.0;
    double deltaTime = 0.0;
    double realTime = 0.0;
    double realDeltaTime = 0.0;
    std::int64_t frameCount = 0;
    // Never negative: SetTimeScale treats negative scales as 0 (frozen).
    float timeScale = 1.0f;
    int targetFrameRate = -1;

    // Starts a new frame of the given measured real length (negative: 0).
    void BeginFrame(double realSeconds);
    void SetTimeScale(float scale) { timeScale = scale > 0.0f ? scale : 0.0f; }
};

}  // namespace platform
