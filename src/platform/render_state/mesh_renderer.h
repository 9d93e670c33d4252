#pragma once
// MeshRenderer: draws a mesh (a model by name; the renderer resolves it) on
// its object with this renderer's own material. The material is held by
// value, so each renderer has its own copy: a glow written on one monster's
// renderer never lights another made from the same template.

#include <string>
#include <string_view>
#include <utility>

#include "platform/core/component.h"
#include "platform/render_state/material.h"

namespace platform {

class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::string meshName, Material material)
        : mesh(std::move(meshName)), _material(std::move(material)) {}

    std::string mesh;

    Material& material() { return _material; }
    const Material& material() const { return _material; }
    // Copies the template material into this renderer.
    void SetMaterial(const Material& material) { _material = material; }

    // The material's colour properties, as the game writes them.
    void SetColor(std::string_view property, Color4 value) { _material.SetColor(property, value); }
    Color4 GetColor(std::string_view property) const { return _material.GetColor(property); }
    bool HasColor(std::string_view property) const { return _material.HasColor(property); }

    // Game time when the renderer last became active: models without an
    // Animator play their `auto` clip from there.
    double shownAt() const { return _shownAt; }

protected:
    // Joins the scene's RenderRegistry.
    void OnCreated() override;
    void OnActivated() override;

private:
    double _shownAt = 0.0;
    Material _material;
};

}  // namespace platform
