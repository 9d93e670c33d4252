// A steady frame of many tweens must not touch the heap: slots are pooled
// and small callbacks live inside std::function. Counted by replacing the
// global operator new for this test binary.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/alloc_counter.h"
#include "tween_fixture.h"

using namespace platform;
using tween_test::TweenFixture;

namespace {

// Keeps one tween going on its object: each end starts the next, so tweens
// are made and freed every frame.
struct Renewer {
    TweenSystem* system = nullptr;
    GameObject* object = nullptr;
    int kind = 0;
    float delay = 0.0f;
    float value = 0.0f;
    bool out = true;

    void Start() {
        constexpr float duration = 0.5f;
        Renewer* self = this;
        out = !out;
        switch (kind % 4) {
            case 0:
                system->Move(*object, Vec3{out ? 1.0f : 0.0f}, duration)
                    .SetDelay(delay)
                    .OnComplete([self] { self->Start(); });
                break;
            case 1:
                system->PunchScale(*object, Vec3{0.2f}, duration)
                    .SetDelay(delay)
                    .OnComplete([self] { self->Start(); });
                break;
            case 2:
                system->Float(*object, 0.0f, 1.0f, duration, [self](float v) { self->value = v; })
                    .SetEase(Ease::OutBack)
                    .SetDelay(delay)
                    .OnComplete([self] { self->Start(); });
                break;
            default: {
                Sequence s = system->CreateSequence();
                s.Append(system->Jump(*object, Vec3{out ? 2.0f : 0.0f}, 1.0f, 2, duration))
                    .AppendCallback([self] { self->value = 0.0f; })
                    .SetDelay(delay)
                    .OnComplete([self] { self->Start(); });
                break;
            }
        }
        delay = 0.0f;  // only the first tween is staggered
    }
};

class SteadyFrame : public TweenFixture {};

TEST_F(SteadyFrame, AThousandTweensStepAndRenewWithoutAllocating) {
    constexpr int kCount = 1000;
    std::vector<Renewer> renewers(kCount);
    for (int i = 0; i < kCount; ++i) {
        Renewer& r = renewers[static_cast<std::size_t>(i)];
        r.system = tweens;
        r.object = &Make();
        r.kind = i;
        // Stagger the starts so about as many tweens renew in every frame; a
        // renewed tween's slot is reused from the next frame on.
        r.delay = static_cast<float>(i % 30) / 60.0f;
        r.Start();
    }
    Step(120);  // warm-up: the pool reaches its size
    const std::uint64_t before = alloc_counter::AllocationCount();
    Step(120);
    const std::uint64_t allocations = alloc_counter::AllocationCount() - before;
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(tweens->PlayingCount(), static_cast<std::size_t>(kCount));
}

}  // namespace
