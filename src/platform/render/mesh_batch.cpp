#include "platform/render/mesh_batch.h"

#include <cstddef>
#include <cstdint>

#include "platform/render/renderer.h"

#include <glm/gtc/matrix_inverse.hpp>

namespace platform::render {
namespace {

constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmissionGlow;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vNormal;
out vec4 vColor;
out vec4 vEmissionGlow;
out float vDepth;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec4 viewPosition = uView * world;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vColor = iColor;
    vEmissionGlow = iEmissionGlow;
    vDepth = viewPosition.z;
    gl_Position = uProjection * viewPosition;
}
)";

constexpr const char* kMeshFragment = R"(
precision highp float;
in vec3 vNormal;
in vec4 vColor;
in vec4 vEmissionGlow;
in float vDepth;
uniform vec3 uToSun;
uniform vec3 uSun;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uFogColor;
uniform vec3 uFog;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, uToSun), 0.0);
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 lit = vColor.rgb * (ambient + uSun * sun * 0.62);
    // A glowing part shines by itself, a little past its colour.
    vec3 shining = vColor.rgb * 1.2 + vec3(0.12);
    vec3 color = mix(lit, shining, vEmissionGlow.a) + vEmissionGlow.rgb;
    float haze = uFog.z * smoothstep(uFog.x, uFog.y, vDepth) * (1.0 - 0.6 * vEmissionGlow.a);
    fragColor = vec4(mix(color, uFogColor, haze), 1.0);
}
)";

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

void InstanceMatrixAttributes(GLuint first, GLsizei stride, std::size_t offset) {
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(first + column);
        glVertexAttribPointer(first + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset + column * sizeof(Vec4)));
        glVertexAttribDivisor(first + column, 1);
    }
}

void InstanceVec4Attribute(GLuint location, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(location, 1);
}

}  // namespace

MeshBatch::MeshBatch(const std::array<PrimitiveMesh, kPrimitiveKindCount>& meshes) {
    _meshProgram = BuildProgram("mesh", kMeshVertex, kMeshFragment);
    try {
        _shadowProgram = BuildProgram("shadow", kShadowVertex, kShadowFragment);
    } catch (...) {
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
    _uShadowGround = glGetUniformLocation(_shadowProgram, "uGround");

    for (int k = 0; k < kPrimitiveKindCount; ++k) {
        const PrimitiveMesh& mesh = meshes[static_cast<std::size_t>(k)];
        Kind& kind = _kinds[static_cast<std::size_t>(k)];
        glGenVertexArrays(1, &kind.vao);
        glBindVertexArray(kind.vao);
        kind.vertices.Create(GL_ARRAY_BUFFER);
        kind.indices.Create(GL_ELEMENT_ARRAY_BUFFER);
        kind.instances.Create(GL_ARRAY_BUFFER);
        // Positions and normals interleaved.
        std::vector<float> interleaved;
        interleaved.reserve(mesh.positions.size() * 6);
        for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
            const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3{0.0f, 1.0f, 0.0f};
            const Vec3 p = mesh.positions[i];
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        kind.vertices.Upload(interleaved.data(), interleaved.size() * sizeof(float));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        kind.indices.Upload(mesh.indices.data(), mesh.indices.size() * sizeof(std::uint16_t));
        kind.indexCount = static_cast<GLsizei>(mesh.indices.size());
        // Room for one instance, so the attribute pointers have storage.
        const MeshInstance one{};
        kind.instances.Upload(&one, sizeof one);
        constexpr GLsizei stride = sizeof(MeshInstance);
        InstanceMatrixAttributes(2, stride, offsetof(MeshInstance, model));
        InstanceVec4Attribute(6, stride, offsetof(MeshInstance, color));
        InstanceVec4Attribute(7, stride, offsetof(MeshInstance, emissionGlow));
        for (GLuint column = 0; column < 3; ++column) {
            InstanceVec4Attribute(8 + column, stride,
                                  offsetof(MeshInstance, normal) + column * sizeof(Vec4));
        }
    }

    glGenVertexArrays(1, &_shadowVao);
    glBindVertexArray(_shadowVao);
    _shadowQuad.Create(GL_ARRAY_BUFFER);
    const float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, 1.0f,  1.0f,
                             -1.0f, -1.0f, 1.0f, 1.0f,  -1.0f, 1.0f};
    _shadowQuad.Upload(corners, sizeof corners);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    _shadowInstances.Create(GL_ARRAY_BUFFER);
    const ShadowInstance none{};
    _shadowInstances.Upload(&none, sizeof none);
    InstanceVec4Attribute(1, sizeof(ShadowInstance), 0);
    glBindVertexArray(0);
}

MeshBatch::~MeshBatch() {
    for (Kind& kind : _kinds) glDeleteVertexArrays(1, &kind.vao);
    glDeleteVertexArrays(1, &_shadowVao);
    glDeleteProgram(_meshProgram);
    glDeleteProgram(_shadowProgram);
}

void MeshBatch::Add(PrimitiveKind kind, MeshInstance instance) {
    const glm::mat3 normal = glm::inverseTranspose(glm::mat3(instance.model));
    for (int column = 0; column < 3; ++column) instance.normal[column] = Vec4{normal[column], 0.0f};
    _instances[static_cast<int>(kind)].push_back(instance);
}

void MeshBatch::Clear() {
    for (auto& list : _instances) list.clear();
    _shadows.clear();
}

void MeshBatch::DrawMeshes(const Mat4& view, const Mat4& projection, const WorldLook& look,
                           RenderStats& stats) {
    glUseProgram(_meshProgram);
    glUniformMatrix4fv(_uView, 1, GL_FALSE, &view[0][0]);
    glUniformMatrix4fv(_uProjection, 1, GL_FALSE, &projection[0][0]);
    glUniform3fv(_uToSun, 1, &look.toSun[0]);
    glUniform3fv(_uSun, 1, &look.sunColor[0]);
    glUniform3fv(_uSky, 1, &look.skyAmbient[0]);
    glUniform3fv(_uGround, 1, &look.groundAmbient[0]);
    glUniform3fv(_uFogColor, 1, &look.fogColor[0]);
    glUniform3f(_uFog, look.fogStart, look.fogEnd, look.fogMax);
    for (int k = 0; k < kPrimitiveKindCount; ++k) {
        Kind& kind = _kinds[static_cast<std::size_t>(k)];
        const std::vector<MeshInstance>& list = _instances[static_cast<std::size_t>(k)];
        if (list.empty() || kind.indexCount == 0) continue;
        glBindVertexArray(kind.vao);
        kind.instances.Upload(list.data(), list.size() * sizeof(MeshInstance));
        const auto count = static_cast<GLsizei>(list.size());
        glDrawElementsInstanced(GL_TRIANGLES, kind.indexCount, GL_UNSIGNED_SHORT, nullptr, count);
        stats.drawCalls += 1;
        stats.instances += count;
        stats.triangles += kind.indexCount / 3 * count;
    }
    glBindVertexArray(0);
}

void MeshBatch::DrawShadows(const Mat4& viewProjection, float groundY, RenderStats& stats) {
    if (_shadows.empty()) return;
    glUseProgram(_shadowProgram);
    glUniformMatrix4fv(_uShadowViewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform1f(_uShadowGround, groundY);
    glBindVertexArray(_shadowVao);
    _shadowInstances.Upload(_shadows.data(), _shadows.size() * sizeof(ShadowInstance));
    const auto count = static_cast<GLsizei>(_shadows.size());
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
    stats.drawCalls += 1;
    stats.instances += count;
    stats.triangles += 2 * count;
    glBindVertexArray(0);
}

}  // namespace platform::render
