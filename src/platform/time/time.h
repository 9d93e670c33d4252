#pragma once
// The game's clocks. One global set, advanced once per frame by the frame
// loop (phase 1) and read everywhere: game time is scaled by timeScale and
// capped per frame, real time is not. Clocks are doubles; frame times are the
// 32-bit values game code computes with.

#include <cstdint>

namespace platform {

class Time {
public:
    // Longest game frame: a stall does not turn into a leap.
    static constexpr double kMaxFrameSeconds = 1.0 / 3.0;
    // Comparisons of accumulated clocks allow this much rounding, so a wait of
    // exactly N frames' worth does not slip to N + 1.
    static constexpr double kEpsilon = 1e-9;

    static double time() { return _time; }
    static float deltaTime() { return static_cast<float>(_deltaTime); }
    static double deltaTimeExact() { return _deltaTime; }
    static double realTime() { return _realTime; }
    static float realDeltaTime() { return static_cast<float>(_realDeltaTime); }
    static std::int64_t frameCount() { return _frameCount; }

    static float timeScale() { return _timeScale; }
    // Negative scales are treated as 0 (frozen).
    static void SetTimeScale(float scale) { _timeScale = scale > 0.0f ? scale : 0.0f; }

    static int targetFrameRate() { return _targetFrameRate; }
    static void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }

    // Frame loop only: starts a new frame of the given measured real length.
    static void BeginFrame(double realSeconds);
    // Back to time 0, frame 0, scale 1 (a new engine).
    static void Reset();

private:
    static inline double _time = 0.0;
    static inline double _deltaTime = 0.0;
    static inline double _realTime = 0.0;
    static inline double _realDeltaTime = 0.0;
    static inline std::int64_t _frameCount = 0;
    static inline float _timeScale = 1.0f;
    static inline int _targetFrameRate = -1;
};

}  // namespace platform
