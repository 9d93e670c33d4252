/*
 * Writes, reads and existence tests share one linear name search, so a name occurs at most once in
 * the list and keeps the position of its first write.
 */
#include "platform/render_state/material.h"

#include "platform/log/log.h"

namespace platform {

std::size_t Material::IndexOf(std::string_view property) const {
    for (std::size_t i = 0; i < _colors.size(); ++i) {
        if (_colors[i].name == property) return i;
    }
    // The largest size_t value stands for "not found"; callers compare against it before they
    // index the vector.
    return kMissing;
}

void Material::SetColor(std::string_view property, Color4 value) {
    const std::size_t index = IndexOf(property);
    if (index != kMissing) {
        _colors[index].value = value;
        return;
    }
    _colors.push_back(MaterialColor{std::string(property), value});
}

Color4 Material::GetColor(std::string_view property) const {
    const std::size_t index = IndexOf(property);
    if (index != kMissing) return _colors[index].value;
    Log::Warning("Material \"{}\" has no colour property \"{}\"", name, property);
    return kColorClear;
}

bool Material::HasColor(std::string_view property) const { return IndexOf(property) != kMissing; }

}  // namespace platform
