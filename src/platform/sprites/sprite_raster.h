#pragma once
// Rasterising one sprite: every shape is painted in order with antialiased
// coverage (a pixel-wide ramp from the shape's signed distance; polygons
// sample 4 × 4 points in pixels near an edge, so any winding fills right)
// and composited with premultiplied "over".

#include <cstdint>
#include <vector>

#include "platform/sprites/sprite_shapes.h"

namespace platform {

struct SpriteImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, premultiplied, row 0 at the top
};

// A side of side authored pixels drawn at scale: rounded, at least one pixel.
int ScaledSpriteSide(float side, float scale);

// The sprite at scale × its authored size. scale must be finite and above 0.
SpriteImage RasteriseSprite(const SpriteDefinition& sprite, float scale);

}  // namespace platform
