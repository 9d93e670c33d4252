#include "platform/render/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>

#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/renderer_impl.h"
#include "platform/sprites/sprite_library.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_system.h"

// One frame: the sky, the posed meshes (instanced), blob shadows, ground
// sprites and trails, then the world canvases over the world (farthest
// first, not depth-tested, so a health bar is never lost behind a column),
// then the screen canvases in their stacking order.

namespace platform {
namespace {

render::MeshBatch::UnitMeshes UnitMeshes() {
    render::MeshBatch::UnitMeshes meshes;
    for (int k = 0; k < kPrimitiveKindCount; ++k) {
        for (int d = 0; d < kMeshDetailCount; ++d) {
            meshes[static_cast<std::size_t>(k)][static_cast<std::size_t>(d)] =
                BuildPrimitive(static_cast<PrimitiveKind>(k), static_cast<MeshDetail>(d));
        }
    }
    return meshes;
}

SpriteAtlas AtlasOf(const SpriteLibrary* sprites) {
    return sprites != nullptr ? sprites->BuildAtlas(1.0f) : SpriteAtlas{};
}

// The camera's own view, with the aspect of the surface drawn now (the
// camera's pixel size may lag a resize; the frame must not stretch).
WorldView ViewOf(const Camera& camera, int width, int height) {
    WorldView world;
    world.view = camera.ViewMatrix();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    if (camera.projection() == CameraProjection::Perspective) {
        world.projection = glm::perspectiveLH_NO(glm::radians(camera.fieldOfView()), aspect,
                                                 camera.nearClip(), camera.farClip());
    } else {
        const float halfHeight = camera.orthographicSize();
        const float halfWidth = halfHeight * aspect;
        world.projection = glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight,
                                           camera.nearClip(), camera.farClip());
    }
    world.viewProjection = world.projection * world.view;
    world.forward = camera.transform().Forward();
    world.pixelsPerUnitAtW1 = world.projection[1][1] * 0.5f * static_cast<float>(height);
    // Each side is the clip-space row w plus or minus x, y or z.
    const Mat4 rows = glm::transpose(world.viewProjection);
    for (int axis = 0; axis < 3; ++axis) {
        for (const float sign : {1.0f, -1.0f}) {
            const Vec4 plane = rows[3] + sign * rows[axis];
            const float length = glm::length(Vec3{plane});
            world.sides[static_cast<std::size_t>(axis * 2 + (sign > 0.0f ? 0 : 1))] =
                length > 0.0f ? plane / length : Vec4{0.0f, 0.0f, 0.0f, 1.0f};
        }
    }
    return world;
}

// The haze starts around the ground at the middle of the screen and is
// thickest some way beyond it, so it gathers toward the top edge.
void PlaceFog(render::WorldLook& look, const Camera& camera) {
    const Vec3 forward = camera.transform().Forward();
    const Vec3 position = camera.transform().Position();
    if (forward.y > -0.05f || position.y <= 0.0f) {
        look.fogMax = 0.0f;
        return;
    }
    const float groundDepth = position.y / -forward.y;
    look.fogStart = groundDepth - 1.0f;
    look.fogEnd = groundDepth + 14.0f;
    look.fogMax = 0.7f;
}

void BlendPremultiplied() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

Renderer::Impl::Impl(const RenderResources& resources)
    : models(resources.models),
      meshes(UnitMeshes()),
      sprites(AtlasOf(resources.sprites)),
      glyphs(resources.fontFile),
      painter(sprites, glyphs, quads) {}

void Renderer::Impl::GatherWorldCanvases(const WorldView& world) {
    const std::size_t first = quads.size();
    worldCanvases.clear();
    for (UiCanvas* canvas : canvases) {
        if (canvas->mode() != UiCanvasMode::World || !canvas->IsActive()) continue;
        const Vec3 centre = canvas->CanvasToWorld(canvas->CanvasSize() * 0.5f);
        worldCanvases.emplace_back(glm::dot(centre, world.forward), canvas);
    }
    // Farthest first, equal depths in draw order; insertion sort needs no buffer.
    for (std::size_t i = 1; i < worldCanvases.size(); ++i) {
        const auto moving = worldCanvases[i];
        std::size_t at = i;
        for (; at > 0 && worldCanvases[at - 1].first < moving.first; --at)
            worldCanvases[at] = worldCanvases[at - 1];
        worldCanvases[at] = moving;
    }
    for (const auto& [depth, canvas] : worldCanvases) {
        const Vec3 origin = canvas->CanvasToWorld(Vec2{0.0f});
        const Vec3 acrossX = canvas->CanvasToWorld(Vec2{1.0f, 0.0f}) - origin;
        const Vec3 acrossY = canvas->CanvasToWorld(Vec2{0.0f, 1.0f}) - origin;
        const Mat4 toWorld{Vec4{acrossX, 0.0f}, Vec4{acrossY, 0.0f}, Vec4{0.0f, 0.0f, 0.0f, 0.0f},
                           Vec4{origin, 1.0f}};
        painter.Paint(*canvas, world.viewProjection * toWorld);
    }
    worldUi = render::QuadRange{first, quads.size() - first};
}

void Renderer::Impl::GatherScreenCanvases() {
    const std::size_t first = quads.size();
    for (UiCanvas* canvas : canvases) {
        if (canvas->mode() != UiCanvasMode::Screen || !canvas->IsActive()) continue;
        // The whole canvas spans the surface: canvas units to clip space.
        const Vec2 size = glm::max(canvas->CanvasSize(), Vec2{1.0f});
        const Mat4 toClip{Vec4{2.0f / size.x, 0.0f, 0.0f, 0.0f},
                          Vec4{0.0f, -2.0f / size.y, 0.0f, 0.0f}, Vec4{0.0f, 0.0f, 1.0f, 0.0f},
                          Vec4{-1.0f, 1.0f, 0.0f, 1.0f}};
        painter.Paint(*canvas, toClip);
    }
    screenUi = render::QuadRange{first, quads.size() - first};
}

Renderer::Renderer(const RenderResources& resources) : _impl(std::make_unique<Impl>(resources)) {}
Renderer::~Renderer() = default;

void Renderer::Draw(Scene& scene, int width, int height) {
    _stats = RenderStats{};
    if (width <= 0 || height <= 0) return;
    Impl& r = *_impl;
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    const Vec3 sky = r.look.fogColor;
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Camera::main is one for the process: only this scene's camera counts.
    const Camera* camera = Camera::main;
    if (camera != nullptr && &camera->scene() != &scene) camera = nullptr;
    WorldView world;
    r.quads.Clear();
    r.groundSprites = r.trails = r.worldUi = r.screenUi = render::QuadRange{};
    if (UiSystem* ui = scene.FindService<UiSystem>()) {
        ui->CanvasesInDrawOrder(r.canvases);
    } else {
        r.canvases.clear();
    }
    if (camera != nullptr) {
        world = ViewOf(*camera, width, height);
        PlaceFog(r.look, *camera);
        r.GatherMeshes(scene, world);
        r.GatherGroundSprites(scene, world);
        r.GatherTrails(scene, world);
        r.GatherWorldCanvases(world);
    }
    r.GatherScreenCanvases();
    r.quads.Upload();

    if (camera != nullptr) {
        r.meshes.DrawMeshes(world.view, world.projection, r.look, _stats);
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_LEQUAL);
        BlendPremultiplied();
        // Lifted toward the camera, so the ground does not flicker through.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
        r.meshes.DrawShadows(world.viewProjection, 0.02f, _stats);
        r.quads.DrawPlain(r.groundSprites, r.sprites.texture(), _stats);
        glDisable(GL_POLYGON_OFFSET_FILL);
        r.quads.DrawPlain(r.trails, r.sprites.texture(), _stats);
        glDisable(GL_DEPTH_TEST);
        r.quads.Draw(r.worldUi, r.sprites.texture(), r.glyphs.texture(), _stats);
    }
    glDisable(GL_DEPTH_TEST);
    BlendPremultiplied();
    r.quads.Draw(r.screenUi, r.sprites.texture(), r.glyphs.texture(), _stats);

    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glUseProgram(0);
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
