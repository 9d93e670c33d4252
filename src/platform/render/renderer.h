#pragma once
// Renderer: draws a scene with OpenGL 3.3 core (shaders kept to what OpenGL
// ES 3.0 has): the world seen by Camera::main, then the world-space canvases
// facing the camera, then the screen canvases on top. It only reads the
// scene; the window (or the screenshot command) owns the GL context.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace platform {

class Scene;
class SpriteLibrary;
class ModelLibrary;

struct RenderResources {
    const SpriteLibrary* sprites = nullptr;
    const ModelLibrary* models = nullptr;
    // A TrueType font for every UI text.
    std::filesystem::path fontFile;
};

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    int triangles = 0;
};

class Renderer {
public:
    // Needs a current GL context; throws std::runtime_error with a one-line
    // reason when a shader, the font or the atlas cannot be made.
    explicit Renderer(const RenderResources& resources);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws into the bound framebuffer, `width` x `height` pixels.
    void Draw(Scene& scene, int width, int height);
    // What the last Draw issued.
    const RenderStats& lastFrame() const { return _stats; }

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    RenderStats _stats;
};

// The bound framebuffer's pixels, RGBA, the top row first.
std::vector<std::uint8_t> ReadPixels(int width, int height);

}  // namespace platform
