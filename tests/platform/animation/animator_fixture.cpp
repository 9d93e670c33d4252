/*
 * Builds a small headless engine around one animator and runs it frame by frame for the tests.
 * Start replaces any earlier engine, adds the recording listener before the caller's setup, and
 * must come before Step, which needs the driver made there.
 */
#include "animator_fixture.h"

#include "platform/core/game_object.h"
#include "platform/io/json_value.h"
#include "platform/time/time.h"

namespace test_animation {

std::shared_ptr<const platform::AnimatorControllerData> Controller(const std::string& json) {
    return platform::ReadAnimatorController(platform::JsonValue::parse(json), "unit.json");
}

AnimatorFixture::~AnimatorFixture() {
    // The driver was built on the engine, so it goes first. The time scale is global and would
    // otherwise carry over into the next test.
    _driver.reset();
    _engine.reset();
    platform::Time::SetTimeScale(1.0f);
}

void AnimatorFixture::Start(const std::string& json,
                            const std::function<void(platform::Animator&)>& setup) {
    _driver.reset();
    _engine.reset();
    events.clear();
    auto controller = Controller(json);
    _engine = std::make_unique<platform::Engine>([this, controller, setup](platform::Scene& scene) {
        platform::GameObject& object = scene.CreateObject("unit");
        platform::Animator& made = object.AddComponent<platform::Animator>(controller);
        // Registered ahead of setup's listeners, so an event is recorded before one of them can
        // destroy the object.
        made.animationEvent.Add([this](const std::string& name) {
            events.push_back(name + "@" + std::to_string(platform::Time::frameCount()));
        });
        if (setup) setup(made);
        animator = platform::Ref<platform::Animator>(made);
    });
    _driver = std::make_unique<platform::HeadlessDriver>(*_engine);
}

void AnimatorFixture::Step(int frames) { _driver->StepFrames(frames); }

}  // namespace test_animation
