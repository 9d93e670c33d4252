#pragma once
// A component that runs a callback in its frame step (phase 5): moves asked
// for there are made by the crowd step of the same frame, as the game's are.

#include <functional>
#include <utility>

#include "platform/core/component.h"

namespace physics_test {

class FrameHook final : public platform::Component {
public:
    explicit FrameHook(std::function<void()> hook) : _hook(std::move(hook)) {}

protected:
    void OnFrame() override {
        if (_hook) _hook();
    }

private:
    std::function<void()> _hook;
};

}  // namespace physics_test
