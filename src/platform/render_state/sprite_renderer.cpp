/*
 * Adds the sprite to its scene's draw list on creation.
 */
#include "platform/render_state/sprite_renderer.h"

#include "platform/render_state/render_registry.h"

namespace platform {

void SpriteRenderer::OnCreated() { scene().Service<RenderRegistry>().Add(*this); }

}  // namespace platform
