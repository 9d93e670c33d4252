// Counts heap allocations through this test binary's global operator new, to
// check that a steady physics step allocates nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/alloc_counter.h"
#include "physics_scene.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/crowd.h"
#include "platform/time/time.h"

namespace physics_test {
namespace {

// Counts entries in a plain int, so hearing one takes no heap memory of its own; a listener that
// appended to a log could add to the count being measured.
class CountingListener final : public Component {
public:
    int heard = 0;

protected:
    void OnTriggerEntered(Collider&) override { ++heard; }
};

TEST_F(PhysicsScene, ASteadyStepAllocatesNothing) {
    // Objects that circle so pairs keep entering and leaving, a mover and
    // queries: the same work every cycle once the lists have grown.
    constexpr int kCount = 200;
    // An object's place depends on (f + i) % 40, so frame f + 40 repeats frame f, and the list
    // sizes met in one cycle come back in the next.
    constexpr int kCycle = 40;
    std::vector<GameObject*> objects;
    for (int i = 0; i < kCount; ++i) {
        GameObject& object = Place("o", Vec3{0.0f});
        object.AddComponent<CountingListener>();
        Collider* collider = nullptr;
        if (i % 3 == 0) {
            collider = &object.AddComponent<SphereCollider>(0.6f);
        } else if (i % 3 == 1) {
            collider = &object.AddComponent<BoxCollider>(Vec3{0.8f});
        } else {
            collider = &object.AddComponent<CapsuleCollider>(0.3f, 1.5f);
        }
        // Every fourth object is a trigger while shapes change by threes, so the 50 triggers
        // include spheres, boxes and capsules.
        collider->SetIsTrigger(i % 4 == 0);
        objects.push_back(&object);
    }
    GameObject& walker = Place("walker", Vec3{0.0f});
    auto& mover = walker.AddComponent<CharacterMover>();
    std::vector<RaycastHit> hits;
    // Room for 200 results is taken before counting starts, so results up to that size need no
    // growth during the measured frames.
    hits.reserve(kCount);
    std::vector<Collider*> nearby;
    nearby.reserve(kCount);

    const auto frame = [&](int f) {
        for (int i = 0; i < kCount; ++i) {
            const float angle = 6.2831853f * static_cast<float>((f + i) % kCycle) / kCycle;
            const float ring = 2.0f + static_cast<float>(i % 10);
            objects[static_cast<std::size_t>(i)]->transform().SetPosition(
                Vec3{ring * std::cos(angle), 0.0f,
                     ring * std::sin(angle + 0.1f * static_cast<float>(i))});
        }
        // Back to the origin each frame; otherwise the moves would add up and the work would
        // differ from cycle to cycle.
        mover.transform().SetPosition(Vec3{0.0f});
        mover.Move(Vec3{3.0f, 0.0f, 1.0f});
        scene().Service<Crowd>().Step(FramePhase::Routines, Time::Clock());
        world().Step(FramePhase::Physics, Time::Clock());
        (void)world().Raycast(Vec3{-20.0f, 0.0f, 0.0f}, kRight, 40.0f, kAllLayers);
        world().RaycastAll(Vec3{-20.0f, 0.0f, 0.5f}, kRight, 40.0f, kAllLayers, hits);
        world().OverlapBounds(Aabb{Vec3{-3.0f}, Vec3{3.0f}}, kAllLayers, nearby);
    };
    // Two cycles, frames 0 to 79, let the lists grow to their working size; the next 80 frames are
    // the ones counted.
    for (int f = 0; f < 2 * kCycle; ++f) frame(f);

    const std::uint64_t before = alloc_counter::AllocationCount();
    for (int f = 2 * kCycle; f < 4 * kCycle; ++f) frame(f);
    const std::uint64_t during = alloc_counter::AllocationCount() - before;

    int heard = 0;
    for (GameObject* object : objects) heard += object->GetComponent<CountingListener>()->heard;
    // Guards the check below: if no pair ever entered, zero allocations would prove little. The
    // sum includes the warm-up frames.
    EXPECT_GT(heard, 0) << "the cycle should keep entering pairs";
    EXPECT_EQ(during, 0u);
}

}  // namespace
}  // namespace physics_test
