/*
 * Drives the engine from SDL: a foreground pass takes pending lifecycle changes, feeds events to
 * the input, runs a frame, swaps and paces itself. Lifecycle events arrive through an SDL event
 * filter, which acts at once on the owner thread between frames and otherwise leaves flags for
 * HandlePending. The state decides whether a pass draws, waits or ends the loop, and Quit is
 * final. Going to the background and quitting each run an undrawn frame, so the game can react to
 * the queued event.
 */
#include "platform/app/window_loop.h"

#include <SDL.h>

#include <thread>

#include "platform/app/sdl_window.h"
#include "platform/app/surface_service.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/log/log.h"
#include "platform/log/log_capture.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::duration<double> kTargetFrame{1.0 / 60.0};
// Passes closer together than half a 60 Hz frame, this many in a row: the
// swap did not wait for the screen, so the loop sleeps instead (a monitor
// above 120 Hz is held at 60 frames a second too, which this game loses
// nothing by).
constexpr std::chrono::duration<double> kEarlySwap{0.5 / 60.0};
// Each such pass is shorter than 8.3 ms, so 30 of them switch the loop over within a quarter of a
// second.
constexpr int kEarlySwapsToSleep = 30;
// How long a backgrounded loop waits for an event before it looks at
// stopRequested again.
constexpr int kBackgroundWaitMs = 100;

}  // namespace

// _lastFrame starts 1/60 s in the past so that the first frame has a normal length. The
// constructing thread becomes the only one that steps frames from the filter.
WindowLoop::WindowLoop(Engine& engine, SdlWindow& window)
    : _engine(engine),
      _window(window),
      _surface(engine.Service<SurfaceService>()),
      _ownerThread(SDL_ThreadID()),
      _lastFrame(Clock::now() - std::chrono::duration_cast<Clock::duration>(kTargetFrame)),
      _lastPass(Clock::now()),
      _sleepToFrameRate(!window.vsync()) {
    UpdateSize();
    _surface.SetDrawing(true);
    // Set last, because the filter may be called as soon as it is in place and uses this object's
    // members.
    SDL_SetEventFilter(&WindowLoop::Filter, this);
}

// SDL must not be left holding a pointer to a destroyed loop.
WindowLoop::~WindowLoop() { SDL_SetEventFilter(nullptr, nullptr); }

int WindowLoop::Filter(void* self, SDL_Event* event) {
    static_cast<WindowLoop*>(self)->OnLifecycle(*event);
    // 1 keeps the event in the queue, so Step still polls it and hands on any input.
    return 1;
}

// Runs when an event is pushed, not when it is polled, and on whichever thread pushes it. This
// matters on phones, where the system may suspend the program before the queue is read again.
void WindowLoop::OnLifecycle(const SDL_Event& event) {
    bool background = false;
    bool foreground = false;
    bool quit = false;
    switch (event.type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: background = true; break;
        case SDL_APP_DIDENTERFOREGROUND: foreground = true; break;
        case SDL_APP_TERMINATING:
        case SDL_QUIT: quit = true; break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: background = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN: foreground = true; break;
                case SDL_WINDOWEVENT_CLOSE: quit = true; break;
                default: break;
            }
            break;
        default: break;
    }
    if (!background && !foreground && !quit) return;
    // A frame can only be stepped here, between frames; otherwise the next
    // pass takes it.
    if (SDL_ThreadID() != _ownerThread || _inFrame) {
        // Only flags are set here, since this may be another thread or the middle of a frame.
        if (background) _pendingBackground = true;
        if (foreground) _pendingForeground = true;
        if (quit) _pendingQuit = true;
        return;
    }
    if (quit) Quit();
    if (background) EnterBackground();
    if (foreground) EnterForeground();
}

void WindowLoop::HandlePending() {
    // Quit goes first, as the two calls below do nothing once the state is Quit. Background goes
    // before foreground, so minimizing and restoring within one frame still gives the game its
    // saving frame and ends in the foreground.
    if (_pendingQuit.exchange(false)) Quit();
    if (_pendingBackground.exchange(false)) EnterBackground();
    if (_pendingForeground.exchange(false)) EnterForeground();
    if (_state != State::Quit && stopRequested && stopRequested()) Quit();
}

void WindowLoop::EnterBackground() {
    if (_state != State::Foreground) return;
    // Events are dropped while away, so a button or finger held now is never
    // seen coming up: forget it, or the first press after the return is lost.
    _mouseHeld = false;
    _finger = -1;
    // The game saves in this frame; nothing is shown.
    _surface.SetDrawing(false);
    _engine.scene().input().Queue(AppEvent::Background);
    // Run now and not on the next pass, because the system may give the process no more time once
    // it is away.
    Frame();
    _state = State::Background;
}

void WindowLoop::EnterForeground() {
    if (_state != State::Background) return;
    _state = State::Foreground;
    _surface.SetDrawing(true);
    _engine.scene().input().Queue(AppEvent::Foreground);
    // The time away is not a frame: the next one is of normal length.
    _lastFrame = Clock::now() - std::chrono::duration_cast<Clock::duration>(kTargetFrame);
}

void WindowLoop::Quit() {
    // Closing the last window can bring both a close event and SDL_QUIT; the second must not step
    // another frame.
    if (_state == State::Quit) return;
    // Closing leaves as a phone does: to the background first, where the
    // game saves, then quit.
    const LogCapture log;
    _surface.SetDrawing(false);
    Input& input = _engine.scene().input();
    // Coming from the background, the game has already had this event.
    if (_state == State::Foreground) input.Queue(AppEvent::Background);
    input.Queue(AppEvent::Quit);
    Frame();
    // Errors logged during the last frame are copied out before the capture ends.
    for (const LogRecord& record : log.Lines()) {
        if (record.level == LogLevel::Error) _quitErrors.push_back(record.text);
    }
    _state = State::Quit;
}

void WindowLoop::UpdateSize() {
    int width = 0;
    int height = 0;
    _window.DrawableSize(width, height);
    _surface.SetSize(width, height);
}

void WindowLoop::Frame() {
    const Clock::time_point now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - _lastFrame).count();
    _lastFrame = now;
    // Asked for on each frame, so a resize needs no event of its own. It comes before the engine's
    // frame, which passes the size to the scene.
    UpdateSize();
    // If events are pumped while the engine runs, this flag stops the filter from starting a frame
    // inside this one.
    _inFrame = true;
    _engine.Frame(seconds);
    _inFrame = false;
    ++_frames;
}

// There is one pointer: the left button or the finger that goes down first owns it, and other
// presses are ignored until it is released. _finger is -1 while no finger is down.
void WindowLoop::HandleInput(const SDL_Event& event) {
    Input& input = _engine.scene().input();
    int width = 0;
    int height = 0;
    _window.DrawableSize(width, height);
    const auto mouse = [this](int x, int y) {
        return _window.WindowToDrawable(Vec2{static_cast<float>(x), static_cast<float>(y)});
    };
    // SDL gives touch positions as fractions of the window, so 0.5 on a drawable 1080 wide is 540.
    const auto finger = [width, height](float x, float y) {
        return Vec2{x * static_cast<float>(width), y * static_cast<float>(height)};
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a touch as a mouse press. Those copies are dropped, as the
            // finger events carry the same press.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                _mouseHeld || _finger >= 0) {
                break;
            }
            _mouseHeld = true;
            input.Queue(PointerEvent{PointerPhase::Pressed, mouse(event.button.x, event.button.y)});
            break;
        case SDL_MOUSEMOTION:
            // Movement without a held button is not queued, so the game sees drags but no
            // hovering.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseHeld) break;
            input.Queue(PointerEvent{PointerPhase::Moved, mouse(event.motion.x, event.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !_mouseHeld) {
                break;
            }
            _mouseHeld = false;
            input.Queue(
                PointerEvent{PointerPhase::Released, mouse(event.button.x, event.button.y)});
            break;
        case SDL_FINGERDOWN:
            // The reverse case: touches that SDL made out of mouse events are dropped.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || _finger >= 0 || _mouseHeld) break;
            _finger = event.tfinger.fingerId;
            input.Queue(
                PointerEvent{PointerPhase::Pressed, finger(event.tfinger.x, event.tfinger.y)});
            break;
        case SDL_FINGERMOTION:
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || event.tfinger.fingerId != _finger) {
                break;
            }
            input.Queue(
                PointerEvent{PointerPhase::Moved, finger(event.tfinger.x, event.tfinger.y)});
            break;
        case SDL_FINGERUP:
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || event.tfinger.fingerId != _finger) {
                break;
            }
            _finger = -1;
            input.Queue(
                PointerEvent{PointerPhase::Released, finger(event.tfinger.x, event.tfinger.y)});
            break;
        case SDL_KEYDOWN:
            // A held key sends repeats; only the first press counts.
            if (event.key.keysym.sym == SDLK_ESCAPE && event.key.repeat == 0 && onBack) onBack();
            break;
        default: break;
    }
}

// False means the loop has quit. True does not promise that a frame was stepped, as a pass in the
// background only waits.
bool WindowLoop::Step() {
    HandlePending();
    if (_state == State::Quit) return false;
    const Clock::time_point passStart = Clock::now();
    if (_state == State::Background) {
        // Asleep until something happens; the filter brings the game back.
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, kBackgroundWaitMs) != 0) {
            // Input from the time away is thrown out; lifecycle events among it have already been
            // through the filter.
            while (SDL_PollEvent(&event) != 0) {}
        }
        HandlePending();
        return _state != State::Quit;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // Polling can run the filter, which may change the state halfway through the queue, so it
        // is tested for each event.
        if (_state == State::Foreground) HandleInput(event);
    }
    HandlePending();
    if (_state != State::Foreground) return _state != State::Quit;
    Frame();
    _window.Swap();
    PaceFrame(passStart);
    return true;
}

// While the swap is relied on, this only counts early passes, and a single slower one resets the
// count. Once the loop sleeps, it goes on doing so for the rest of its life.
void WindowLoop::PaceFrame(Clock::time_point passStart) {
    if (!_sleepToFrameRate) {
        const Clock::time_point now = Clock::now();
        _earlySwaps = now - _lastPass < kEarlySwap ? _earlySwaps + 1 : 0;
        _lastPass = now;
        if (_earlySwaps >= kEarlySwapsToSleep) {
            _sleepToFrameRate = true;
            Log::Info("window: the swap does not wait for the screen; sleeping to 60 fps");
        }
        return;
    }
    // Counted from the start of the pass: 6 ms of work leaves about 10.7 ms of sleep, and a pass
    // over 16.7 ms gets none.
    std::this_thread::sleep_until(passStart +
                                  std::chrono::duration_cast<Clock::duration>(kTargetFrame));
    _lastPass = Clock::now();
}

// Waits through background passes until the frame count rises. The frame run on entering the
// background counts too, so this can return true with nothing drawn.
bool WindowLoop::StepFrame() {
    const std::int64_t before = _frames;
    while (_frames == before) {
        if (!Step()) return false;
    }
    return _state != State::Quit;
}

void WindowLoop::Run() {
    while (Step()) {}
}

}  // namespace platform
