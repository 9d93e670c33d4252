#pragma once
// The vector description of one sprite, as read from assets/sprites/*.json:
// shapes in the sprite's own pixels (origin top-left, y down), painted in
// order. Colours are kept straight (not premultiplied), 0..1.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/sprites/sprite_library.h"

namespace platform {

enum class SpriteShapeType : std::uint8_t { Circle, Ellipse, Rect, Polygon, Line, Ring };
enum class SpritePaintKind : std::uint8_t { Solid, Linear, Radial };

struct SpriteGradientStop {
    float t = 0.0f;
    Vec4 color{0.0f};
};

struct SpritePaint {
    SpritePaintKind kind = SpritePaintKind::Solid;
    Vec4 color{0.0f};  // Solid
    Vec2 from{0.0f};   // Linear: t = 0 at from, 1 at to
    Vec2 to{0.0f};
    Vec2 center{0.0f};  // Radial: t = 0 at center, 1 at radius
    float radius = 0.0f;
    std::vector<SpriteGradientStop> stops;  // t non-decreasing, at least one
};

struct SpriteStroke {
    Vec4 color{0.0f};
    float width = 0.0f;
};

struct SpriteShape {
    SpriteShapeType type = SpriteShapeType::Circle;
    Vec2 center{0.0f};  // circle, ellipse, ring
    Vec2 radii{0.0f};   // ellipse; a circle or ring has radius in both
    Vec4 rect{0.0f};    // rect: x, y, w, h
    // Rect: corner radius (at most half the shorter side when drawn).
    // Ring: the radius of the band's middle.
    float radius = 0.0f;
    float width = 0.0f;        // ring: the band's width
    std::vector<Vec2> points;  // polygon, line
    bool closed = false;       // line
    bool hasFill = false;
    SpritePaint fill;
    bool hasStroke = false;
    SpriteStroke stroke;
    float opacity = 1.0f;
};

struct SpriteDefinition {
    SpriteInfo info;
    std::vector<SpriteShape> shapes;
};

}  // namespace platform
