// One frame of the engine under load: 1,000 objects with a component each,
// 1,000 routines waiting and 1,000 tweens running; and the heap allocations
// a steady frame makes (counted through the replaced operator new).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "common/alloc_counter.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/time/headless_driver.h"
#include "platform/tween/tween_system.h"

using namespace platform;

namespace {

// A component that works every frame and keeps one routine waiting on a
// long timer that is restarted when it ends, as a unit's timers are.
class Worker final : public Component {
public:
    float accumulated = 0.0f;

protected:
    void OnFirstFrame() override { StartRoutine(Tick()); }
    void OnFrame() override { accumulated += 0.001f; }

private:
    Routine Tick() {
        for (;;) {
            co_await Wait::Seconds(5.0);
            accumulated = 0.0f;
        }
    }
};

class Loaded {
public:
    explicit Loaded(int count)
        : engine([count](Scene& scene) {
              TweenSystem& tweens = scene.Service<TweenSystem>();
              for (int i = 0; i < count; ++i) {
                  GameObject& object = scene.CreateObject("worker");
                  object.transform().SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
                  object.AddComponent<Worker>();
                  // Long tweens that never end during a measurement.
                  tweens.Move(object, {static_cast<float>(i), 0.0f, 1000.0f}, 1.0e6f)
                      .SetEase(Ease::Linear);
              }
          }),
          driver(engine) {
        driver.StepFrames(3);  // first frames, routines started, pools warm
    }
    Engine engine;
    HeadlessDriver driver;
};

void BM_FrameWith1000ObjectsRoutinesTweens(benchmark::State& state) {
    Loaded world(1000);
    std::uint64_t frames = 0;
    const std::uint64_t allocationsBefore = alloc_counter::AllocationCount();
    for (auto _ : state) {
        world.driver.StepFrames(1);
        ++frames;
    }
    const std::uint64_t allocations = alloc_counter::AllocationCount() - allocationsBefore;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["routines"] =
        static_cast<double>(world.engine.scene().routines().RunningCount());
    state.counters["tweens"] =
        static_cast<double>(world.engine.scene().Service<TweenSystem>().PlayingCount());
}
BENCHMARK(BM_FrameWith1000ObjectsRoutinesTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
