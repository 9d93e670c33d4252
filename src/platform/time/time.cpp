/*
 * Advances the game and real clocks by one frame, or returns them to their starting values.
 */
#include "platform/time/time.h"

#include <algorithm>

namespace platform {

void Time::BeginFrame(double realSeconds) {
    realSeconds = std::max(realSeconds, 0.0);
    _realDeltaTime = realSeconds;
    _realTime += realSeconds;
    // Capped before scaling, so at scale 2 a frame adds at most 2/3 of a second.
    _deltaTime = std::min(realSeconds, kMaxFrameSeconds) * static_cast<double>(_timeScale);
    _time += _deltaTime;
    ++_frameCount;
}

void Time::Reset() {
    _time = 0.0;
    _deltaTime = 0.0;
    _realTime = 0.0;
    _realDeltaTime = 0.0;
    _frameCount = 0;
    _timeScale = 1.0f;
    _targetFrameRate = -1;
}

}  // namespace platform
