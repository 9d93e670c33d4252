// Start-up cost of the look: the shipped sprites rasterised and packed into
// one atlas, at the scale of a 1080-wide window (1) and of a 540-wide one
// (0.5), and the sprite files read alone (what headless runs pay).
#include <benchmark/benchmark.h>

#include <optional>

#include "platform/sprites/sprite_library.h"
#include "scene/assets/asset_folder.h"

namespace {

std::filesystem::path SpriteFolder() { return ResolveAssetFolder(std::nullopt) / "sprites"; }

void BM_SpriteAtlasBuild(benchmark::State& state) {
    const auto library = platform::SpriteLibrary::LoadFolder(SpriteFolder());
    const float scale = static_cast<float>(state.range(0)) / 100.0f;
    int width = 0;
    int height = 0;
    for (auto _ : state) {
        const platform::SpriteAtlas atlas = library.BuildAtlas(scale);
        width = atlas.width;
        height = atlas.height;
        benchmark::DoNotOptimize(atlas.rgba.data());
    }
    state.counters["width"] = width;
    state.counters["height"] = height;
}
// The argument is the scale in percent.
BENCHMARK(BM_SpriteAtlasBuild)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_SpriteFolderLoad(benchmark::State& state) {
    for (auto _ : state) {
        const auto library = platform::SpriteLibrary::LoadFolder(SpriteFolder());
        benchmark::DoNotOptimize(library.All().size());
    }
}
BENCHMARK(BM_SpriteFolderLoad)->Unit(benchmark::kMillisecond);

}  // namespace
