#pragma once
// SdlWindow: SDL's video, one window and its OpenGL 3.3 core context (4x
// multisampling when the driver has it, none otherwise), vsync asked for.
// The window is sized in screen points; GL draws in drawable pixels, which a
// high-DPI screen makes larger, so pointer positions are mapped across.
//
// One at a time (SDL's video is process-wide); made and used on the main
// thread. SDL's own SIGINT/SIGTERM handlers are left out: the program keeps
// its own (a signal saves and quits).

#include <memory>
#include <string>

#include "platform/core/math.h"

struct SDL_Window;

namespace platform {

struct WindowSettings {
    std::string title = "Zuva";
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    // A window that never shows, for pictures drawn off the screen.
    bool hidden = false;
};

struct WindowOpenError {
    // No display to open a window on (no DISPLAY or WAYLAND_DISPLAY, or SDL's
    // video would not start): the caller points at the headless commands.
    bool noDisplay = false;
    std::string reason;
};

class SdlWindow {
public:
    // nullptr with the error set when SDL, the window or a GL 3.3 core
    // context cannot be made.
    static std::unique_ptr<SdlWindow> Open(const WindowSettings& settings, WindowOpenError& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return _window; }
    // GL's pixels, and the window's size in screen points.
    void DrawableSize(int& width, int& height) const;
    void WindowSize(int& width, int& height) const;
    // A point of the window (as mouse events give it) in drawable pixels.
    Vec2 WindowToDrawable(Vec2 windowPoint) const;
    void Swap();

    // Whether the driver took the swap interval of 1.
    bool vsync() const { return _vsync; }
    int samples() const { return _samples; }

private:
    SdlWindow() = default;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _vsync = false;
    int _samples = 0;
};

}  // namespace platform
