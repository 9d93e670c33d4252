#pragma once
// RenderRegistry: the scene's list of what the renderer draws: every live
// MeshRenderer, SpriteRenderer and TrailRenderer, in creation order. They
// join when created (as layouts join the UiSystem), so the renderer visits
// them without searching the object tree. It has no frame step: a headless
// run pays one push per renderer made, and destroyed ones are swept out
// whenever a list has doubled since its last sweep, so a long run's lists
// stay the size of what is alive.
//
// Pointers handed out are for use within one call.

#include <cstddef>
#include <span>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/render_state/mesh_renderer.h"
#include "platform/render_state/sprite_renderer.h"
#include "platform/render_state/trail_renderer.h"

namespace platform {

class RenderRegistry final : public SceneService {
public:
    explicit RenderRegistry(Scene& /*scene*/) {}

    std::span<const ServiceStep> Steps() const override { return {}; }
    void Step(FramePhase /*phase*/, const FrameClock& /*clock*/) override {}

    void Add(MeshRenderer& renderer) { _meshes.Add(renderer); }
    void Add(SpriteRenderer& renderer) { _sprites.Add(renderer); }
    void Add(TrailRenderer& renderer) { _trails.Add(renderer); }

    // The live ones (active or not), in creation order. Clear `out` first;
    // no allocation once `out` has room.
    void MeshRenderers(std::vector<MeshRenderer*>& out) { _meshes.Live(out); }
    void SpriteRenderers(std::vector<SpriteRenderer*>& out) { _sprites.Live(out); }
    void TrailRenderers(std::vector<TrailRenderer*>& out) { _trails.Live(out); }

    // Entries held, dead ones not yet swept included (for tests).
    std::size_t HeldMeshRenderers() const { return _meshes.items.size(); }

private:
    template <class T>
    struct List {
        std::vector<Ref<T>> items;
        std::size_t sweepAt = 16;

        void Add(T& item) {
            if (items.size() >= sweepAt) {
                std::erase_if(items, [](const Ref<T>& ref) { return !ref; });
                sweepAt = items.size() * 2 < 16 ? 16 : items.size() * 2;
            }
            items.emplace_back(item);
        }
        void Live(std::vector<T*>& out) {
            out.clear();
            for (const Ref<T>& ref : items) {
                if (T* item = ref.Get()) out.push_back(item);
            }
        }
    };

    List<MeshRenderer> _meshes;
    List<SpriteRenderer> _sprites;
    List<TrailRenderer> _trails;
};

}  // namespace platform
