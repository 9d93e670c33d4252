/*
 * Looks the tween up afresh on every call, so a handle may outlive both its tween and its system.
 * Once the lookup fails, setters and Kill do nothing and Duration is 0.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <utility>

#include "platform/tween/tween_system.h"

namespace platform {

TweenSystem* Tween::System() const {
    // Life is checked before the pointer is used, because _system may dangle once the system is
    // destroyed.
    return (_system && LifeTable::IsAlive(_systemLife)) ? _system : nullptr;
}

detail::TweenSlot* Tween::Slot() const {
    TweenSystem* system = System();
    return system ? system->Find(_index, _generation) : nullptr;
}

bool Tween::IsPlaying() const { return Slot() != nullptr; }

void Tween::Kill(bool complete) {
    // Kill gets the index without the generation, so Slot() must first confirm that the index
    // still belongs to this tween.
    if (Slot()) _system->Kill(_index, complete);
}

Tween& Tween::SetEase(Ease ease) {
    if (detail::TweenSlot* slot = Slot()) slot->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (detail::TweenSlot* slot = Slot()) slot->delay = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    if (detail::TweenSlot* slot = Slot()) slot->realTime = realTime;
    return *this;
}

Tween& Tween::OnComplete(Callback callback) {
    if (detail::TweenSlot* slot = Slot()) slot->onComplete = std::move(callback);
    return *this;
}

float Tween::Duration() const {
    if (!Slot()) return 0.0f;
    return static_cast<float>(_system->Length(_index));
}

}  // namespace platform
