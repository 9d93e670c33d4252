#pragma once
// Pointer and application input of one scene. The window (or a headless
// driver, or a test) queues events at any time; the frame applies them in
// phase 3, so every part of a frame sees the same pointer state.

#include <vector>

#include "platform/core/math.h"
#include "platform/event/event.h"

namespace platform {

enum class PointerPhase { Pressed, Moved, Released };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Pressed;
    Vec2 position{0.0f};  // screen pixels, origin top-left
};

enum class AppEvent { Background, Foreground, Quit };

class Input {
public:
    void Queue(PointerEvent event) { _queuedPointer.push_back(event); }
    void Queue(AppEvent event) { _queuedApp.push_back(event); }

    // Frame phase 3: makes the queued events this frame's and raises the
    // application events.
    void Apply();

    // Pointer state as of this frame.
    bool pointerDown() const { return _down; }
    bool pointerPressedThisFrame() const { return _pressedThisFrame; }
    bool pointerReleasedThisFrame() const { return _releasedThisFrame; }
    Vec2 pointerPosition() const { return _position; }
    // This frame's pointer events in arrival order.
    const std::vector<PointerEvent>& frameEvents() const { return _frameEvents; }

    Event<> backgrounded;
    Event<> foregrounded;
    Event<> quitRequested;

private:
    std::vector<PointerEvent> _queuedPointer;
    std::vector<AppEvent> _queuedApp;
    std::vector<PointerEvent> _frameEvents;
    std::vector<AppEvent> _frameApp;
    Vec2 _position{0.0f};
    bool _down = false;
    bool _pressedThisFrame = false;
    bool _releasedThisFrame = false;
};

}  // namespace platform
