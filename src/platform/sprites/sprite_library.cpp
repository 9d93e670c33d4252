#include "platform/sprites/sprite_library.h"

// Placeholder until the vector sprites land: an empty library.

namespace platform {

struct SpriteLibrary::Data {
    std::map<std::string, SpriteInfo, std::less<>> sprites;
};

const SpriteAtlasEntry* SpriteAtlas::Find(std::string_view name) const {
    const auto it = entries.find(name);
    return it == entries.end() ? nullptr : &it->second;
}

SpriteLibrary::SpriteLibrary() : _data(std::make_unique<Data>()) {}
SpriteLibrary::~SpriteLibrary() = default;
SpriteLibrary::SpriteLibrary(SpriteLibrary&&) noexcept = default;
SpriteLibrary& SpriteLibrary::operator=(SpriteLibrary&&) noexcept = default;

SpriteLibrary SpriteLibrary::LoadFolder(const std::filesystem::path&) { return SpriteLibrary(); }

const SpriteInfo* SpriteLibrary::Find(std::string_view name) const {
    const auto it = _data->sprites.find(name);
    return it == _data->sprites.end() ? nullptr : &it->second;
}

std::vector<const SpriteInfo*> SpriteLibrary::All() const {
    std::vector<const SpriteInfo*> all;
    for (const auto& [name, info] : _data->sprites) all.push_back(&info);
    return all;
}

SpriteAtlas SpriteLibrary::BuildAtlas(float) const { return SpriteAtlas{}; }

}  // namespace platform
