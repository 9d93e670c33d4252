/*
 * Turns changes in enabled state, object activity and creation into paired activation callbacks,
 * and ties routines to that activity. SyncActivation compares the wanted state with the last one
 * notified, so repeated calls notify once.
 */
#include "platform/core/component.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace platform {

Transform& Component::transform() const { return _gameObject->transform(); }

Scene& Component::scene() const { return _gameObject->scene(); }

// Reached when a derived class does not override the hook, or calls the base; the flag records
// that.
void Component::OnFrame() { _noFrame = true; }

void Component::OnLateFrame() { _noLateFrame = true; }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    SyncActivation();
}

bool Component::IsActive() const {
    return !_destroyed && _enabled && _gameObject && _gameObject->activeInHierarchy() &&
           !_gameObject->IsDestroyed();
}

void Component::SyncActivation() {
    const bool shouldBeActive = _created && IsActive();
    if (shouldBeActive == _activeNotified) return;
    // Stored before the callbacks, so a SetEnabled call made inside one compares against the new
    // state.
    _activeNotified = shouldBeActive;
    if (shouldBeActive) {
        scene().AwaitFirstFrame(*this);
        OnActivated();
    } else {
        // Routines end with their host's activity, before it hears of it.
        scene().routines().StopAll(*this);
        OnDeactivated();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // An inactive host gets an empty handle and the routine is never started.
    if (!IsActive()) {
        scene().ReportInactiveRoutineStart(*this);
        return {};
    }
    return scene().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { scene().routines().Stop(handle); }

void Component::StopAllRoutines() { scene().routines().StopAll(*this); }

}  // namespace platform
