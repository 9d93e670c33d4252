#pragma once
// A headless engine with an empty scene and its tween system, stepped at
// 60 real frames per second: a 1 s tween made before stepping ends on
// frame 60.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/core/engine.h"
#include "platform/time/headless_driver.h"
#include "platform/time/time.h"
#include "platform/tween/tween_system.h"

namespace tween_test {

class TweenFixture : public ::testing::Test {
protected:
    TweenFixture()
        : engine([](platform::Scene&) {}),
          driver(engine),
          tweens(&engine.scene().Service<platform::TweenSystem>()) {}

    platform::GameObject& Make(std::string name = "target",
                               platform::Vec3 position = platform::Vec3{0.0f}) {
        platform::GameObject& object = engine.scene().CreateObject(std::move(name));
        object.transform().SetPosition(position);
        return object;
    }
    platform::Vec3 PositionOf(const platform::GameObject& object) const {
        return object.transform().Position();
    }
    void Step(std::int64_t frames = 1) { driver.StepFrames(frames); }

    platform::Engine engine;
    platform::HeadlessDriver driver;
    platform::TweenSystem* tweens;
};

}  // namespace tween_test
