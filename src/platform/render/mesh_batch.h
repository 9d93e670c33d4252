#pragma once
// MeshBatch: every posed part of the frame, drawn instanced, one draw call
// per primitive kind and detail with any instances: a hundred monsters cost
// what one does in calls. Each instance carries its matrix, colour, emission
// and glow. Back faces are culled (the unit meshes are closed); a mirrored
// part (a negative scale) goes to a list of its own drawn with the winding
// flipped. Each list is drawn nearest first, so the depth test spares the
// shading of what lies behind (a software rasteriser's main cost). The
// buffers only grow (doubling), so a steady frame allocates nothing. Also
// the soft blob shadows on the ground, one instanced quad each.

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/models/model_library.h"
#include "platform/render/gl_program.h"
#include "platform/render/world_look.h"

namespace platform {
struct RenderStats;
}

namespace platform::render {

struct MeshInstance {
    Mat4 model{1.0f};
    Vec4 color{1.0f};
    Vec4 emissionGlow{0.0f};  // rgb: added light; a: glow 0..1
};

struct ShadowInstance {
    Vec4 centerRadiusAlpha{0.0f};  // world x, z, radius, darkness
};

class MeshBatch {
public:
    // Per kind, its coarse and fine mesh.
    using UnitMeshes = std::array<std::array<PrimitiveMesh, kMeshDetailCount>, kPrimitiveKindCount>;

    // Needs a current GL context; a kind whose mesh is empty never draws.
    explicit MeshBatch(const UnitMeshes& meshes);
    ~MeshBatch();
    MeshBatch(const MeshBatch&) = delete;
    MeshBatch& operator=(const MeshBatch&) = delete;

    void Clear();
    // `distance`: from the camera
    // along its view, for the nearest-first order.
    void Add(PrimitiveKind kind, MeshDetail detail, const MeshInstance& instance, float distance);
    void AddShadow(const ShadowInstance& shadow) { _shadows.push_back(shadow); }
    std::size_t InstanceCount(PrimitiveKind kind) const;
    std::size_t InstanceCount(PrimitiveKind kind, MeshDetail detail) const;

    // Opaque parts, depth-tested and written.
    void DrawMeshes(const Mat4& view, const Mat4& projection, const WorldLook& look,
                    RenderStats& stats);
    // Shadows on the ground plane, over the opaque world, depth-tested only.
    void DrawShadows(const Mat4& viewProjection, float groundY, RenderStats& stats);

private:
    // One list per kind, detail and handedness, each with its own buffers,
    // so no upload waits on the draw before it.
    static constexpr int kListCount = kPrimitiveKindCount * kMeshDetailCount * 2;
    static int ListOf(PrimitiveKind kind, MeshDetail detail, bool mirrored) {
        return (static_cast<int>(kind) * kMeshDetailCount + static_cast<int>(detail)) * 2 +
               (mirrored ? 1 : 0);
    }
    // What the GPU reads per instance: the model matrix's top three rows
    // (its last is always 0 0 0 1), colour, emission and glow, and the
    // normal matrix's columns.
    struct PackedInstance {
        Vec4 rows[3] = {
            {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}};
        Vec4 color{1.0f};
        Vec4 emissionGlow{0.0f};
        Vec4 normal[3] = {
            {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}};
    };
    struct List {
        GLuint vao = 0;
        GrowingBuffer vertices;
        GrowingBuffer indices;
        GrowingBuffer instances;
        GLsizei indexCount = 0;
        std::vector<PackedInstance> added;
        std::vector<std::pair<float, std::uint32_t>> order;  // distance, index into added
        std::vector<PackedInstance> sorted;
    };

    std::array<List, kListCount> _lists;
    std::vector<ShadowInstance> _shadows;
    GLuint _meshProgram = 0;
    GLint _uView = -1, _uProjection = -1, _uToSun = -1, _uSun = -1, _uSky = -1, _uGround = -1,
          _uFogColor = -1, _uFog = -1;
    GLuint _shadowVao = 0;
    GrowingBuffer _shadowQuad;
    GrowingBuffer _shadowInstances;
    GLuint _shadowProgram = 0;
    GLint _uShadowViewProjection = -1, _uShadowGround = -1;
};

}  // namespace platform::render
