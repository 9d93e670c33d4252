/*
 * Draws lit, fogged parts and soft round ground shadows with instancing. Add packs a part and
 * files it under its mesh kind, its detail and whether its matrix mirrors; DrawMeshes sorts each
 * list near to far, uploads it and issues one draw call per non-empty list. DrawShadows draws all
 * shadows in a single call. Instances stay until Clear, so a frame clears, adds, then draws. The
 * constructor records the vertex layouts in vertex array objects, which lets the draws only refill
 * the instance buffers. Construction, drawing and destruction need a current GL context.
 */
#include "platform/render/mesh_batch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/render/renderer.h"

#include <glm/gtc/matrix_inverse.hpp>

namespace platform::render {
namespace {

// Lit per vertex: a software rasteriser pays for every value carried to
// the pixels, and at this size a part's facets light the same either way.
// The haze stays per pixel: the floor's corners lie far out in the fog.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
layout(location = 5) in vec4 iColor;
layout(location = 6) in vec4 iEmissionGlow;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uToSun;
uniform vec3 uSun;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uFog;
out vec4 vColor;  // rgb lit; a: depth, for the haze, which is not linear in it
out float vFogScale;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec4 world = vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    float sun = max(dot(n, uToSun), 0.0);
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 lit = iColor.rgb * (ambient + uSun * sun * 0.62);
    // A glowing part shines by itself, a little past its colour.
    vec3 shining = iColor.rgb * 1.2 + vec3(0.12);
    vec3 color = mix(lit, shining, iEmissionGlow.a) + iEmissionGlow.rgb;
    vec4 viewPosition = uView * world;
    vColor = vec4(color, viewPosition.z);
    vFogScale = uFog.z * (1.0 - 0.6 * iEmissionGlow.a);
    gl_Position = uProjection * viewPosition;
}
)";

// The haze follows view-space z between uFog.x and uFog.y, which must be in rising order for
// smoothstep to be defined. Halfway between them a part gets half of vFogScale. With uFog.z at
// 0.5, a fully glowing part has a scale of 0.5 * 0.4 = 0.2, so it shows through the fog better.
constexpr const char* kMeshFragment = R"(
precision highp float;
in vec4 vColor;
in float vFogScale;
uniform vec3 uFogColor;
uniform vec3 uFog;
layout(location = 0) out vec4 fragColor;
void main() {
    float haze = vFogScale * smoothstep(uFog.x, uFog.y, vColor.a);
    fragColor = vec4(mix(vColor.rgb, uFogColor, haze), 1.0);
}
)";

// iShadow holds world x, world z, radius and alpha. For (3, 5, 2, 0.4) the corner (1, -1) lands at
// x 5, z 3, on the height uGround.
constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iShadow;
uniform mat4 uViewProjection;
uniform float uGround;
out vec2 vCorner;
out float vAlpha;
void main() {
    vCorner = aCorner;
    vAlpha = iShadow.w;
    vec3 world = vec3(iShadow.x + aCorner.x * iShadow.z, uGround, iShadow.y + aCorner.y * iShadow.z);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Full alpha holds out to a quarter of the radius, drops to half at 0.625 and reaches 0 at 1. The
// quad's corners, at about 1.41, are therefore clear and the square looks round. The alpha only
// shows if the caller has blending enabled.
constexpr const char* kShadowFragment = R"(
precision highp float;
in vec2 vCorner;
in float vAlpha;
layout(location = 0) out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = vAlpha * (1.0 - smoothstep(0.25, 1.0, r));
    fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

// The pointer call stores the currently bound GL_ARRAY_BUFFER in the current vertex array, so both
// must be bound first. A divisor of 1 moves to the next value once per instance, not per vertex.
void InstanceVec4Attribute(GLuint location, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(location, 1);
}

}  // namespace

MeshBatch::MeshBatch(const UnitMeshes& meshes) {
    _meshProgram = BuildProgram("mesh", kMeshVertex, kMeshFragment);
    try {
        _shadowProgram = BuildProgram("shadow", kShadowVertex, kShadowFragment);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the first program must be
        // deleted here.
        glDeleteProgram(_meshProgram);
        throw;
    }
    _uView = glGetUniformLocation(_meshProgram, "uView");
    _uProjection = glGetUniformLocation(_meshProgram, "uProjection");
    _uToSun = glGetUniformLocation(_meshProgram, "uToSun");
    _uSun = glGetUniformLocation(_meshProgram, "uSun");
    _uSky = glGetUniformLocation(_meshProgram, "uSky");
    _uGround = glGetUniformLocation(_meshProgram, "uGround");
    _uFogColor = glGetUniformLocation(_meshProgram, "uFogColor");
    _uFog = glGetUniformLocation(_meshProgram, "uFog");
    _uShadowViewProjection = glGetUniformLocation(_shadowProgram, "uViewProjection");
    // This uGround is a height; the mesh program's uniform of the same name is the ambient colour
    // from below.
    _uShadowGround = glGetUniformLocation(_shadowProgram, "uGround");

    for (int list = 0; list < kListCount; ++list) {
        // The list number packs kind, then detail, then a mirrored bit lowest. With two details,
        // list 7 is kind 1, detail 1, mirrored. ListOf must number the lists the same way, or
        // instances would be drawn with the wrong mesh.
        const int kind = list / (kMeshDetailCount * 2);
        const int detail = list / 2 % kMeshDetailCount;
        const PrimitiveMesh& mesh =
            meshes[static_cast<std::size_t>(kind)][static_cast<std::size_t>(detail)];
        List& slot = _lists[static_cast<std::size_t>(list)];
        glGenVertexArrays(1, &slot.vao);
        // Bound before the uploads because the element buffer binding belongs to the vertex array
        // and must land in this one.
        glBindVertexArray(slot.vao);
        slot.vertices.Create(GL_ARRAY_BUFFER);
        slot.indices.Create(GL_ELEMENT_ARRAY_BUFFER);
        slot.instances.Create(GL_ARRAY_BUFFER);
        // Positions and normals interleaved.
        std::vector<float> interleaved;
        interleaved.reserve(mesh.positions.size() * 6);
        for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
            // A position without a normal gets one pointing up, which keeps normalize in the
            // shader away from a zero vector.
            const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3{0.0f, 1.0f, 0.0f};
            const Vec3 p = mesh.positions[i];
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        // Upload leaves the vertex buffer bound, and the two attribute pointers below pick it up
        // from there.
        slot.vertices.Upload(interleaved.data(), interleaved.size() * sizeof(float));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        // The 16-bit indices match GL_UNSIGNED_SHORT in DrawMeshes, so a mesh can address at most
        // 65536 vertices.
        slot.indices.Upload(mesh.indices.data(), mesh.indices.size() * sizeof(std::uint16_t));
        slot.indexCount = static_cast<GLsizei>(mesh.indices.size());
        // Room for one instance, so the attribute pointers have storage.
        const PackedInstance one{};
        // The attributes refer to the buffer object, not its storage, so they stay valid when a
        // later Upload grows it.
        slot.instances.Upload(&one, sizeof one);
        constexpr GLsizei stride = sizeof(PackedInstance);
        for (GLuint row = 0; row < 3; ++row) {
            // Locations 2 to 4 take the three matrix rows; the numbers must match the layout in
            // kMeshVertex.
            InstanceVec4Attribute(2 + row, stride,
                                  offsetof(PackedInstance, rows) + row * sizeof(Vec4));
        }
        InstanceVec4Attribute(5, stride, offsetof(PackedInstance, color));
        InstanceVec4Attribute(6, stride, offsetof(PackedInstance, emissionGlow));
        for (GLuint column = 0; column < 3; ++column) {
            // The normal's columns are stored as Vec4 but declared vec3 in the shader, which drops
            // the fourth component.
            InstanceVec4Attribute(7 + column, stride,
                                  offsetof(PackedInstance, normal) + column * sizeof(Vec4));
        }
    }

    glGenVertexArrays(1, &_shadowVao);
    glBindVertexArray(_shadowVao);
    _shadowQuad.Create(GL_ARRAY_BUFFER);
    // Two triangles covering the square from -1 to 1; the shader scales them by each shadow's
    // radius.
    const float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, 1.0f,  1.0f,
                             -1.0f, -1.0f, 1.0f, 1.0f,  -1.0f, 1.0f};
    _shadowQuad.Upload(corners, sizeof corners);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    _shadowInstances.Create(GL_ARRAY_BUFFER);
    const ShadowInstance none{};
    _shadowInstances.Upload(&none, sizeof none);
    InstanceVec4Attribute(1, sizeof(ShadowInstance), 0);
    // Unbinding keeps later element buffer bindings from changing this vertex array.
    glBindVertexArray(0);
}

MeshBatch::~MeshBatch() {
    for (List& list : _lists) glDeleteVertexArrays(1, &list.vao);
    glDeleteVertexArrays(1, &_shadowVao);
    glDeleteProgram(_meshProgram);
    glDeleteProgram(_shadowProgram);
}

void MeshBatch::Add(PrimitiveKind kind, MeshDetail detail, const MeshInstance& instance,
                    float distance) {
    const Mat4& m = instance.model;
    // A negative determinant means the part is mirrored, as with scale (-1, 1, 1), which reverses
    // its triangles' winding. Such parts need their own list because the front face is set once
    // per draw call.
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
    List& list = _lists[static_cast<std::size_t>(ListOf(kind, detail, mirrored))];
    // The size before the push is the index the new instance will get.
    list.order.emplace_back(distance, static_cast<std::uint32_t>(list.added.size()));
    // GLM stores columns, so the transpose makes the rows addressable. The last row of an affine
    // matrix is (0, 0, 0, 1), so three are enough and the shader fills in w as 1.
    const Mat4 rows = glm::transpose(m);
    // Parts are scaled unevenly: normals need the inverse transpose, worked
    // out once per part instead of once per vertex.
    const glm::mat3 normal = glm::inverseTranspose(glm::mat3(m));
    list.added.push_back(
        PackedInstance{{rows[0], rows[1], rows[2]},
                       instance.color,
                       instance.emissionGlow,
                       {Vec4{normal[0], 0.0f}, Vec4{normal[1], 0.0f}, Vec4{normal[2], 0.0f}}});
}

// Adds the plain and mirrored lists, which hold the same mesh.
std::size_t MeshBatch::InstanceCount(PrimitiveKind kind, MeshDetail detail) const {
    return _lists[static_cast<std::size_t>(ListOf(kind, detail, false))].added.size() +
           _lists[static_cast<std::size_t>(ListOf(kind, detail, true))].added.size();
}

std::size_t MeshBatch::InstanceCount(PrimitiveKind kind) const {
    return InstanceCount(kind, MeshDetail::Coarse) + InstanceCount(kind, MeshDetail::Fine);
}

// The vectors keep their memory for the next frame. `sorted` can be left alone, since DrawMeshes
// empties it before use.
void MeshBatch::Clear() {
    for (List& list : _lists) {
        list.added.clear();
        list.order.clear();
    }
    _shadows.clear();
}

void MeshBatch::DrawMeshes(const Mat4& view, const Mat4& projection, const WorldLook& look,
                           RenderStats& stats) {
    glUseProgram(_meshProgram);
    // GLM matrices are already column by column as GL wants them, hence no transpose.
    glUniformMatrix4fv(_uView, 1, GL_FALSE, &view[0][0]);
    glUniformMatrix4fv(_uProjection, 1, GL_FALSE, &projection[0][0]);
    glUniform3fv(_uToSun, 1, &look.toSun[0]);
    glUniform3fv(_uSun, 1, &look.sunColor[0]);
    glUniform3fv(_uSky, 1, &look.skyAmbient[0]);
    glUniform3fv(_uGround, 1, &look.groundAmbient[0]);
    glUniform3fv(_uFogColor, 1, &look.fogColor[0]);
    glUniform3f(_uFog, look.fogStart, look.fogEnd, look.fogMax);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The unit meshes wind counter-clockwise seen from outside. Clip space
    // is left-handed, so a part shows that winding on the screen when the
    // whole chain from it to clip space flips handedness once: the part's
    // own matrix and the camera's decide it together.
    const bool viewFlips = glm::determinant(projection * view) < 0.0f;
    for (int index = 0; index < kListCount; ++index) {
        List& list = _lists[static_cast<std::size_t>(index)];
        // An empty list costs no draw call and no upload.
        if (list.added.empty() || list.indexCount == 0) continue;
        // Nearest first; equal distances keep the order they came in.
        std::sort(list.order.begin(), list.order.end());
        // Sorting the small distance and index pairs avoids moving whole instances, and leaves
        // `added` in place so the indices stay right if the meshes are drawn again before Clear.
        list.sorted.clear();
        for (const auto& [distance, at] : list.order) list.sorted.push_back(list.added[at]);
        // The lowest bit of the list number is the mirrored flag.
        const bool partMirrored = index % 2 == 1;
        // A plain part under a flipping camera shows counter-clockwise fronts. Mirroring the part
        // or having a camera that does not flip reverses that; both together cancel out.
        glFrontFace(partMirrored != viewFlips ? GL_CCW : GL_CW);
        glBindVertexArray(list.vao);
        list.instances.Upload(list.sorted.data(), list.sorted.size() * sizeof(PackedInstance));
        const auto count = static_cast<GLsizei>(list.sorted.size());
        glDrawElementsInstanced(GL_TRIANGLES, list.indexCount, GL_UNSIGNED_SHORT, nullptr, count);
        stats.drawCalls += 1;
        stats.instances += count;
        // A mesh of 36 indices drawn 10 times counts 12 * 10 = 120 triangles.
        stats.triangles += list.indexCount / 3 * count;
    }
    // Counter-clockwise fronts and no culling are GL's defaults, restored so that later passes do
    // not inherit the last list's winding.
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void MeshBatch::DrawShadows(const Mat4& viewProjection, float groundY, RenderStats& stats) {
    // With no shadows it returns before touching any GL state or counter.
    if (_shadows.empty()) return;
    glUseProgram(_shadowProgram);
    glUniformMatrix4fv(_uShadowViewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform1f(_uShadowGround, groundY);
    glBindVertexArray(_shadowVao);
    // One upload carries every shadow, and the buffer grows here if there are more than it has
    // room for.
    _shadowInstances.Upload(_shadows.data(), _shadows.size() * sizeof(ShadowInstance));
    const auto count = static_cast<GLsizei>(_shadows.size());
    // Six vertices make the quad's two triangles, which is why the triangle count below adds two
    // per shadow.
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
    stats.drawCalls += 1;
    stats.instances += count;
    stats.triangles += 2 * count;
    glBindVertexArray(0);
}

}  // namespace platform::render
