#include "platform/sprites/sprite_packer.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform {
namespace {

// Shelves at one width, or nullopt when an image is wider than it or the
// shelves grow past kMaxAtlasSide.
std::optional<SpritePacking> PackAtWidth(const std::vector<PackSize>& sizes,
                                         const std::vector<std::size_t>& order, int width) {
    SpritePacking packing;
    packing.width = width;
    packing.rects.resize(sizes.size());
    int shelfY = 0;
    int shelfHeight = 0;
    int x = 0;
    for (const std::size_t i : order) {
        const int cellWidth = sizes[i].width + 2 * kSpritePadding;
        const int cellHeight = sizes[i].height + 2 * kSpritePadding;
        if (cellWidth > width) return std::nullopt;
        if (x + cellWidth > width) {
            shelfY += shelfHeight;
            x = 0;
            shelfHeight = 0;
        }
        packing.rects[i] = {x + kSpritePadding, shelfY + kSpritePadding};
        x += cellWidth;
        shelfHeight = std::max(shelfHeight, cellHeight);
        if (shelfY + shelfHeight > kMaxAtlasSide) return std::nullopt;
    }
    packing.height = std::max(1, shelfY + shelfHeight);
    return packing;
}

}  // namespace

SpritePacking PackSprites(const std::vector<PackSize>& sizes) {
    // Tallest first keeps each shelf's wasted strip thin; ties keep the
    // given order, so a build is the same every time.
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&sizes](std::size_t a, std::size_t b) {
        return sizes[a].height > sizes[b].height;
    });
    std::optional<SpritePacking> best;
    for (int width = 64; width <= kMaxAtlasSide; width *= 2) {
        std::optional<SpritePacking> packing = PackAtWidth(sizes, order, width);
        if (!packing) continue;
        // The shortest longer side first (a square-ish texture), then the least area.
        const auto key = [](const SpritePacking& p) {
            return std::pair(std::max(p.width, p.height),
                             static_cast<long long>(p.width) * p.height);
        };
        if (!best || key(*packing) < key(*best)) best = std::move(packing);
    }
    if (!best) {
        long long pixels = 0;
        for (const PackSize& size : sizes)
            pixels += static_cast<long long>(size.width + 2 * kSpritePadding) *
                      (size.height + 2 * kSpritePadding);
        throw std::runtime_error("the sprites (" + std::to_string(pixels) +
                                 " pixels with their padding) do not fit one " +
                                 std::to_string(kMaxAtlasSide) + " x " +
                                 std::to_string(kMaxAtlasSide) + " atlas");
    }
    return *best;
}

}  // namespace platform
