/*
 * Cuts each quad into two triangles on the CPU, gathers their vertices in one list and draws
 * slices of it with either of two shader programs. A frame runs in a fixed order: clear, add quads
 * while noting the list's size before and after each pass, upload once, then draw the ranges so
 * noted. Both programs read the same vertex array, so one upload serves both kinds of draw.
 * Blending and depth state are left to the caller, which must blend for premultiplied colour.
 */
#include "platform/render/quad_batch.h"

#include <cstddef>

#include "platform/render/renderer.h"

namespace platform::render {
namespace {

constexpr const char* kQuadVertex = R"(
layout(location = 0) in vec4 aClip;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aParams;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
out vec4 vParams;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vColor = aColor;
    vParams = aParams;
    gl_Position = aClip;
}
)";

// The locations match the full shader's, with 2 and 4 left unread, so the one vertex array fits
// both programs. Renumbering an input in one shader means doing so in the other and in the
// constructor.
constexpr const char* kPlainVertex = R"(
layout(location = 0) in vec4 aClip;
layout(location = 1) in vec2 aUv;
layout(location = 3) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = aClip;
}
)";

constexpr const char* kPlainFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uSprites;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uSprites, vUv) * vColor; }
)";

// The shade arrives as a float, so it is compared halfway between the whole values: 11 is over
// 9.5, becomes 1 with the disabled look, and reads the glyph atlas. For the sweep, mod brings the
// angle from the start into 0 to one turn: with fill 0.25, start 0 and direction 1, a pixel
// straight above the centre has angle -1.57, wraps to 4.71, exceeds 1.57 and is dropped. Fill 0
// needs its own test, since an angle of exactly 0 is not greater than 0.
constexpr const char* kQuadFragment = R"(
precision highp float;
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
in vec4 vParams;
uniform sampler2D uSprites;
uniform sampler2D uGlyphs;
layout(location = 0) out vec4 fragColor;
const float kTurn = 6.28318530718;
void main() {
    float shade = vParams.x;
    bool disabled = shade > 9.5;
    if (disabled) shade -= 10.0;
    vec4 color;
    if (shade < 0.5) {
        color = texture(uSprites, vUv) * vColor;
    } else if (shade < 1.5) {
        color = vColor * texture(uGlyphs, vUv).r;
    } else {
        color = vColor;
    }
    if (vParams.y < 1.0) {
        vec2 d = vLocal - vec2(0.5);
        float turned = (atan(d.y, d.x) - vParams.z) * vParams.w;
        turned = mod(turned, kTurn);
        if (turned > vParams.y * kTurn || vParams.y <= 0.0) discard;
    }
    if (disabled) {
        float grey = dot(color.rgb, vec3(0.30, 0.59, 0.11));
        color.rgb = mix(color.rgb, vec3(grey), 0.85) * 0.55;
    }
    fragColor = color;
}
)";

}  // namespace

QuadBatch::QuadBatch() {
    _program = BuildProgram("quad", kQuadVertex, kQuadFragment);
    // A constructor that throws never gets its destructor run, so the first program must be
    // deleted here.
    try {
        _plainProgram = BuildProgram("plain quad", kPlainVertex, kPlainFragment);
    } catch (...) {
        glDeleteProgram(_program);
        throw;
    }
    _uSprites = glGetUniformLocation(_program, "uSprites");
    _uGlyphs = glGetUniformLocation(_program, "uGlyphs");
    _uPlainSprites = glGetUniformLocation(_plainProgram, "uSprites");
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    // glVertexAttribPointer records whichever buffer is bound at the call, so the buffer comes
    // before the attributes.
    _buffer.Create(GL_ARRAY_BUFFER);
    const QuadVertex one{};
    _buffer.Upload(&one, sizeof one);
    constexpr GLsizei stride = sizeof(QuadVertex);
    const auto attribute = [](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 4, offsetof(QuadVertex, clip));
    attribute(1, 2, offsetof(QuadVertex, uv));
    attribute(2, 2, offsetof(QuadVertex, local));
    attribute(3, 4, offsetof(QuadVertex, color));
    attribute(4, 4, offsetof(QuadVertex, params));
    glBindVertexArray(0);
}

QuadBatch::~QuadBatch() {
    glDeleteVertexArrays(1, &_vao);
    glDeleteProgram(_program);
    glDeleteProgram(_plainProgram);
}

void QuadBatch::Add(const Vec4 (&clip)[4], Vec2 uvMin, Vec2 uvMax, Vec2 localMin, Vec2 localMax,
                    Vec4 premultipliedColor, const QuadStyle& style) {
    // Shade and flag share one float: a disabled glyph is 1 + 10 = 11.
    const Vec4 params{static_cast<float>(style.shade) + (style.disabled ? 10.0f : 0.0f),
                      style.radialFill, style.startAngle, style.direction};
    const Vec2 uvs[4] = {uvMin, Vec2{uvMax.x, uvMin.y}, uvMax, Vec2{uvMin.x, uvMax.y}};
    const Vec2 locals[4] = {localMin, Vec2{localMax.x, localMin.y}, localMax,
                            Vec2{localMin.x, localMax.y}};
    // Six vertices per quad, the diagonal's two corners repeated, so ranges count vertices and not
    // quads.
    for (const int corner : {0, 1, 2, 0, 2, 3}) {
        _vertices.push_back(
            QuadVertex{clip[corner], uvs[corner], locals[corner], premultipliedColor, params});
    }
}

// Fill 1 skips the sweep test, so the zero local position is never used. DrawPlain ignores the
// Solid shade and multiplies by the texel at `uv`, the same for all four corners.
void QuadBatch::AddGradient(const Vec4 (&clip)[4], const Vec4 (&premultipliedColors)[4], Vec2 uv) {
    const Vec4 params{static_cast<float>(QuadShade::Solid), 1.0f, 0.0f, 1.0f};
    for (const int corner : {0, 1, 2, 0, 2, 3}) {
        _vertices.push_back(
            QuadVertex{clip[corner], uv, Vec2{0.0f}, premultipliedColors[corner], params});
    }
}

void QuadBatch::Upload() {
    _buffer.Upload(_vertices.data(), _vertices.size() * sizeof(QuadVertex));
}

void QuadBatch::Draw(const QuadRange& range, GLuint spriteTexture, GLuint glyphTexture,
                     RenderStats& stats) {
    if (range.count == 0) return;
    glUseProgram(_program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, spriteTexture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphTexture);
    // Leaves unit 0 selected, so a later bind does not replace the glyph atlas on unit 1.
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(_uSprites, 0);
    glUniform1i(_uGlyphs, 1);
    glBindVertexArray(_vao);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(range.first), static_cast<GLsizei>(range.count));
    glBindVertexArray(0);
    stats.drawCalls += 1;
    stats.triangles += static_cast<int>(range.count / 3);
}

void QuadBatch::DrawPlain(const QuadRange& range, GLuint spriteTexture, RenderStats& stats) {
    if (range.count == 0) return;
    glUseProgram(_plainProgram);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, spriteTexture);
    glUniform1i(_uPlainSprites, 0);
    glBindVertexArray(_vao);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(range.first), static_cast<GLsizei>(range.count));
    glBindVertexArray(0);
    stats.drawCalls += 1;
    stats.triangles += static_cast<int>(range.count / 3);
}

}  // namespace platform::render
