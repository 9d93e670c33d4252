#pragma once
// QuadBatch: the frame's flat things (ground sprites, trails, world and
// screen canvases) as triangles already in clip space, in one vertex buffer
// uploaded once a frame. The sprite atlas and the glyph atlas are bound
// together, so a whole pass (every canvas of a kind) is one draw call
// whatever mixes of images and texts it holds.
//
// Colours are premultiplied. Each vertex says how it is shaded: a sprite
// texel times the tint, a glyph's coverage times the colour, or the colour
// alone; a radial fill's sweep is cut in the fragment shader; the disabled
// look (desaturated, darker) is a flag.

#include <epoxy/gl.h>

#include <cstddef>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/gl_program.h"

namespace platform {
struct RenderStats;
}

namespace platform::render {

enum class QuadShade { Sprite = 0, Glyph = 1, Solid = 2 };

struct QuadVertex {
    Vec4 clip{0.0f};
    Vec2 uv{0.0f};
    Vec2 local{0.0f};   // 0..1 across the image's rect, y down (radial fills)
    Vec4 color{0.0f};   // premultiplied
    Vec4 params{0.0f};  // shade (+10: disabled look), fill, start angle, direction
};

// How a quad is shaded beyond its colour.
struct QuadStyle {
    QuadShade shade = QuadShade::Sprite;
    bool disabled = false;
    // Radial fill: the part of a turn kept (1: all), from startAngle (radians,
    // atan2 in y-down rect space), clockwise on screen when direction is 1.
    float radialFill = 1.0f;
    float startAngle = 0.0f;
    float direction = 1.0f;
};

struct QuadRange {
    std::size_t first = 0;
    std::size_t count = 0;
};

class QuadBatch {
public:
    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    void Clear() { _vertices.clear(); }
    std::size_t size() const { return _vertices.size(); }
    // Corners in order top-left, top-right, bottom-right, bottom-left.
    void Add(const Vec4 (&clip)[4], Vec2 uvMin, Vec2 uvMax, Vec2 localMin, Vec2 localMax,
             Vec4 premultipliedColor, const QuadStyle& style);
    // A quad with its own colour per corner (trail ribbons fade along).
    void AddGradient(const Vec4 (&clip)[4], const Vec4 (&premultipliedColors)[4], Vec2 uv);

    // Sends every vertex of the frame to the GPU; before the first Draw.
    void Upload();
    void Draw(const QuadRange& range, GLuint spriteTexture, GLuint glyphTexture,
              RenderStats& stats);
    // Quads that are all plain sprite images (default style: no text, no
    // radial fill, not disabled): the ground sprites and trails. A shader of
    // one texture read, where the full one pays for every case on every
    // pixel (a software rasteriser runs both sides of a branch), and the
    // range circle covers half the screen.
    void DrawPlain(const QuadRange& range, GLuint spriteTexture, RenderStats& stats);

private:
    std::vector<QuadVertex> _vertices;
    GLuint _vao = 0;
    GrowingBuffer _buffer;
    GLuint _program = 0;
    GLint _uSprites = -1, _uGlyphs = -1;
    GLuint _plainProgram = 0;
    GLint _uPlainSprites = -1;
};

}  // namespace platform::render
