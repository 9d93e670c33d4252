/*
 * Turns a sprite's list of shapes into 8-bit premultiplied pixels. RasteriseSprite sets up a clear
 * float canvas and hands it to PaintShape once per shape, in list order, because each shape blends
 * over what is already there. PaintShape walks the pixels inside the shape's bounds and asks for
 * two things: how much of the pixel is filled and how far it is from the outline. Polygons and
 * lines get these from PathRow, which must be prepared for a row before its pixels are read; the
 * other shapes use a signed distance. Geometry stays in authored pixels, and toPixels converts to
 * and from canvas pixels.
 */
#include "platform/sprites/sprite_raster.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <limits>
#include <optional>

namespace platform {
namespace {

struct Coverage {
    float fill = 0.0f;
    // Distance to the outline, for the stroke (authored pixels).
    float edge = 0.0f;
};

// Negative distances are inside. Coverage falls from 1 at half a pixel inside to 0 at half a pixel
// outside, and is 0.5 on the outline itself. With pixel = 0.5, a distance of 0.125 gives 0.5 -
// 0.25 = 0.25.
float Ramp(float signedDistance, float pixel) {
    return std::clamp(0.5f - signedDistance / pixel, 0.0f, 1.0f);
}

Vec4 Premultiplied(const Vec4& c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // The clamp keeps the nearest point between a and b, which gives strokes round ends and joins.
    // A zero-length segment, as repeated points make, counts as the point a instead of dividing by
    // zero.
    const float t =
        lengthSquared > 0.0f ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + t * ab));
}

// A polygon or a line, prepared once per row of pixels: the segments near
// enough to the row to reach it with the stroke, and where each of the
// row's four sample lines crosses the outline (for the fill). A pixel's
// fill is then its 4 × 4 samples by non-zero winding, whatever the outline.
class PathRow {
public:
    explicit PathRow(const SpriteShape& shape) {
        const std::size_t n = shape.points.size();
        const bool closed = shape.type == SpriteShapeType::Polygon || shape.closed;
        // Closing adds the segment from the last point back to the first, so three points give
        // three segments closed and two open. An open line needs at least one point, because n - 1
        // is unsigned.
        for (std::size_t i = 0; i < (closed ? n : n - 1); ++i)
            _segments.push_back({shape.points[i], shape.points[(i + 1) % n]});
    }

    // y: the row of pixels; reach: how far the stroke reaches, authored pixels.
    void Prepare(int y, Vec2 toPixels, float reach, bool fill) {
        const float top = static_cast<float>(y) / toPixels.y;
        const float bottom = static_cast<float>(y + 1) / toPixels.y;
        _near.clear();
        for (const Segment& s : _segments) {
            if (std::min(s.a.y, s.b.y) - reach <= bottom && std::max(s.a.y, s.b.y) + reach >= top)
                _near.push_back(&s);
        }
        // The crossings of an earlier row stay in place here, so Fill may be read only after a
        // Prepare with fill set. PaintShape uses hasFill for both.
        if (!fill) return;
        for (int sub = 0; sub < 4; ++sub) {
            // The sample lines sit at the middle of each quarter of the row: for y = 2 they are
            // 2.125, 2.375, 2.625 and 2.875 before the division to authored pixels.
            const float sampleY =
                (static_cast<float>(y) + (static_cast<float>(sub) + 0.5f) * 0.25f) / toPixels.y;
            std::vector<Crossing>& crossings = _crossings[sub];
            crossings.clear();
            for (const Segment& s : _segments) {
                // One end is included and the other is not, so an outline passing through a vertex
                // that lies on the sample line is counted once, not twice. Horizontal segments
                // match neither test, which also keeps the division below from being by zero.
                const bool down = s.a.y <= sampleY && s.b.y > sampleY;
                const bool up = s.b.y <= sampleY && s.a.y > sampleY;
                if (!down && !up) continue;
                const float x = s.a.x + (sampleY - s.a.y) * (s.b.x - s.a.x) / (s.b.y - s.a.y);
                crossings.push_back({x, down ? 1 : -1});
            }
        }
    }

    // The share of pixel x's samples inside the outline.
    float Fill(int x, Vec2 toPixels) const {
        int inside = 0;
        for (const std::vector<Crossing>& crossings : _crossings) {
            for (int sub = 0; sub < 4; ++sub) {
                const float sampleX =
                    (static_cast<float>(x) + (static_cast<float>(sub) + 0.5f) * 0.25f) / toPixels.x;
                int winding = 0;
                // Summing the directions of the crossings to the right of the sample gives its
                // winding number. Overlapping parts drawn in the same direction add up to 2 and
                // stay filled; opposite directions cancel to 0 and leave a hole.
                for (const Crossing& c : crossings) winding += c.x > sampleX ? c.direction : 0;
                inside += winding != 0 ? 1 : 0;
            }
        }
        return static_cast<float>(inside) / 16.0f;
    }

    // Distance from p to the outline, or the largest float when no segment is near.
    float Distance(Vec2 p) const {
        // With no segment near, the huge distance makes the stroke's ramp 0.
        float best = std::numeric_limits<float>::max();
        for (const Segment* s : _near) best = std::min(best, SegmentDistance(p, s->a, s->b));
        return best;
    }

private:
    struct Segment {
        Vec2 a;
        Vec2 b;
    };
    struct Crossing {
        float x = 0.0f;
        int direction = 0;
    };
    std::vector<Segment> _segments;
    // Points into _segments, which therefore must not change after the constructor.
    std::vector<const Segment*> _near;
    std::array<std::vector<Crossing>, 4> _crossings;
};

// An approximation that is exact on the outline and close near it, which is
// where the ramp and the stroke read it.
float EllipseDistance(Vec2 p, Vec2 radii) {
    // k0 is 1 on the outline, less inside and more outside; dividing by k1 turns that into a
    // length. For radii (4, 2) and p = (6, 0), k0 = 1.5 and k1 = 0.375, giving 1.5 * 0.5 / 0.375 =
    // 2. Both radii must be above 0.
    const float k0 = glm::length(p / radii);
    const float k1 = glm::length(p / (radii * radii));
    // At the centre k1 is 0 and cannot divide; the shorter radius is the true depth there.
    if (k1 <= 0.0f) return -std::min(radii.x, radii.y);
    return k0 * (k0 - 1.0f) / k1;
}

// Measures to a rect shrunk by the corner radius, then takes the radius off again, which rounds
// the corners. The first term is the distance outside the shrunk rect, the second the depth inside
// it. For a 10 x 6 rect at the origin with radius 2, p = (12, 3) gives q = (4, -1) and 4 + 0 - 2 =
// 2.
float RoundedRectDistance(Vec2 p, const Vec4& rect, float radius) {
    const Vec2 half{rect.z * 0.5f, rect.w * 0.5f};
    const Vec2 centre{rect.x + half.x, rect.y + half.y};
    const float r = std::min(radius, std::min(half.x, half.y));
    const Vec2 q = glm::abs(p - centre) - half + Vec2{r};
    return glm::length(glm::max(q, Vec2{0.0f})) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Circles, ellipses, rects and rings: a ramp one pixel wide across the
// signed distance.
Coverage AnalyticCoverage(const SpriteShape& shape, Vec2 p, float pixel) {
    float sd = 0.0f;
    switch (shape.type) {
        case SpriteShapeType::Circle: sd = glm::length(p - shape.center) - shape.radius; break;
        case SpriteShapeType::Ellipse: sd = EllipseDistance(p - shape.center, shape.radii); break;
        case SpriteShapeType::Rect: sd = RoundedRectDistance(p, shape.rect, shape.radius); break;
        case SpriteShapeType::Ring:
            // The distance from the middle circle less half the band: with radius 10 and width 4,
            // a point 13 from the centre is 3 - 2 = 1 outside.
            sd = std::abs(glm::length(p - shape.center) - shape.radius) - shape.width * 0.5f;
            break;
        case SpriteShapeType::Line:
        case SpriteShapeType::Polygon: assert(false && "paths are sampled by PathRow"); break;
    }
    // The edge distance loses its sign so that a stroke lies half inside and half outside the
    // outline. On a ring it follows both the inner and the outer edge.
    return {Ramp(sd, pixel), std::abs(sd)};
}

Vec4 GradientColor(const std::vector<Vec4>& stopColors,
                   const std::vector<SpriteGradientStop>& stops, float t) {
    if (t <= stops.front().t) return stopColors.front();
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].t) {
            const float span = stops[i].t - stops[i - 1].t;
            const float u = span > 0.0f ? (t - stops[i - 1].t) / span : 1.0f;
            return glm::mix(stopColors[i - 1], stopColors[i], u);
        }
    }
    return stopColors.back();
}

// A fill with its stop colours premultiplied once, so a gradient between a
// colour and transparent fades without a dark fringe.
struct PreparedPaint {
    // Borrowed, so the SpritePaint must outlive this object. stopColors matches its stops index
    // for index.
    const SpritePaint* paint = nullptr;
    std::vector<Vec4> stopColors;
    Vec4 solid{0.0f};

    Vec4 At(Vec2 p) const {
        switch (paint->kind) {
            case SpritePaintKind::Solid: return solid;
            case SpritePaintKind::Linear: {
                const Vec2 axis = paint->to - paint->from;
                // Projects p onto the axis, so colour is constant across it: from (0, 0) to (10,
                // 0), p = (4, 7) gives 40 / 100 = 0.4. The two ends must differ.
                const float t = glm::dot(p - paint->from, axis) / glm::dot(axis, axis);
                return GradientColor(stopColors, paint->stops, std::clamp(t, 0.0f, 1.0f));
            }
            case SpritePaintKind::Radial: {
                const float t = glm::length(p - paint->center) / paint->radius;
                return GradientColor(stopColors, paint->stops, std::clamp(t, 0.0f, 1.0f));
            }
        }
        return solid;
    }
};

PreparedPaint Prepare(const SpritePaint& paint) {
    PreparedPaint prepared;
    prepared.paint = &paint;
    prepared.solid = Premultiplied(paint.color);
    for (const SpriteGradientStop& stop : paint.stops)
        prepared.stopColors.push_back(Premultiplied(stop.color));
    return prepared;
}

// The authored area a shape can touch (its stroke and the ramp included).
Vec4 Bounds(const SpriteShape& shape, float pixel) {
    Vec2 lo{0.0f};
    Vec2 hi{0.0f};
    switch (shape.type) {
        case SpriteShapeType::Circle:
        case SpriteShapeType::Ellipse:
            // Relies on a circle carrying its radius in both radii, while the distance code reads
            // radius.
            lo = shape.center - shape.radii;
            hi = shape.center + shape.radii;
            break;
        case SpriteShapeType::Ring:
            lo = shape.center - Vec2{shape.radius + shape.width * 0.5f};
            hi = shape.center + Vec2{shape.radius + shape.width * 0.5f};
            break;
        case SpriteShapeType::Rect:
            lo = {shape.rect.x, shape.rect.y};
            hi = lo + Vec2{shape.rect.z, shape.rect.w};
            break;
        case SpriteShapeType::Polygon:
        case SpriteShapeType::Line:
            lo = hi = shape.points.front();
            for (const Vec2& point : shape.points) {
                lo = glm::min(lo, point);
                hi = glm::max(hi, point);
            }
            break;
    }
    // The ramp reaches only half a pixel past the stroke; the full pixel leaves some slack.
    const float grow = (shape.hasStroke ? shape.stroke.width * 0.5f : 0.0f) + pixel;
    return {lo.x - grow, lo.y - grow, hi.x + grow, hi.y + grow};
}

void PaintShape(const SpriteShape& shape, Vec2 toPixels, int width, int height,
                std::vector<Vec4>& canvas) {
    // The authored size of one canvas pixel, averaged over the two axes because rounding can make
    // their scales differ slightly.
    const float pixel = 2.0f / (toPixels.x + toPixels.y);
    const Vec4 bounds = Bounds(shape, pixel);
    // Clipped to the canvas, with x1 and y1 exclusive. A shape wholly outside leaves an empty
    // range and paints nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor(bounds.x * toPixels.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(bounds.y * toPixels.y)));
    const int x1 = std::min(width, static_cast<int>(std::ceil(bounds.z * toPixels.x)));
    const int y1 = std::min(height, static_cast<int>(std::ceil(bounds.w * toPixels.y)));
    const PreparedPaint fill = Prepare(shape.fill);
    const Vec4 strokeColor = Premultiplied(shape.stroke.color);
    const float halfStroke = shape.stroke.width * 0.5f;
    const bool path = shape.type == SpriteShapeType::Polygon || shape.type == SpriteShapeType::Line;
    std::optional<PathRow> row;
    if (path) row.emplace(shape);
    for (int y = y0; y < y1; ++y) {
        if (row) row->Prepare(y, toPixels, halfStroke + pixel, shape.hasFill);
        for (int x = x0; x < x1; ++x) {
            const Vec2 p{(static_cast<float>(x) + 0.5f) / toPixels.x,
                         (static_cast<float>(y) + 0.5f) / toPixels.y};
            Coverage coverage;
            if (row) {
                coverage.fill = shape.hasFill ? row->Fill(x, toPixels) : 0.0f;
                coverage.edge = shape.hasStroke ? row->Distance(p) : 0.0f;
            } else {
                coverage = AnalyticCoverage(shape, p, pixel);
            }
            Vec4 source{0.0f};
            if (shape.hasFill && coverage.fill > 0.0f) source = fill.At(p) * coverage.fill;
            if (shape.hasStroke) {
                const float stroke = Ramp(coverage.edge - halfStroke, pixel);
                const Vec4 s = strokeColor * stroke;
                // The stroke goes over the fill. Colours are premultiplied, so one multiplication
                // scales colour and alpha together.
                source = s + source * (1.0f - s.a);
            }
            // Opacity comes after fill and stroke are joined, so fading a shape does not let its
            // fill show through its stroke.
            source *= shape.opacity;
            Vec4& destination = canvas[static_cast<std::size_t>(y) * width + x];
            destination = source + destination * (1.0f - source.a);
        }
    }
}

}  // namespace

int ScaledSpriteSide(float side, float scale) {
    // Capped far past any atlas, so an absurd scale is refused by the packer
    // instead of overflowing here.
    const double pixels = std::min(static_cast<double>(side) * scale, 1e7);
    // A side of 33 at scale 0.5 is 16.5 and rounds to 17; a result of 0 is lifted to 1.
    return std::max(1, static_cast<int>(std::lround(pixels)));
}

SpriteImage RasteriseSprite(const SpriteDefinition& sprite, float scale) {
    assert(std::isfinite(scale) && scale > 0.0f);
    SpriteImage image;
    image.width = ScaledSpriteSide(sprite.info.size.x, scale);
    image.height = ScaledSpriteSide(sprite.info.size.y, scale);
    // Each axis maps exactly onto the rounded pixel count, so the shapes
    // fill the sprite edge to edge.
    const Vec2 toPixels{static_cast<float>(image.width) / sprite.info.size.x,
                        static_cast<float>(image.height) / sprite.info.size.y};
    // Floats hold the blend until the end, so rounding to bytes happens once and not once per
    // shape.
    std::vector<Vec4> canvas(static_cast<std::size_t>(image.width) * image.height, Vec4{0.0f});
    for (const SpriteShape& shape : sprite.shapes)
        PaintShape(shape, toPixels, image.width, image.height, canvas);
    image.rgba.resize(canvas.size() * 4);
    for (std::size_t i = 0; i < canvas.size(); ++i) {
        for (int c = 0; c < 4; ++c) {
            // Out-of-range values would not fit the byte; 0.5 becomes 127.5 and rounds to 128.
            const float v = std::clamp(canvas[i][c], 0.0f, 1.0f);
            image.rgba[i * 4 + c] = static_cast<std::uint8_t>(std::lround(v * 255.0f));
        }
    }
    return image;
}

}  // namespace platform
