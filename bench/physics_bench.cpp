// Trigger detection cost by collider count: it should grow linearly (a
// spatial grid), so 1,600 colliders cost at most 20 times 100.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "callgrind_marks.h"
#include "common/alloc_counter.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/time/headless_driver.h"

using namespace platform;

namespace {

// Colliders spread at a constant density, each wandering in a small circle,
// so pairs keep entering and leaving as units do around the hero.
class Wanderer final : public Component {
public:
    explicit Wanderer(float phase) : _phase(phase) {}

protected:
    void OnFrame() override {
        _phase += 0.05f;
        transform().SetPosition(_home + Vec3{std::cos(_phase), 0.0f, std::sin(_phase)} * 0.8f);
    }
    void OnFirstFrame() override { _home = transform().Position(); }

private:
    float _phase;
    Vec3 _home{0.0f};
};

void BM_TriggerDetection(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine([count](Scene& scene) {
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        for (int i = 0; i < count; ++i) {
            GameObject& object = scene.CreateObject("body");
            const int column = i % side;
            const int row = i / side;
            object.transform().SetLocalPosition(
                {static_cast<float>(column) * 1.5f, 0.0f, static_cast<float>(row) * 1.5f});
            auto& collider = object.AddComponent<SphereCollider>(0.6f);
            collider.SetIsTrigger(i % 2 == 0);
            object.AddComponent<Wanderer>(static_cast<float>(i));
        }
    });
    HeadlessDriver driver(engine);
    // One full wander circle, so every pair list has reached its peak size.
    driver.StepFrames(150);
    const std::uint64_t allocationsBefore = alloc_counter::AllocationCount();
    std::uint64_t frames = 0;
    ZUVA_CALLGRIND_START();
    for (auto _ : state) {
        driver.StepFrames(1);
        ++frames;
    }
    ZUVA_CALLGRIND_STOP();
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(alloc_counter::AllocationCount() - allocationsBefore) /
        static_cast<double>(frames));
}
BENCHMARK(BM_TriggerDetection)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMicrosecond);

}  // namespace
