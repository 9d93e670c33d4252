#pragma once
// UiPainter: turns a canvas's tree into quads: images (sprite, tint,
// nine-slice, preserveAspect, linear and radial fills) and texts (aligned in
// their rect, split on '\n' and wrapped at spaces, with a soft dark shadow),
// each times the canvas groups' alpha above it, scaled about its pivot by
// its object's local scale, and drawn off (desaturated, darker) below a
// button that cannot be clicked. Draw order is the UI's: a parent before its
// children, siblings in order.
//
// A canvas is given as the matrix from canvas units to clip space, so screen
// and world canvases paint alike. No allocation once its scratch has grown.

#include <cstddef>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/quad_batch.h"
#include "platform/ui/ui_rect.h"

namespace platform {
class GameObject;
class UiCanvas;
class UiImage;
class UiText;
}  // namespace platform

namespace platform::render {

class GlyphAtlas;
class SpriteSheet;

class UiPainter {
public:
    UiPainter(SpriteSheet& sprites, const GlyphAtlas& glyphs, QuadBatch& batch)
        : _sprites(sprites), _glyphs(glyphs), _batch(batch) {}

    void Paint(const UiCanvas& canvas, const Mat4& canvasToClip);

private:
    // Canvas point p is drawn at p * scale + offset.
    struct Placement {
        Vec2 scale{1.0f};
        Vec2 offset{0.0f};
        Vec2 Apply(Vec2 p) const { return p * scale + offset; }
    };
    struct Inherited {
        Placement placement;
        float alpha = 1.0f;
        bool disabled = false;
    };
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;
        float width = 0.0f;  // em units
    };

    void PaintChildren(const GameObject& object, const UiRect& parentRect, const Inherited& from);
    void PaintElement(const GameObject& object, const UiRect& rect, const Inherited& from);
    void PaintImage(const UiImage& image, const UiRect& rect, const Inherited& with);
    void PaintText(const UiText& text, const UiRect& rect, const Inherited& with);
    // One quad of an image, cut to `clipRect` (its uv cut alike).
    void AddImageQuad(const UiRect& quad, Vec2 uvMin, Vec2 uvMax, const UiRect& clipRect,
                      const UiRect& imageRect, Vec4 color, const Inherited& with,
                      const QuadStyle& style);
    void AddCanvasQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Vec2 localMin, Vec2 localMax,
                       Vec4 color, const Inherited& with, const QuadStyle& style);
    void BreakLines(const UiText& text, float maxWidthEm);

    SpriteSheet& _sprites;
    const GlyphAtlas& _glyphs;
    QuadBatch& _batch;
    Mat4 _toClip{1.0f};
    std::vector<Line> _lines;
};

}  // namespace platform::render
