#pragma once
// WindowLoop: runs an engine in a window. Each Step reads SDL's events and,
// while the game is in the foreground, steps one frame of the measured real
// length (the engine caps what the game sees), drawn in phase 10 by the
// SurfaceService, then swaps.
//
// Lifecycle events are handled the moment SDL sees them, in an event
// filter, not when the queue is next read: a phone may stop the program
// right after telling it so.
//   - minimized, hidden, entering the background: the game goes to the
//     background in a frame of its own (it saves there); then no frames are
//     stepped and Step waits for events, until the window is restored or
//     shown again (the game comes back to the foreground);
//   - window close, SDL_QUIT, the app terminating, or stopRequested()
//     (a signal): the game goes to the background and quits, in one frame,
//     and the loop ends. Error lines logged in that frame (a save that
//     failed) are kept in quitErrors().
//
// Input: the left mouse button and the first finger are the primary
// pointer (Pressed, Moved while held, Released), queued into the scene in
// drawable pixels. SDL's mouse events made from touches, and touches made
// from the mouse, are dropped, so a tap counts once. A pointer held when the
// game goes to the background is let go without a release (no click), as a
// phone cancels its touches (SDL's X11 mouse still counts its button held
// until a release comes, so there it eats the first press after such a
// return). Escape calls onBack.
//
// One at a time (SDL's event filter is process-wide); main thread only.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"

union SDL_Event;

namespace platform {

class Engine;
class SdlWindow;
class SurfaceService;

class WindowLoop {
public:
    // The renderer is set on the engine's SurfaceService by the caller.
    WindowLoop(Engine& engine, SdlWindow& window);
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // One pass; false once the game has quit.
    bool Step();
    // Steps until a frame has been stepped; false when the game quit first.
    bool StepFrame();
    // Steps until the game quits.
    void Run();

    // Quits now, as closing the window does.
    void Quit();

    bool quit() const { return _state == State::Quit; }
    bool inBackground() const { return _state == State::Background; }
    std::int64_t framesStepped() const { return _frames; }
    // Error lines logged while the game quit.
    const std::vector<std::string>& quitErrors() const { return _quitErrors; }
    bool vsyncChecked() const { return !_sleepToFrameRate; }

    // Escape: the game's back action.
    std::function<void()> onBack;
    // Polled every pass, also while in the background: true quits.
    std::function<bool()> stopRequested;

private:
    enum class State { Foreground, Background, Quit };

    static int Filter(void* self, SDL_Event* event);
    // From the filter or the loop: what a lifecycle event does, at once.
    void OnLifecycle(const SDL_Event& event);
    void EnterBackground();
    void EnterForeground();
    void HandleInput(const SDL_Event& event);
    void HandlePending();
    void UpdateSize();
    // One frame of the real time since the last.
    void Frame();
    void PaceFrame(std::chrono::steady_clock::time_point frameStart);

    Engine& _engine;
    SdlWindow& _window;
    SurfaceService& _surface;
    State _state = State::Foreground;
    bool _inFrame = false;
    // Lifecycle events pushed from another thread, or during a frame, wait
    // for the next pass.
    unsigned long _ownerThread = 0;
    std::atomic<bool> _pendingBackground{false};
    std::atomic<bool> _pendingForeground{false};
    std::atomic<bool> _pendingQuit{false};
    std::chrono::steady_clock::time_point _lastFrame;
    std::chrono::steady_clock::time_point _lastPass;
    std::int64_t _frames = 0;
    std::vector<std::string> _quitErrors;
    // The primary pointer: held by the mouse, or by this finger (-1: none).
    bool _mouseHeld = false;
    std::int64_t _finger = -1;
    // Vsync that returns early (or was refused) is replaced by sleeping.
    bool _sleepToFrameRate = false;
    int _earlySwaps = 0;
};

}  // namespace platform
