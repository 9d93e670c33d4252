#pragma once
// MeshBatch: every posed part of the frame, drawn instanced, one draw call
// per primitive kind with any instances: a hundred monsters cost what one
// does. Each instance carries its matrix, colour, emission and glow. The
// instance buffers only grow (doubling), so a steady frame allocates
// nothing. Also the soft blob shadows on the ground, one instanced quad
// each.

#include <epoxy/gl.h>

#include <array>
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
    // The inverse transpose of the model matrix's 3 x 3 (parts are scaled
    // unevenly), worked out once per part instead of once per vertex.
    Vec4 normal[3] = {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}};
    Vec4 color{1.0f};
    Vec4 emissionGlow{0.0f};  // rgb: added light; a: glow 0..1
};

struct ShadowInstance {
    Vec4 centerRadiusAlpha{0.0f};  // world x, z, radius, darkness
};

class MeshBatch {
public:
    // Needs a current GL context; a kind whose mesh is empty never draws.
    explicit MeshBatch(const std::array<PrimitiveMesh, kPrimitiveKindCount>& meshes);
    ~MeshBatch();
    MeshBatch(const MeshBatch&) = delete;
    MeshBatch& operator=(const MeshBatch&) = delete;

    void Clear();
    // Fills in the instance's normal matrix.
    void Add(PrimitiveKind kind, MeshInstance instance);
    void AddShadow(const ShadowInstance& shadow) { _shadows.push_back(shadow); }
    std::size_t InstanceCount(PrimitiveKind kind) const {
        return _instances[static_cast<int>(kind)].size();
    }

    // Opaque parts, depth-tested and written.
    void DrawMeshes(const Mat4& view, const Mat4& projection, const WorldLook& look,
                    RenderStats& stats);
    // Shadows on the ground plane, over the opaque world, depth-tested only.
    void DrawShadows(const Mat4& viewProjection, float groundY, RenderStats& stats);

private:
    struct Kind {
        GLuint vao = 0;
        GrowingBuffer vertices;
        GrowingBuffer indices;
        GrowingBuffer instances;
        GLsizei indexCount = 0;
    };

    std::array<Kind, kPrimitiveKindCount> _kinds;
    std::array<std::vector<MeshInstance>, kPrimitiveKindCount> _instances;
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
