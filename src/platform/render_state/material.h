#pragma once
// Material: how a mesh is shaded, as the renderer will read it: a shader-side
// name, a base colour and named colour properties ("_EmissionColor"). A
// Material is a value: every renderer holds its own copy, so writes through
// one renderer never show on another made from the same template.
//
// Property lookups are linear over a handful of names; updating a property
// that exists does not allocate.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render_state/color4.h"

namespace platform {

struct MaterialColor {
    std::string name;
    Color4 value{kColorClear};
};

class Material {
public:
    Material() = default;
    explicit Material(std::string materialName, Color4 base = kColorWhite)
        : name(std::move(materialName)), baseColor(base) {}

    std::string name;
    Color4 baseColor{kColorWhite};

    // Sets a property, adding it if the material lacks it.
    void SetColor(std::string_view property, Color4 value);
    // An unknown property reads as kColorClear, with a warning.
    Color4 GetColor(std::string_view property) const;
    bool HasColor(std::string_view property) const;

    // Every property in the order first set.
    const std::vector<MaterialColor>& colors() const { return _colors; }

private:
    static constexpr std::size_t kMissing = static_cast<std::size_t>(-1);
    std::size_t IndexOf(std::string_view property) const;

    std::vector<MaterialColor> _colors;
};

}  // namespace platform
