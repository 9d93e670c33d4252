// A steady fight in the real game scene: N monsters around the hero, all
// walking, striking and being hit, nobody dying and nothing spawning. The
// cost should grow linearly with N, and a steady frame should not allocate.
// The HudPanel variant fights with the HUD's upgrade panel open and the
// experience changing every frame, so the rows refresh on every frame (a
// kill on every frame: the panel's worst case).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "callgrind_marks.h"
#include "fight_setup.h"

#include "common/alloc_counter.h"
#include "game/game_manager.h"
#include "game/levels_controller.h"
#include "game/monster_spawner.h"
#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/time/headless_driver.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_find.h"
#include "scene/assets/asset_folder.h"
#include "scene/game_scene.h"
#include "ui/game_ui_controller.h"
#include "units/monster_controller.h"
#include "units/zuva_controller.h"

namespace {

class Fight {
public:
    explicit Fight(int monsters, bool panelOpen = false)
        : _panelOpen(panelOpen),
          _folder(std::filesystem::temp_directory_path() / "zuva-bench-fight") {
        platform::Log::SetConsoleLevel(platform::LogLevel::Off);
        std::filesystem::create_directories(_folder);
        _context.assets = LoadGameAssets(ResolveAssetFolder(std::nullopt));
        _context.dataFolder = _folder;
        _context.preferences = std::make_shared<platform::Preferences>(_folder);
        _engine = std::make_unique<platform::Engine>(
            [this](platform::Scene& scene) { BuildGameScene(scene, _context); });
        _driver = std::make_unique<platform::HeadlessDriver>(*_engine);
        _driver->StepFrames(1);
        bench::SetUpFight(_engine->scene(), monsters);
        if (panelOpen) OpenUpgradePanel();
        bench::SettleFight(*_driver);
    }
    ~Fight() {
        _driver.reset();
        _engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
    void Step() {
        // Up and down, so the prices' affordability flips and nothing drifts.
        if (_panelOpen) {
            GameManager::instance->AddCurrency(CurrencyType::Exp, (_steps++ % 2 == 0) ? 1.0 : -1.0);
        }
        _driver->StepFrames(1);
    }

private:
    // As a player does: the HUD's tabs are built at the level start, and a
    // tap on the first opens the block with its rows.
    void OpenUpgradePanel() {
        GameUIController::instance->SetupGameUI();
        _driver->StepFrames(1);
        platform::Scene& scene = _engine->scene();
        platform::UiButton* tab = platform::FindButton(scene, "ChapterTab_Combat");
        if (tab == nullptr) std::abort();
        const platform::Vec2 at = tab->element()->ScreenRect().Center();
        scene.input().Queue(platform::PointerEvent{platform::PointerPhase::Pressed, at});
        scene.input().Queue(platform::PointerEvent{platform::PointerPhase::Released, at});
        _driver->StepFrames(1);
        if (!GameUIController::instance->isUpgradesOpen()) std::abort();
    }

    bool _panelOpen = false;
    std::uint64_t _steps = 0;
    std::filesystem::path _folder;
    GameContext _context;
    std::unique_ptr<platform::Engine> _engine;
    std::unique_ptr<platform::HeadlessDriver> _driver;
};

void RunFight(benchmark::State& state, bool panelOpen) {
    Fight fight(static_cast<int>(state.range(0)), panelOpen);
    std::uint64_t frames = 0;
    if (std::getenv("ZUVA_TRACE_ALLOCATIONS"))
        alloc_counter::TraceAllocations(std::atoi(std::getenv("ZUVA_TRACE_ALLOCATIONS")));
    const std::uint64_t before = alloc_counter::AllocationCount();
    // Under `valgrind --tool=callgrind --instr-atstart=no` only the steady
    // frames are counted (a steadier measure than time on a busy machine).
    ZUVA_CALLGRIND_START();
    for (auto _ : state) {
        fight.Step();
        ++frames;
    }
    ZUVA_CALLGRIND_STOP();
    const std::uint64_t made = alloc_counter::AllocationCount() - before;
    alloc_counter::TraceAllocations(0);  // only the steady frames, not the tear-down
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(frames));
}
void BM_FightFrame(benchmark::State& state) { RunFight(state, false); }
void BM_FightFrameHudPanel(benchmark::State& state) { RunFight(state, true); }
BENCHMARK(BM_FightFrame)->Arg(30)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);
// A known number of frames, so that a callgrind count divides into a cost
// per frame (BM_FightFrame/200/iterations:120).
BENCHMARK(BM_FightFrame)->Arg(200)->Arg(800)->Iterations(120)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FightFrameHudPanel)->Arg(30)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
