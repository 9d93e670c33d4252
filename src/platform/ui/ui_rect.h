#pragma once
// UiRect: an axis-aligned rectangle in UI space. UI space has its origin at
// the top-left and y growing downward, like screen pixels, so a rect is its
// top-left corner plus a size.

#include "platform/core/math.h"

namespace platform {

struct UiRect {
    Vec2 position{0.0f};  // top-left corner
    Vec2 size{0.0f};

    Vec2 Max() const { return position + size; }
    Vec2 Center() const { return position + size * 0.5f; }

    // The left and top edges are inside, the right and bottom ones outside,
    // so two rects that share an edge never both hold a point.
    bool Contains(Vec2 point) const {
        return point.x >= position.x && point.y >= position.y && point.x < position.x + size.x &&
               point.y < position.y + size.y;
    }

    friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace platform
