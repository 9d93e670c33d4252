#include "platform/render/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>

// Placeholder until the renderer lands: clears to the sky colour.

namespace platform {

struct Renderer::Impl {};

Renderer::Renderer(const RenderResources&) : _impl(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

void Renderer::Draw(Scene&, int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0.55f, 0.75f, 0.92f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    _stats = RenderStats{};
}

std::vector<std::uint8_t> ReadPixels(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads bottom row first.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y) {
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    }
    return pixels;
}

}  // namespace platform
