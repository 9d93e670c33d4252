/*
 * Advances both clocks by one frame: at timeScale 0.5, a one-second stall adds 1 to realTime but
 * 1/6 to time.
 */
#include "platform/time/frame_clock.h"

#include <algorithm>

namespace platform {

void FrameClock::BeginFrame(double realSeconds) {
    realSeconds = std::max(realSeconds, 0.0);
    realDeltaTime = realSeconds;
    realTime += realSeconds;
    deltaTime = std::min(realSeconds, kMaxFrameSeconds) * static_cast<double>(timeScale);
    time += deltaTime;
    ++frameCount;
}

}  // namespace platform
