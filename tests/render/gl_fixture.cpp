/*
 * Gives render tests an offscreen OpenGL target and turns what was drawn there into colours they
 * can check. Suite setup creates one shared context, which must be current before a framebuffer is
 * constructed, because that constructor issues GL calls at once. A new framebuffer stays bound, so
 * later drawing lands in it until its pixels are read, by way of a second buffer when it is
 * multisampled. The image functions then address those bytes by pixel and scale them to the range
 * 0 to 1.
 */
#include "render/gl_fixture.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/render/renderer.h"

namespace render_test {

namespace {

// Before any test makes a context: the driver's shader disk cache writes
// from a thread of its own, which may still be busy at exit and crash
// LeakSanitizer's stop of the threads; and tests should not fill the
// user's cache. The programs the tests start inherit it.
const bool kShaderCacheOff = [] { return setenv("MESA_SHADER_CACHE_DISABLE", "true", 0) == 0; }();

}  // namespace

GlContext::GlContext() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("SDL_Init: ") + SDL_GetError());
    // Set before the window is created, because SDL chooses the window's pixel format and the
    // context version from these attributes.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The window only carries the context and is never shown; its 64 × 64 size does not limit the
    // framebuffers.
    _window =
        SDL_CreateWindow("zuva render test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (_window == nullptr)
        throw std::runtime_error(std::string("SDL_CreateWindow: ") + SDL_GetError());
    _context = SDL_GL_CreateContext(_window);
    if (_context == nullptr)
        throw std::runtime_error(std::string("SDL_GL_CreateContext: ") + SDL_GetError());
    SDL_GL_MakeCurrent(_window, _context);
}

GlContext::~GlContext() {
    // The context goes before its window, and SDL_Quit comes last because it shuts down the video
    // subsystem both depend on.
    if (_context != nullptr) SDL_GL_DeleteContext(_context);
    if (_window != nullptr) SDL_DestroyWindow(_window);
    SDL_Quit();
}

Framebuffer::Framebuffer(int width, int height, int samples) : _width(width), _height(height) {
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glGenRenderbuffers(1, &_color);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    // Zero samples gives ordinary single-sample storage, so one call serves both cases. The depth
    // buffer must use the same count or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("test framebuffer incomplete");
    // Multisampled pixels cannot be read back directly, so a single-sample colour buffer receives
    // them first. It needs no depth, and the drawing target is bound again at the end.
    if (samples > 0) {
        glGenFramebuffers(1, &_resolveFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _resolveFramebuffer);
        glGenRenderbuffers(1, &_resolveColor);
        glBindRenderbuffer(GL_RENDERBUFFER, _resolveColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  _resolveColor);
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    }
}

Framebuffer::~Framebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const GLuint buffers[] = {_color, _depth, _resolveColor};
    // GL ignores the name 0, so resolve buffers that were never created need no check.
    glDeleteRenderbuffers(3, buffers);
    const GLuint framebuffers[] = {_framebuffer, _resolveFramebuffer};
    glDeleteFramebuffers(2, framebuffers);
}

std::vector<std::uint8_t> Framebuffer::Read() {
    // Nothing is bound on this path: the framebuffer must still be the bound one from its
    // construction.
    if (_resolveFramebuffer == 0) return platform::ReadPixels(_width, _height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFramebuffer);
    // A blit from a multisampled source resolves it, and needs source and destination rectangles
    // of equal size.
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, _resolveFramebuffer);
    std::vector<std::uint8_t> pixels = platform::ReadPixels(_width, _height);
    // Drawing after a read goes to the multisampled buffer again.
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    return pixels;
}

platform::Vec4 Image::At(int x, int y) const {
    // Coordinates outside give the nearest edge pixel: x = 600 in a 540-wide image reads column
    // 539. Both dimensions must be at least 1.
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // Four bytes per pixel, row by row: (2, 1) at width 540 starts at byte (540 + 2) * 4 = 2168.
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
    return platform::Vec4{rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]} / 255.0f;
}

int Image::CountBrighterThan(platform::Vec2 min, platform::Vec2 max, float level) const {
    int count = 0;
    // Bounds are truncated, then clipped, so x from 2.9 to 5.2 visits 2, 3 and 4, and an edge
    // pixel is not counted again through the clamping in At.
    for (int y = std::max(0, static_cast<int>(min.y));
         y < std::min(height, static_cast<int>(max.y)); ++y) {
        for (int x = std::max(0, static_cast<int>(min.x));
             x < std::min(width, static_cast<int>(max.x)); ++x) {
            const platform::Vec4 c = At(x, y);
            if (std::max({c.r, c.g, c.b}) > level) ++count;
        }
    }
    return count;
}

GlContext* RenderTest::context = nullptr;

// One context for the whole run, never torn down: closing it unloads the
// GL driver, and LeakSanitizer could then no longer tell the driver's own
// leftovers (suppressed by library name) from ours.
void RenderTest::SetUpTestSuite() {
    // Runs once per suite, so the check lets later suites reuse the first one's context.
    if (context == nullptr) context = new GlContext();
}

void RenderTest::TearDownTestSuite() {}

}  // namespace render_test
