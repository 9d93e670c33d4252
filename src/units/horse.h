#pragma once
// Horse: walks while a run goes on. On its first frame it listens to the
// game's start (walk) and end (idle); the listeners go with the horse.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/event/event.h"

namespace platform {
class Animator;
}

class Horse final : public platform::Component {
public:
    // Fire the triggers "Walk" and "Idle" on the horse's state machine.
    void StartWalking();
    void StopWalking();

protected:
    // Fetches the state machine of the horse's own object.
    void OnCreated() override;
    void OnFirstFrame() override;

private:
    platform::Ref<platform::Animator> _animator;
    platform::Subscription _gameStarted;
    platform::Subscription _gameEnded;
};
