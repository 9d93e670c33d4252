#pragma once
// A tiny scene to draw in a test: an orthographic main camera looking
// straight down at the origin (screen up is world +z), the UI surface set to
// the framebuffer, and helpers that add a screen canvas and its elements.

#include <memory>
#include <string>

#include "platform/camera/camera.h"
#include "platform/core/scene.h"
#include "platform/models/model_library.h"
#include "platform/render/renderer.h"
#include "platform/sprites/sprite_library.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "render/gl_fixture.h"

namespace render_test {

class RenderScene {
public:
    // A camera showing 2 × halfHeight world units top to bottom.
    RenderScene(int width, int height, const platform::ModelLibrary* models = nullptr,
                const platform::SpriteLibrary* sprites = nullptr, float halfHeight = 5.0f,
                int samples = 0);

    platform::Scene scene;
    Framebuffer framebuffer;
    platform::Renderer renderer;
    platform::Camera* camera = nullptr;

    Image Draw();
    // Draws another scene (an engine's) into this framebuffer.
    Image Draw(platform::Scene& other);
    // The test camera, made main in `scene`: above the origin looking down.
    static platform::Camera& AddCamera(platform::Scene& scene, int width, int height,
                                       float halfHeight = 5.0f);
    // Where the camera sees a world point, in framebuffer pixels.
    platform::Vec2 ScreenOf(platform::Vec3 world) const;

    // A screen canvas with the 1080 × 1920 reference, matching the height.
    platform::UiElement& Canvas();
    // An element at a rect of the reference canvas (top-left, size).
    platform::UiElement& Element(platform::UiElement& parent, const std::string& name,
                                 platform::Vec2 position, platform::Vec2 size);
    // A plain tinted image (no sprite: a solid rect).
    platform::UiImage& AddImage(platform::UiElement& parent, const std::string& name,
                                platform::Vec2 position, platform::Vec2 size, platform::Vec4 color);
    // Reference canvas units to framebuffer pixels.
    platform::Vec2 Pixel(platform::Vec2 canvasPoint) const;

private:
    static platform::RenderResources Resources(const platform::ModelLibrary* models,
                                               const platform::SpriteLibrary* sprites);
};

// Colours as the tests name them, and a tolerant comparison.
inline const platform::Vec4 kSky{0.663f, 0.827f, 0.933f, 1.0f};
bool Near(platform::Vec4 a, platform::Vec4 b, float tolerance = 0.03f);

}  // namespace render_test
