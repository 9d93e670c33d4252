/*
 * Builds a small scene with an overhead camera and a UI surface, draws it with the platform's
 * renderer and hands the pixels back as an Image for tests to probe. The constructor makes the
 * framebuffer and renderer first, then sizes the camera and the UI surface to match. Tests add
 * canvas elements or world objects, call Draw, and find the pixel to check through ScreenOf for
 * world points or Pixel for canvas points. Since camera, surface and framebuffer share one size,
 * those pixels index the image directly.
 */
#include "render/render_scene.h"

#include <cmath>

#include "platform/core/game_object.h"

namespace render_test {

using namespace platform;

RenderResources RenderScene::Resources(const ModelLibrary* models, const SpriteLibrary* sprites) {
    RenderResources resources;
    resources.models = models;
    resources.sprites = sprites;
    resources.fontFile = kFontFile;
    return resources;
}

RenderScene::RenderScene(int width, int height, const ModelLibrary* models,
                         const SpriteLibrary* sprites, float halfHeight, int samples)
    : framebuffer(width, height, samples), renderer(Resources(models, sprites)) {
    camera = &AddCamera(scene, width, height, halfHeight);
    scene.Service<UiSystem>().SetSurfaceSize(width, height);
}

Camera& RenderScene::AddCamera(Scene& scene, int width, int height, float halfHeight) {
    GameObject& eye = scene.CreateObject("Camera");
    eye.transform().SetPosition(Vec3{0.0f, 20.0f, 0.0f});
    // World +z serves as up because the line of sight is vertical: +y would be parallel to it and
    // fix no orientation.
    eye.transform().LookAt(Vec3{0.0f}, kForward);
    Camera& made = eye.AddComponent<Camera>();
    made.SetPixelSize(width, height);
    made.SetOrthographicSize(halfHeight);
    made.SetClipPlanes(0.5f, 100.0f);
    // The previous main camera gives up its tag before the new one takes it, so the two are not
    // left tagged together.
    if (Camera::main != nullptr) Camera::main->SetTaggedMain(false);
    made.SetTaggedMain(true);
    return made;
}

Image RenderScene::Draw(Scene& other) {
    renderer.Draw(other, framebuffer.width(), framebuffer.height());
    return Image{framebuffer.width(), framebuffer.height(), framebuffer.Read()};
}

Image RenderScene::Draw() {
    renderer.Draw(scene, framebuffer.width(), framebuffer.height());
    return Image{framebuffer.width(), framebuffer.height(), framebuffer.Read()};
}

Vec2 RenderScene::ScreenOf(Vec3 world) const {
    const Vec3 screen = camera->WorldToScreenPoint(world);
    return Vec2{screen.x, screen.y};
}

UiElement& RenderScene::Canvas() {
    UiElement& root = CreateUiElement(scene, "Canvas");
    root.gameObject().AddComponent<UiCanvas>();
    return root;
}

UiElement& RenderScene::Element(UiElement& parent, const std::string& name, Vec2 position,
                                Vec2 size) {
    UiElement& element = CreateUiElement(scene, name, &parent.gameObject());
    // With both anchors on one point, sizeDelta is the whole size rather than an addition to the
    // parent's.
    element.anchorMin = element.anchorMax = Vec2{0.0f};
    element.pivot = Vec2{0.0f};
    element.anchoredPosition = position;
    element.sizeDelta = size;
    return element;
}

UiImage& RenderScene::AddImage(UiElement& parent, const std::string& name, Vec2 position, Vec2 size,
                               Vec4 color) {
    UiElement& element = Element(parent, name, position, size);
    UiImage& image = element.gameObject().AddComponent<UiImage>();
    image.color = color;
    return image;
}

// Scales by height alone: at 480 px for 1920 units, canvas point (400, 560) becomes pixel (100,
// 140).
Vec2 RenderScene::Pixel(Vec2 canvasPoint) const {
    return canvasPoint *
           (static_cast<float>(framebuffer.height()) / UiCanvas::kReferenceResolution.y);
}

// Compares red, green and blue; alpha plays no part.
bool Near(Vec4 a, Vec4 b, float tolerance) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    }
    return true;
}

}  // namespace render_test
