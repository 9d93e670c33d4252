/*
 * Runs an engine by calling Frame with one fixed real length until a frame count, a clock or a
 * condition ends the loop. The clock loops read Time, so the driven engine's clock must be the
 * current one on this thread.
 */
#include "platform/time/headless_driver.h"

#include "platform/core/engine.h"
#include "platform/time/time.h"

namespace platform {

HeadlessDriver::HeadlessDriver(Engine& engine, double realFrameSeconds)
    : _engine(engine), _frameSeconds(realFrameSeconds) {}

void HeadlessDriver::StepFrames(std::int64_t frames) {
    for (std::int64_t i = 0; i < frames; ++i) _engine.Frame(_frameSeconds);
}

void HeadlessDriver::StepRealSeconds(double seconds) {
    const double end = Time::realTime() + seconds - Time::kEpsilon;
    while (Time::realTime() < end) _engine.Frame(_frameSeconds);
}

bool HeadlessDriver::StepGameSeconds(double seconds, std::int64_t maxFrames) {
    const double end = Time::time() + seconds - Time::kEpsilon;
    for (std::int64_t i = 0; i < maxFrames; ++i) {
        // Checked before the frame, so a wait of 0 runs none.
        if (Time::time() >= end) return true;
        _engine.Frame(_frameSeconds);
    }
    return Time::time() >= end;
}

// Runs a frame before the first check, even if the condition already holds.
bool HeadlessDriver::StepUntil(const std::function<bool()>& condition, std::int64_t maxFrames) {
    for (std::int64_t i = 0; i < maxFrames; ++i) {
        _engine.Frame(_frameSeconds);
        if (condition()) return true;
    }
    return false;
}

}  // namespace platform
