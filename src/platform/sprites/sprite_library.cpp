/*
 * Keeps sprite definitions by name and turns them into one atlas image with a UV entry for each
 * sprite. LoadFolder fills the map; the const methods only read it. BuildAtlas lists the
 * definitions in map order, packs their scaled sizes, draws them on several threads and copies the
 * results into place. Definitions, sizes, packed rects and images are matched by index alone, so
 * all four must keep that one order.
 */
#include "platform/sprites/sprite_library.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/sprites/sprite_loader.h"
#include "platform/sprites/sprite_packer.h"
#include "platform/sprites/sprite_raster.h"

namespace platform {

struct SpriteLibrary::Data {
    // Name order, which is also the atlas's build order.
    std::map<std::string, SpriteDefinition, std::less<>> sprites;
};

// Null for an unknown name. The pointer leads into the atlas's own map, so it must not outlive the
// atlas.
const SpriteAtlasEntry* SpriteAtlas::Find(std::string_view name) const {
    const auto it = entries.find(name);
    return it == entries.end() ? nullptr : &it->second;
}

SpriteLibrary::SpriteLibrary() : _data(std::make_unique<Data>()) {}
SpriteLibrary::~SpriteLibrary() = default;
// A move hands over the pointer to Data, so SpriteInfo pointers taken earlier stay good under the
// new owner. The moved-from library holds a null _data and may only be assigned to or destroyed.
SpriteLibrary::SpriteLibrary(SpriteLibrary&&) noexcept = default;
SpriteLibrary& SpriteLibrary::operator=(SpriteLibrary&&) noexcept = default;

SpriteLibrary SpriteLibrary::LoadFolder(const std::filesystem::path& folder) {
    SpriteLibrary library;
    for (SpriteDefinition& sprite : LoadSpriteFolder(folder)) {
        // Copied, as the definition keeps its own name too. emplace would silently drop a repeated
        // name, but LoadSpriteFolder has already thrown for one.
        std::string name = sprite.info.name;
        library._data->sprites.emplace(std::move(name), std::move(sprite));
    }
    return library;
}

const SpriteInfo* SpriteLibrary::Find(std::string_view name) const {
    const auto it = _data->sprites.find(name);
    return it == _data->sprites.end() ? nullptr : &it->second.info;
}

std::vector<const SpriteInfo*> SpriteLibrary::All() const {
    std::vector<const SpriteInfo*> all;
    all.reserve(_data->sprites.size());
    for (const auto& [name, sprite] : _data->sprites) all.push_back(&sprite.info);
    return all;
}

namespace {

// A few threads pay off; more would only crowd a shared machine.
constexpr unsigned kMaxRasterThreads = 4;

// Copies image into the atlas at (x, y) and repeats its outermost pixels
// into the padding around it.
void Blit(const SpriteImage& image, int x, int y, SpriteAtlas& atlas) {
    for (int row = -kSpritePadding; row < image.height + kSpritePadding; ++row) {
        // With 2 pixels of padding, a 10-row image fills rows -2 to 11: -2 and -1 repeat row 0, 10
        // and 11 repeat row 9. The image needs at least one pixel each way for the clamp to be
        // valid.
        const int sourceRow = std::clamp(row, 0, image.height - 1);
        for (int column = -kSpritePadding; column < image.width + kSpritePadding; ++column) {
            const int sourceColumn = std::clamp(column, 0, image.width - 1);
            const std::uint8_t* source =
                &image.rgba[(static_cast<std::size_t>(sourceRow) * image.width + sourceColumn) * 4];
            std::uint8_t* target =
                &atlas.rgba[(static_cast<std::size_t>(y + row) * atlas.width + (x + column)) * 4];
            std::memcpy(target, source, 4);
        }
    }
}

// Sprites are independent, so they are drawn on a few threads: the atlas
// is built while the window opens and the player waits for it.
std::vector<SpriteImage> RasteriseAll(const std::vector<const SpriteDefinition*>& sprites,
                                      float scale) {
    std::vector<SpriteImage> images(sprites.size());
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    const auto work = [&] {
        try {
            // Each index goes to one thread, and images already has its full size, so the writes
            // need no lock.
            for (std::size_t i = next++; i < sprites.size(); i = next++)
                images[i] = RasteriseSprite(*sprites[i], scale);
        } catch (...) {
            const std::lock_guard lock(failureMutex);
            failure = std::current_exception();
            // Stops the other threads once they finish the sprite they are on. If several fail,
            // the last exception stored is the one rethrown.
            next = sprites.size();
        }
    };
    // hardware_concurrency may return 0, which becomes 1. The calling thread draws too, so 4
    // threads and 3 sprites start only 2 helpers.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxRasterThreads);
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads && t < sprites.size(); ++t) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();
    if (failure) std::rethrow_exception(failure);
    return images;
}

}  // namespace

SpriteAtlas SpriteLibrary::BuildAtlas(float scale) const {
    // NaN compares false with 0, so only the isfinite test catches it.
    if (!std::isfinite(scale) || scale <= 0.0f)
        throw std::invalid_argument("sprite atlas scale must be a finite number above 0, got " +
                                    std::to_string(scale));
    std::vector<const SpriteDefinition*> order;
    order.reserve(_data->sprites.size());
    for (const auto& [name, sprite] : _data->sprites) order.push_back(&sprite);
    // Packed before drawing: sprites that cannot fit are refused before any
    // pixel is paid for.
    std::vector<PackSize> sizes;
    sizes.reserve(order.size());
    for (const SpriteDefinition* sprite : order)
        sizes.push_back({ScaledSpriteSide(sprite->info.size.x, scale),
                         ScaledSpriteSide(sprite->info.size.y, scale)});
    const SpritePacking packing = PackSprites(sizes);
    const std::vector<SpriteImage> images = RasteriseAll(order, scale);
    SpriteAtlas atlas;
    atlas.width = packing.width;
    atlas.height = packing.height;
    atlas.rgba.assign(static_cast<std::size_t>(atlas.width) * atlas.height * 4, 0);
    const Vec2 atlasSize{static_cast<float>(atlas.width), static_cast<float>(atlas.height)};
    for (std::size_t i = 0; i < order.size(); ++i) {
        const PackedRect& at = packing.rects[i];
        Blit(images[i], at.x, at.y, atlas);
        SpriteAtlasEntry entry;
        // A 60-pixel-wide image at x = 2 in a 128-pixel-wide atlas spans u from 2/128 to 62/128.
        entry.uvMin = Vec2{static_cast<float>(at.x), static_cast<float>(at.y)} / atlasSize;
        entry.uvMax = Vec2{static_cast<float>(at.x + images[i].width),
                           static_cast<float>(at.y + images[i].height)} /
                      atlasSize;
        // Size and border stay in authored pixels at any scale; only the UVs follow the drawn
        // image.
        entry.size = order[i]->info.size;
        entry.border = order[i]->info.border;
        atlas.entries.emplace(order[i]->info.name, entry);
    }
    return atlas;
}

}  // namespace platform
