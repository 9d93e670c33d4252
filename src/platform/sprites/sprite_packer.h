#pragma once
// Packing sprite images into one atlas: shelves, tallest first, each image
// with kSpritePadding pixels around it. The padding repeats the image's edge
// pixels, so bilinear sampling at a sprite's border never reads a neighbour.

#include <vector>

namespace platform {

inline constexpr int kSpritePadding = 2;
inline constexpr int kMaxAtlasSide = 4096;

struct PackedRect {
    int x = 0;  // the image's top-left inside the atlas (padding excluded)
    int y = 0;
};

struct SpritePacking {
    int width = 0;                  // a power of two
    int height = 0;                 // as tall as the shelves need
    std::vector<PackedRect> rects;  // in the order of the sizes given
};

struct PackSize {
    int width = 0;
    int height = 0;
};

// Tries every power-of-two width up to kMaxAtlasSide and keeps the one whose
// longer side is shortest (the least area on a tie). Throws std::runtime_error when
// the images do not fit kMaxAtlasSide × kMaxAtlasSide.
SpritePacking PackSprites(const std::vector<PackSize>& sizes);

}  // namespace platform
