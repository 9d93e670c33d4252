/*
 * Turns the events queued since the last Apply into one frame's pointer state, then raises the
 * application events, whose handlers already see that state.
 */
#include "platform/core/input.h"

namespace platform {

void Input::Apply() {
    // Swapping reuses both buffers, and anything a handler queues below waits for the next Apply.
    _frameEvents.swap(_queuedPointer);
    _queuedPointer.clear();
    _frameApp.swap(_queuedApp);
    _queuedApp.clear();

    // A press and release within one frame set both flags, though _down ends false.
    _pressedThisFrame = false;
    _releasedThisFrame = false;
    for (const PointerEvent& e : _frameEvents) {
        _position = e.position;
        if (e.phase == PointerPhase::Pressed) {
            _down = true;
            _pressedThisFrame = true;
        } else if (e.phase == PointerPhase::Released) {
            _down = false;
            _releasedThisFrame = true;
        }
    }
    for (AppEvent e : _frameApp) {
        switch (e) {
            case AppEvent::Background: backgrounded.Invoke(); break;
            case AppEvent::Foreground: foregrounded.Invoke(); break;
            case AppEvent::Quit: quitRequested.Invoke(); break;
        }
    }
}

}  // namespace platform
