/*
 * Lists the renderer with its scene on creation and restamps its clip start time at activation.
 */
#include "platform/render_state/mesh_renderer.h"

#include "platform/render_state/render_registry.h"
#include "platform/time/time.h"

namespace platform {

void MeshRenderer::OnCreated() { scene().Service<RenderRegistry>().Add(*this); }

void MeshRenderer::OnActivated() { _shownAt = Time::time(); }

}  // namespace platform
