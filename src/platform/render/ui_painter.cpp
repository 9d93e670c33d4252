/*
 * Walks a canvas's object tree depth first and emits quads into the batch. Paint stores the clip
 * matrix and starts at the root; PaintElement folds the object's own alpha, disabled state and
 * scale into a copy of what it inherited, paints its images and texts, then hands that copy to
 * PaintChildren. Images and glyphs both end in AddCanvasQuad, which applies the inherited
 * placement and then the matrix. The matrix and the line list are members reused between calls, so
 * one painter handles one canvas at a time.
 */
#include "platform/render/ui_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/sprite_sheet.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace platform::render {
namespace {

// The colour is multiplied by the clamped product of both alphas: red 1.0 with alpha 0.8 under a
// group alpha of 0.5 gives red 0.4 and alpha 0.4.
Vec4 Premultiplied(Vec4 color, float alpha) {
    const float a = std::clamp(color.a * alpha, 0.0f, 1.0f);
    return Vec4{Vec3{color} * a, a};
}

// The start of a radial sweep: from the centre toward the origin edge, as
// an angle in y-down rect space.
float RadialStartAngle(UiFillOrigin origin) {
    switch (origin) {
        case UiFillOrigin::Right: return 0.0f;
        // With y pointing down, a positive quarter turn points at the bottom edge and a negative
        // one at the top.
        case UiFillOrigin::Bottom: return 1.5707964f;
        case UiFillOrigin::Left: return 3.1415927f;
        case UiFillOrigin::Top: return -1.5707964f;
    }
    return 0.0f;
}

// Nine-slice cell edges along one axis: the corner insets keep their size
// unless the rect is too small for both, then they shrink together.
void SliceEdges(float start, float length, float insetA, float insetB, float (&out)[4]) {
    const float sum = insetA + insetB;
    // Insets 20 and 40 in a length of 30 shrink by 0.5, giving edges at 0, 10, 10 and 30; the
    // empty middle cell is dropped later by AddImageQuad.
    const float shrink = sum > length && sum > 0.0f ? length / sum : 1.0f;
    out[0] = start;
    out[1] = start + insetA * shrink;
    out[2] = start + length - insetB * shrink;
    out[3] = start + length;
}

}  // namespace

void UiPainter::Paint(const UiCanvas& canvas, const Mat4& canvasToClip) {
    const UiElement* root = canvas.element();
    if (root == nullptr || !canvas.IsActive()) return;
    _toClip = canvasToClip;
    PaintElement(root->gameObject(), canvas.RootRect(), Inherited{});
}

void UiPainter::PaintChildren(const GameObject& object, const UiRect& parentRect,
                              const Inherited& from) {
    for (const Transform* childTransform : object.transform().children()) {
        const GameObject& child = childTransform->gameObject();
        // Skipping a child here skips its whole subtree.
        if (child.IsDestroyed() || !child.activeInHierarchy()) continue;
        if (const UiElement* element = UiElement::Of(child)) {
            // Rects are computed as if nothing were scaled; local scales enter only through the
            // inherited placement when corners are emitted.
            PaintElement(child, element->RectIn(parentRect), from);
        } else {
            // Objects without a rect are looked through, as the layout does.
            PaintChildren(child, parentRect, from);
        }
    }
}

void UiPainter::PaintElement(const GameObject& object, const UiRect& rect, const Inherited& from) {
    // Changes to this copy reach the object and its descendants, but not its siblings.
    Inherited with = from;
    const UiElement* element = UiElement::Of(object);
    // Groups get their own pass before painting, so their alpha holds for images and texts listed
    // ahead of them on the same object.
    for (const auto& component : object.components()) {
        if (!component->IsAlive() || !component->IsActive()) continue;
        if (const auto* group = dynamic_cast<const UiCanvasGroup*>(component.get())) {
            with.alpha *= group->alpha();
        }
    }
    // Any button that cannot be clicked, a disabled component too, draws off.
    if (const UiButton* button = object.GetComponent<UiButton>()) {
        // The flag is set but not cleared on the way down, so a clickable button below a disabled
        // one still draws off.
        if (!button->IsInteractable()) with.disabled = true;
    }
    // Group alphas multiply, so no ordinary group further down could bring a zero back, and the
    // subtree can be left out.
    if (with.alpha <= 0.0f) return;

    const Vec3 localScale = object.transform().LocalScale();
    if (element != nullptr && (localScale.x != 1.0f || localScale.y != 1.0f)) {
        // Scale about the pivot: p -> pivot + s (p - pivot), then the parents'.
        const Vec2 s{localScale.x, localScale.y};
        const Vec2 pivot = rect.position + element->pivot * rect.size;
        // The parent placement is applied to the local offset, so the pivot stays where the
        // parents put it. On one axis with pivot 100, s 2 and a parent of scale 0.5 and offset 10,
        // the offset becomes -40 and the scale 1; the pivot lands at 60, just as under the parent
        // alone.
        with.placement.offset = from.placement.Apply(pivot - s * pivot);
        with.placement.scale = from.placement.scale * s;
    }

    // Components paint in their list order, and the children follow, so they come later in the
    // batch than their parent.
    for (const auto& component : object.components()) {
        if (!component->IsAlive() || !component->IsActive()) continue;
        if (const auto* image = dynamic_cast<const UiImage*>(component.get())) {
            PaintImage(*image, rect, with);
        } else if (const auto* text = dynamic_cast<const UiText*>(component.get())) {
            PaintText(*text, rect, with);
        }
    }
    PaintChildren(object, rect, with);
}

void UiPainter::AddCanvasQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Vec2 localMin,
                              Vec2 localMax, Vec4 color, const Inherited& with,
                              const QuadStyle& style) {
    // The order is top-left, top-right, bottom-right, bottom-left, with uvMin belonging to the
    // first corner and uvMax to the third.
    const Vec2 corners[4] = {min, Vec2{max.x, min.y}, max, Vec2{min.x, max.y}};
    Vec4 clip[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = with.placement.Apply(corners[i]);
        clip[i] = _toClip * Vec4{p.x, p.y, 0.0f, 1.0f};
    }
    QuadStyle shaded = style;
    // The inherited state replaces whatever the caller's style holds, so callers need not set it.
    shaded.disabled = with.disabled;
    _batch.Add(clip, uvMin, uvMax, localMin, localMax, color, shaded);
}

void UiPainter::AddImageQuad(const UiRect& quad, Vec2 uvMin, Vec2 uvMax, const UiRect& clipRect,
                             const UiRect& imageRect, Vec4 color, const Inherited& with,
                             const QuadStyle& style) {
    const Vec2 min = glm::max(quad.position, clipRect.position);
    const Vec2 max = glm::min(quad.Max(), clipRect.Max());
    // Nothing is left of a quad outside the clip rect, nor of a nine-slice cell without width or
    // height.
    if (max.x <= min.x || max.y <= min.y) return;
    const Vec2 span = glm::max(quad.size, Vec2{1e-6f});
    const Vec2 uvSpan = uvMax - uvMin;
    // The uvs are cut in proportion, so a partial fill crops the picture instead of squeezing it:
    // keeping the left 25 of 100 units of a quad with u from 0 to 1 ends at u 0.25.
    const Vec2 cutUvMin = uvMin + (min - quad.position) / span * uvSpan;
    const Vec2 cutUvMax = uvMin + (max - quad.position) / span * uvSpan;
    // Local coordinates are measured across the whole image, not the single quad, so the nine
    // cells of a sliced image share one continuous 0 to 1 range for a radial fill.
    const Vec2 imageSpan = glm::max(imageRect.size, Vec2{1e-6f});
    AddCanvasQuad(min, max, cutUvMin, cutUvMax, (min - imageRect.position) / imageSpan,
                  (max - imageRect.position) / imageSpan, color, with, style);
}

void UiPainter::PaintImage(const UiImage& image, const UiRect& rect, const Inherited& with) {
    const Vec4 color = Premultiplied(image.color, with.alpha);
    // Empty rects must leave here, because the aspect ratio below divides by the height.
    if (color.a <= 0.0f || rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;
    if (image.fillAmount() <= 0.0f) return;
    SpriteRegion region;
    if (!_sprites.Find(image.sprite, image.gameObject().name(), region)) return;

    const bool sliced = region.border.x > 0.0f || region.border.y > 0.0f ||
                        region.border.z > 0.0f || region.border.w > 0.0f;
    UiRect drawn = rect;
    // Sliced images and the white block fill the rect regardless. Otherwise a 200 by 100 sprite in
    // a 100 by 100 rect becomes 100 by 50, centred 25 down.
    if (image.preserveAspect && !sliced && !image.sprite.empty()) {
        const float spriteAspect = region.size.x / region.size.y;
        const float rectAspect = rect.size.x / rect.size.y;
        if (spriteAspect > rectAspect) {
            drawn.size.y = rect.size.x / spriteAspect;
        } else {
            drawn.size.x = rect.size.y * spriteAspect;
        }
        drawn.position = rect.position + (rect.size - drawn.size) * 0.5f;
    }

    QuadStyle style;
    UiRect clipRect = drawn;
    // A radial fill keeps the full geometry and passes its sweep on in the style, while a linear
    // one cuts the quads through clipRect.
    if (image.fillMethod == UiFillMethod::Radial360) {
        style.radialFill = image.fillAmount();
        style.startAngle = RadialStartAngle(image.EffectiveFillOrigin());
        style.direction = image.fillClockwise ? 1.0f : -1.0f;
    } else {
        clipRect = image.LinearFillRect(drawn);
    }

    if (!sliced) {
        AddImageQuad(drawn, region.uvMin, region.uvMax, clipRect, drawn, color, with, style);
        return;
    }
    float xs[4], ys[4], us[4], vs[4];
    SliceEdges(drawn.position.x, drawn.size.x, region.border.x, region.border.z, xs);
    SliceEdges(drawn.position.y, drawn.size.y, region.border.y, region.border.w, ys);
    // Texture cuts use the full authored insets even where SliceEdges shrank the drawn ones, so
    // corners in a small rect are scaled down, not cropped. A border of 16 on a 64 pixel sprite
    // cuts at a quarter of its uv span.
    const Vec2 uvPerPixel = (region.uvMax - region.uvMin) / region.size;
    us[0] = region.uvMin.x;
    us[1] = region.uvMin.x + region.border.x * uvPerPixel.x;
    us[2] = region.uvMax.x - region.border.z * uvPerPixel.x;
    us[3] = region.uvMax.x;
    vs[0] = region.uvMin.y;
    vs[1] = region.uvMin.y + region.border.y * uvPerPixel.y;
    vs[2] = region.uvMax.y - region.border.w * uvPerPixel.y;
    vs[3] = region.uvMax.y;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const UiRect cell{Vec2{xs[column], ys[row]},
                              Vec2{xs[column + 1] - xs[column], ys[row + 1] - ys[row]}};
            AddImageQuad(cell, Vec2{us[column], vs[row]}, Vec2{us[column + 1], vs[row + 1]},
                         clipRect, drawn, color, with, style);
        }
    }
}

// Fills _lines with byte ranges and em widths by greedy wrapping; the result holds until the next
// call. With a limit of 5 and every advance 1, "aaa bbb" overflows at the second b: the first line
// is bytes 0 to 3 with width 3, and the next starts at byte 4 with width 6 - (3 + 1) = 2.
void UiPainter::BreakLines(const UiText& text, float maxWidthEm) {
    _lines.clear();
    const std::string& s = text.text;
    std::size_t at = 0;
    Line line;
    // The last space of the line so far, and the width before it.
    std::size_t lastSpace = std::string::npos;
    float widthAtSpace = 0.0f;
    while (at < s.size()) {
        const std::size_t start = at;
        const char32_t c = GlyphAtlas::NextCodepoint(s, at);
        if (c == U'\n') {
            line.end = start;
            _lines.push_back(line);
            line = Line{at, at, 0.0f};
            lastSpace = std::string::npos;
            continue;
        }
        const float advance = _glyphs.Find(c).advance;
        if (c == U' ') {
            lastSpace = start;
            widthAtSpace = line.width;
        }
        line.width += advance;
        // A space never triggers the wrap itself, and a word with no space before it on its line
        // runs past the limit unbroken.
        if (line.width > maxWidthEm && lastSpace != std::string::npos && c != U' ') {
            // Wrap at the last space; the word in progress starts the next line.
            Line wrapped{line.begin, lastSpace, widthAtSpace};
            _lines.push_back(wrapped);
            line.begin = lastSpace + 1;
            line.width -= widthAtSpace + _glyphs.Find(U' ').advance;
            lastSpace = std::string::npos;
        }
    }
    // The last line is added even when empty, so a trailing newline still counts toward the
    // block's height.
    line.end = s.size();
    _lines.push_back(line);
}

void UiPainter::PaintText(const UiText& text, const UiRect& rect, const Inherited& with) {
    if (text.text.empty() || text.fontSize <= 0.0f) return;
    const Vec4 color = Premultiplied(text.color, with.alpha);
    if (color.a <= 0.0f) return;
    const float em = text.fontSize;
    // Widths are compared in em units, so the rect is divided by the font size, which was checked
    // above to be positive.
    BreakLines(text, rect.size.x / em);

    const float lineHeight = _glyphs.lineHeight() * em;
    const float blockHeight = lineHeight * static_cast<float>(_lines.size());
    const Vec2 align = AlignmentFraction(text.alignment);
    const float top = rect.position.y + (rect.size.y - blockHeight) * align.y;
    // A soft shadow down and to the right, so white text reads over sand.
    const Vec2 shadowOffset{std::max(1.0f, em * 0.04f), std::max(1.5f, em * 0.06f)};
    // Premultiplied black has zero colour, so only alpha matters; it follows the text's own, 0.225
    // for text at 0.5.
    const Vec4 shadowColor{0.0f, 0.0f, 0.0f, color.a * 0.45f};
    const QuadStyle glyphStyle{QuadShade::Glyph};

    // All shadows go in before any text, so the shadow of one glyph does not darken its neighbour
    // or the next line.
    for (int pass = 0; pass < 2; ++pass) {
        const bool shadow = pass == 0;
        for (std::size_t i = 0; i < _lines.size(); ++i) {
            const Line& line = _lines[i];
            float pen = rect.position.x + (rect.size.x - line.width * em) * align.x;
            const float baseline = top + lineHeight * static_cast<float>(i) + _glyphs.ascent() * em;
            std::size_t at = line.begin;
            while (at < line.end) {
                const Glyph& glyph = _glyphs.Find(GlyphAtlas::NextCodepoint(text.text, at));
                if (glyph.visible) {
                    Vec2 min = Vec2{pen, baseline} + glyph.quadMin * em;
                    Vec2 max = Vec2{pen, baseline} + glyph.quadMax * em;
                    if (shadow) {
                        min += shadowOffset;
                        max += shadowOffset;
                    }
                    AddCanvasQuad(min, max, glyph.uvMin, glyph.uvMax, Vec2{0.0f}, Vec2{1.0f},
                                  shadow ? shadowColor : color, with, glyphStyle);
                }
                // Invisible glyphs such as spaces draw nothing but still move the pen, which keeps
                // it in step with the widths BreakLines summed.
                pen += glyph.advance * em;
            }
        }
    }
}

}  // namespace platform::render
