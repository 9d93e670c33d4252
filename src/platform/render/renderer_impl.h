#pragma once
// The renderer's insides, shared by renderer.cpp (the frame and the
// canvases) and world_pass.cpp (meshes, shadows, ground sprites, trails).

#include <array>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/models/model_library.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/mesh_batch.h"
#include "platform/render/quad_batch.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_sheet.h"
#include "platform/render/ui_painter.h"
#include "platform/render/world_look.h"

namespace platform {

class Camera;
class MeshRenderer;
class SpriteRenderer;
class TrailRenderer;
class UiCanvas;

// What one frame sees through the main camera.
struct WorldView {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Mat4 viewProjection{1.0f};
    Vec3 forward{0.0f, 0.0f, 1.0f};
    // Pixels per world unit at a point is this over the point's clip w.
    float pixelsPerUnitAtW1 = 1.0f;
    // The view's six sides as planes (xyz inward normal, w offset, the
    // normal of unit length), to leave out what lies wholly outside.
    std::array<Vec4, 6> sides{};

    bool SeesSphere(Vec3 centre, float radius) const {
        for (const Vec4& side : sides) {
            if (glm::dot(Vec3{side}, centre) + side.w < -radius) return false;
        }
        return true;
    }
};

struct Renderer::Impl {
    explicit Impl(const RenderResources& resources);

    // world_pass.cpp
    void GatherMeshes(Scene& scene, const WorldView& world);
    // Half the model's width and length at rest (x, z), in model space.
    Vec2 RestFootprint(const Model& model);
    void GatherGroundSprites(Scene& scene, const WorldView& world);
    void GatherTrails(Scene& scene, const WorldView& world);
    // renderer.cpp
    void GatherWorldCanvases(const WorldView& world);
    void GatherScreenCanvases();

    const ModelLibrary* models = nullptr;
    render::MeshBatch meshes;
    render::SpriteSheet sprites;
    render::GlyphAtlas glyphs;
    render::QuadBatch quads;
    render::UiPainter painter;
    render::WorldLook look;

    // Scratch kept across frames, so a steady frame does not allocate.
    std::vector<MeshRenderer*> meshRenderers;
    std::vector<SpriteRenderer*> spriteRenderers;
    std::vector<TrailRenderer*> trailRenderers;
    std::vector<UiCanvas*> canvases;
    std::vector<std::pair<float, UiCanvas*>> worldCanvases;
    std::vector<PosedPart> posed;
    std::vector<PosedPart> restPose;
    // Models live as long as the library, which outlives the renderer.
    std::vector<std::pair<const Model*, Vec2>> footprints;
    std::set<std::string, std::less<>> warnedMeshes;
    render::QuadRange groundSprites, trails, worldUi, screenUi;
};

}  // namespace platform
