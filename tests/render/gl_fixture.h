#pragma once
// A hidden SDL window with an OpenGL 3.3 core context, made once per test
// suite, and an offscreen framebuffer of the size a test asks for, so a
// frame can be drawn and its pixels read back whatever the display.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/core/math.h"

struct SDL_Window;

namespace render_test {

inline const std::filesystem::path kFontFile =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class GlContext {
public:
    GlContext();
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
};

// An RGBA8 + depth framebuffer, bound while it lives.
class Framebuffer {
public:
    Framebuffer(int width, int height, int samples = 0);
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    // The pixels, top row first (resolved first when multisampled).
    std::vector<std::uint8_t> Read();

private:
    int _width;
    int _height;
    unsigned _framebuffer = 0;
    unsigned _color = 0;
    unsigned _depth = 0;
    unsigned _resolveFramebuffer = 0;
    unsigned _resolveColor = 0;
};

// Pixels read back, addressed from the top-left.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    platform::Vec4 At(int x, int y) const;
    platform::Vec4 At(platform::Vec2 p) const {
        return At(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // Pixels inside [min, max) whose brightest channel is above `level`.
    int CountBrighterThan(platform::Vec2 min, platform::Vec2 max, float level) const;
};

// The shared context, made before the first test that needs one.
class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static GlContext* context;
};

}  // namespace render_test
