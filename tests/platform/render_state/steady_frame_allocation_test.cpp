// Counts heap allocations through this test binary's global operator new, to
// check that steady frames of trails and glows allocate nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "common/alloc_counter.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render_state/mesh_renderer.h"
#include "platform/render_state/trail_renderer.h"
#include "platform/time/headless_driver.h"
#include "platform/time/time.h"

namespace {

using namespace platform;

// Circles so trails keep recording, and writes a glow colour every frame.
class Circler final : public Component {
public:
    float phase = 0.0f;

protected:
    void OnFrame() override {
        const float t = static_cast<float>(Time::time()) * 6.0f + phase;
        transform().SetPosition(Vec3{3.0f * std::cos(t), 0.0f, 3.0f * std::sin(t)});
        if (auto* renderer = gameObject().GetComponent<MeshRenderer>()) {
            renderer->SetColor("_EmissionColor", Color4{std::sin(t), 0.5f, 0.0f, 1.0f});
        }
    }
};

TEST(RenderStateAllocation, SteadyFramesOfTrailsAndGlowsAllocateNothing) {
    Engine engine([](Scene& scene) {
        for (int i = 0; i < 50; ++i) {
            GameObject& object = scene.CreateObject("Coin");
            object.AddComponent<Circler>().phase = static_cast<float>(i);
            object.AddComponent<MeshRenderer>().SetColor("_EmissionColor", kColorBlack);
            object.AddComponent<TrailRenderer>().SetTime(i % 2 == 0 ? 0.15f : 3.0f);
        }
    });
    HeadlessDriver driver(engine);
    driver.StepFrames(240);  // past the longest trail, so rings are full

    const std::uint64_t before = alloc_counter::AllocationCount();
    ASSERT_GT(before, 0u) << "the counter should have seen the scene being built";
    driver.StepFrames(120);
    EXPECT_EQ(alloc_counter::AllocationCount() - before, 0u);
}

}  // namespace
