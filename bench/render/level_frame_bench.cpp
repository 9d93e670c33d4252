// The cost of drawing the real game: a level frame (the game scene with N
// monsters fighting the hero, their health bars, the floating numbers and
// the HUD) against an empty frame (clear and swap) in a window of the same
// size, in the same run. Needs a display: under Xvfb,
//   xvfb-run -a -s "-screen 0 1080x1920x24" build/release/bench/zuva_render_bench
// Each iteration steps one game frame untimed, then times the draw and the
// swap alone (glFinish before the clock stops), so the figure is what the
// renderer and the driver cost; the game's own step is BM_FightFrame's.

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>

#include "../fight_setup.h"
#include "commands/window/windowed_game.h"
#include "common/alloc_counter.h"
#include "platform/app/sdl_window.h"
#include "platform/app/surface_service.h"
#include "platform/log/log.h"
#include "platform/render/renderer.h"
#include "scene/assets/asset_folder.h"

namespace {

const GameAssets& Assets() {
    static const GameAssets assets = LoadGameAssets(ResolveAssetFolder(std::nullopt));
    return assets;
}

std::unique_ptr<WindowedGame> OpenGame(int width, int height) {
    platform::Log::SetConsoleLevel(platform::LogLevel::Off);
    WindowedGameSettings settings;
    settings.window = platform::WindowSettings{.width = width, .height = height};
    settings.game.tempPrefix = "zuva-bench-render";
    settings.game.seed = 3;
    int status = 0;
    std::unique_ptr<WindowedGame> game = WindowedGame::Open(Assets(), settings, std::cerr, status);
    if (!game) return nullptr;
    // Swaps must not wait for a display refresh: the driver's cost is the figure.
    SDL_GL_SetSwapInterval(0);
    auto& surface = game->engine().Service<platform::SurfaceService>();
    int w = 0, h = 0;
    game->window().DrawableSize(w, h);
    surface.SetSize(w, h);
    surface.SetDrawing(false);
    game->driver().StepFrames(1);
    return game;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// CPU time of every thread of the process (the driver rasterises on its
// own threads): less at the mercy of a busy machine than the wall clock.
double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

void SetCpuCounter(benchmark::State& state, double cpuSeconds) {
    state.counters["all_threads_cpu_ms"] =
        1000.0 * cpuSeconds /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// Clear and swap: what any frame costs in this window.
void BM_EmptyFrame(benchmark::State& state) {
    const std::unique_ptr<WindowedGame> game =
        OpenGame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!game) {
        state.SkipWithError("no window (run under xvfb-run)");
        return;
    }
    int w = 0, h = 0;
    game->window().DrawableSize(w, h);
    double cpu = 0.0;
    for (auto _ : state) {
        const double cpuStart = ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        glViewport(0, 0, w, h);
        glClearColor(0.5f, 0.6f, 0.7f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        game->window().Swap();
        glFinish();
        state.SetIterationTime(SecondsSince(start));
        cpu += ProcessCpuSeconds() - cpuStart;
    }
    SetCpuCounter(state, cpu);
}

void BM_LevelFrame(benchmark::State& state) {
    const std::unique_ptr<WindowedGame> game =
        OpenGame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!game) {
        state.SkipWithError("no window (run under xvfb-run)");
        return;
    }
    bench::SetUpFight(game->engine().scene(), static_cast<int>(state.range(2)));
    bench::SettleFight(game->driver());
    int w = 0, h = 0;
    game->window().DrawableSize(w, h);
    platform::Renderer& renderer = game->renderer();
    renderer.Draw(game->engine().scene(), w, h);  // buffers grown before the steady frames
    std::uint64_t allocations = 0;
    double cpu = 0.0;
    for (auto _ : state) {
        game->driver().StepFrames(1);
        const double cpuStart = ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        const std::uint64_t before = alloc_counter::AllocationCount();
        renderer.Draw(game->engine().scene(), w, h);
        allocations += alloc_counter::AllocationCount() - before;
        game->window().Swap();
        glFinish();
        state.SetIterationTime(SecondsSince(start));
        cpu += ProcessCpuSeconds() - cpuStart;
    }
    SetCpuCounter(state, cpu);
    const platform::RenderStats& stats = renderer.lastFrame();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
    state.counters["triangles"] = stats.triangles;
    // Ours and the driver's while it takes the draw calls (the swap is left
    // out: the driver's own bookkeeping there is not ours to mend).
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_EmptyFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelFrame)
    ->Args({540, 960, 100})
    ->Args({1080, 1920, 100})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
