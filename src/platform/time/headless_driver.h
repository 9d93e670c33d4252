#pragma once
// Drives an Engine without a window at a fixed real frame time, for tests,
// scripted play and simulation.

#include <cstdint>
#include <functional>

namespace platform {

class Engine;

class HeadlessDriver {
public:
    static constexpr double kDefaultFrameSeconds = 1.0 / 60.0;

    explicit HeadlessDriver(Engine& engine, double realFrameSeconds = kDefaultFrameSeconds);

    void StepFrames(std::int64_t frames);
    // Steps whole frames until at least `seconds` of real time have passed.
    void StepRealSeconds(double seconds);
    // Steps until the game clock has advanced by at least `seconds` (stops
    // after maxFrames; returns false then, for instance at time scale 0).
    bool StepGameSeconds(double seconds, std::int64_t maxFrames = 10'000'000);
    // Steps until the condition holds, checked after each frame; false if
    // maxFrames passed first.
    bool StepUntil(const std::function<bool()>& condition, std::int64_t maxFrames);

    double realFrameSeconds() const { return _frameSeconds; }

private:
    Engine& _engine;
    double _frameSeconds;
};

}  // namespace platform
