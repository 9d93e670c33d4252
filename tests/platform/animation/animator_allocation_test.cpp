// A steady frame of animators allocates nothing: many monsters play at once,
// every frame. Counts global operator new while frames step.

#include <gtest/gtest.h>

#include <string>

#include "animator_fixture.h"
#include "common/alloc_counter.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace {

using platform::Animator;

// Two states that hand over to each other by exit time and by a trigger,
// each with events and curves, so transitions, events, blends and written
// poses happen in the measured frames.
const char* const kMachine = R"({
  "parameters": [{"name": "Hit", "type": "trigger"}, {"name": "Haste", "type": "float", "default": 1}],
  "states": [{"name": "Run", "clip": "run", "length": 0.25, "loop": true, "speedParameter": "Haste",
              "events": [{"name": "Step", "normalizedTime": 0}, {"name": "Step", "normalizedTime": 0.5}],
              "curves": [{"property": "localPosition.x", "keys": [{"time": 0, "value": 0}, {"time": 0.25, "value": 5}]}]},
             {"name": "Attack", "clip": "attack", "length": 0.2, "events": [{"name": "Strike", "normalizedTime": 0.4}],
              "curves": [{"property": "localPosition.x", "keys": [{"time": 0, "value": 5}]},
                         {"property": "localScale.y", "keys": [{"time": 0, "value": 1}, {"time": 0.2, "value": 2}]}]}],
  "defaultState": "Run",
  "anyStateTransitions": [{"to": "Attack", "conditions": [{"parameter": "Hit", "mode": "trigger"}]}],
  "transitions": [{"from": "Run", "to": "Attack", "exitTime": 2, "blendDuration": 0.1},
                  {"from": "Attack", "to": "Run", "exitTime": 1}]
})";

// Sets its animator's parameters every frame through looked-up indices.
class Driver final : public platform::Component {
public:
    explicit Driver(platform::Ref<Animator> animator) : _animator(animator) {}

protected:
    void OnCreated() override {
        _hit = _animator->ParameterIndex("Hit");
        _haste = _animator->ParameterIndex("Haste");
    }
    void OnFrame() override {
        ++_frame;
        _animator->SetFloat(_haste, 1.0f + 0.1f * static_cast<float>(_frame % 5));
        if (_frame % 17 == 0) _animator->SetTrigger(_hit);
    }

private:
    platform::Ref<Animator> _animator;
    int _hit = Animator::kNoParameter;
    int _haste = Animator::kNoParameter;
    int _frame = 0;
};

TEST(AnimatorAllocationTest, SteadyFramesDoNotAllocate) {
    const auto controller = test_animation::Controller(kMachine);
    int raised = 0;
    platform::Engine engine([&](platform::Scene& scene) {
        for (int i = 0; i < 20; ++i) {
            platform::GameObject& unit = scene.CreateObject("unit");
            Animator& animator = unit.AddComponent<Animator>(controller);
            animator.animationEvent.Add([&raised](const std::string&) { ++raised; });
            unit.AddComponent<Driver>(platform::Ref<Animator>(animator));
        }
    });
    platform::HeadlessDriver driver(engine);
    driver.StepFrames(10);  // first frames settle

    const int raisedBefore = raised;
    const std::uint64_t before = alloc_counter::AllocationCount();
    driver.StepFrames(240);

    EXPECT_EQ(alloc_counter::AllocationCount() - before, 0u);
    EXPECT_GT(raised, raisedBefore) << "the measured frames should raise events";
}

}  // namespace
