#pragma once
// AnimatorFixture: one object with one Animator in a headless engine, and
// every animation event it raised as "name@frame".

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/animation/animator_controller_loader.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/time/headless_driver.h"

namespace test_animation {

// Parses a controller written in a test; the source is "unit.json".
std::shared_ptr<const platform::AnimatorControllerData> Controller(const std::string& json);

class AnimatorFixture : public testing::Test {
protected:
    ~AnimatorFixture() override;

    // A fresh engine whose scene holds "unit" with an animator of json;
    // setup runs on it right after it is made, before any frame.
    void Start(const std::string& json, const std::function<void(platform::Animator&)>& setup = {});
    // Frames of 1/60 s real time.
    void Step(int frames);
    platform::Scene& scene() { return _engine->scene(); }

    platform::Ref<platform::Animator> animator;
    std::vector<std::string> events;

private:
    std::unique_ptr<platform::Engine> _engine;
    std::unique_ptr<platform::HeadlessDriver> _driver;
};

}  // namespace test_animation
