/*
 * Passes each building call to the TweenSystem that owns the sequence's tween, naming that tween
 * as the timeline to place into. Placing calls look the system up each time and do nothing when it
 * is gone; settings go straight to the tween handle. Each call returns the sequence, so a chain
 * carries on even when nothing was placed.
 */
#include "platform/tween/sequence.h"

#include <utility>

#include "platform/log/log.h"
#include "platform/tween/tween_system.h"

namespace platform {

// Only the placing calls come through here and log; SetDelay, SetRealTime and OnComplete on a dead
// handle are ignored silently.
TweenSystem* Sequence::System() const {
    TweenSystem* system = _tween.System();
    if (!system) Log::Warning("Sequence: nothing placed, the sequence is not playing");
    return system;
}

Sequence& Sequence::Append(Tween tween) {
    if (TweenSystem* s = System()) s->Place(_tween, tween, TweenSystem::Placement::Append, 0.0);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (TweenSystem* s = System()) s->Place(_tween, tween, TweenSystem::Placement::Join, 0.0);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    if (TweenSystem* s = System())
        s->Place(_tween, tween, TweenSystem::Placement::Insert, atSeconds);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenSystem* s = System()) s->AddInterval(_tween, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
    // Without a system the callback is dropped when this returns and is never called.
    if (TweenSystem* s = System())
        s->PlaceCallback(_tween, std::move(callback), TweenSystem::Placement::Append, 0.0);
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, Callback callback) {
    if (TweenSystem* s = System())
        s->PlaceCallback(_tween, std::move(callback), TweenSystem::Placement::Insert, atSeconds);
    return *this;
}

Sequence& Sequence::SetDelay(float seconds) {
    _tween.SetDelay(seconds);
    return *this;
}

Sequence& Sequence::SetRealTime(bool realTime) {
    _tween.SetRealTime(realTime);
    return *this;
}

Sequence& Sequence::OnComplete(Callback callback) {
    _tween.OnComplete(std::move(callback));
    return *this;
}

}  // namespace platform
