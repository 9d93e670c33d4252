/*
 * Starts SDL video and opens one window with an OpenGL context, trying 4 samples first and none
 * second. Open checks for a display and starts SDL before it makes the SdlWindow, whose destructor
 * then shuts down whatever was reached, so a later failure can simply return. The other methods
 * report sizes, map window points to drawable pixels and present the finished frame.
 */
#include "platform/app/sdl_window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "platform/log/log.h"

namespace platform {

namespace {

bool EnvSet(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as not set.
    return value != nullptr && value[0] != '\0';
}

// SDL falls back to drivers that show nothing (offscreen, KMS on a text
// console) when there is no display server; a player wants to hear why.
bool DisplayServerNamed() {
    // SDL_VIDEODRIVER counts as well, so a driver chosen by name is tried even without a display
    // server.
    return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY") || EnvSet("SDL_VIDEODRIVER");
}

SDL_Window* MakeWindow(const WindowSettings& settings, int samples) {
    // SDL reads these attributes when it creates the window and context, so they are set before
    // each attempt.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // The desktop kind keeps the screen's current mode, so the window takes the desktop's size and
    // not the one in settings.
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    return SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            settings.width, settings.height, flags);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& settings, WindowOpenError& error) {
    if (!DisplayServerNamed()) {
        error = WindowOpenError{true, "neither DISPLAY nor WAYLAND_DISPLAY is set"};
        return nullptr;
    }
    // Has to come before SDL_Init, which is where the handlers would be installed.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = WindowOpenError{true, std::string("SDL video would not start: ") + SDL_GetError()};
        return nullptr;
    }
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    // Either the window or only its context may be refused. The window goes in both cases, since
    // its pixel format is fixed at creation and the next round needs another.
    for (const int samples : {4, 0}) {
        window->_window = MakeWindow(settings, samples);
        if (window->_window == nullptr) continue;
        window->_context = SDL_GL_CreateContext(window->_window);
        if (window->_context != nullptr) {
            window->_samples = samples;
            break;
        }
        SDL_DestroyWindow(window->_window);
        window->_window = nullptr;
    }
    // A window without a context was destroyed and nulled above, so this one test covers both
    // failures.
    if (window->_window == nullptr) {
        error = WindowOpenError{
            false, std::string("cannot open an OpenGL 3.3 core window: ") + SDL_GetError()};
        return nullptr;  // the destructor quits SDL
    }
    // Needs a current context, which SDL_GL_CreateContext has just provided.
    window->_vsync = SDL_GL_SetSwapInterval(1) == 0;
    if (window->_samples > 0) glEnable(GL_MULTISAMPLE);
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    Log::Info("window: OpenGL {}, {} samples, vsync {}", version ? version : "?", window->_samples,
              window->_vsync ? "on" : "refused");
    return window;
}

SdlWindow::~SdlWindow() {
    // The context goes before its window, and both before SDL itself.
    if (_context != nullptr) SDL_GL_DeleteContext(_context);
    if (_window != nullptr) SDL_DestroyWindow(_window);
    SDL_Quit();
}

void SdlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_window, &width, &height);
}

void SdlWindow::WindowSize(int& width, int& height) const {
    SDL_GetWindowSize(_window, &width, &height);
}

Vec2 SdlWindow::WindowToDrawable(Vec2 windowPoint) const {
    int windowWidth = 0;
    int windowHeight = 0;
    int drawWidth = 0;
    int drawHeight = 0;
    WindowSize(windowWidth, windowHeight);
    DrawableSize(drawWidth, drawHeight);
    // A window without area would divide by zero, so the point is returned unchanged.
    if (windowWidth <= 0 || windowHeight <= 0) return windowPoint;
    // With a window 540 points wide and 1080 pixels across, x = 100 becomes 100 * 1080 / 540 =
    // 200.
    return Vec2{windowPoint.x * static_cast<float>(drawWidth) / static_cast<float>(windowWidth),
                windowPoint.y * static_cast<float>(drawHeight) / static_cast<float>(windowHeight)};
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(_window); }

}  // namespace platform
