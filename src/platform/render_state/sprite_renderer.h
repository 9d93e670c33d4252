#pragma once
// SpriteRenderer: draws a sprite (by name; the renderer resolves it) as a
// flat quad in its object's local x-y plane, centred on the object, `size`
// world units across at scale 1; the object's scale multiplies it (a circle
// of size 2 under a uniform scale r has radius r). Higher sortOrder draws
// later, over lower ones.

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render_state/color4.h"

namespace platform {

class SpriteRenderer final : public Component {
public:
    std::string sprite;
    Color4 color{kColorWhite};
    Vec2 size{1.0f, 1.0f};
    bool flipX = false;
    bool flipY = false;
    int sortOrder = 0;

protected:
    // Joins the scene's RenderRegistry.
    void OnCreated() override;
};

}  // namespace platform
