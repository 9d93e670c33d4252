#pragma once
// SceneService: an engine system stepped by the frame in the phases it
// names, in the order it declares there. A scene owns the services made for
// it (Scene::Service<S>()); an engine owns those that outlive its scenes
// (Engine::Service<S>(): a renderer keeps its resources when the menu gives
// way to a run). The core knows none of them.

#include <cstdint>
#include <span>

#include "platform/time/frame_clock.h"

namespace platform {

enum class FramePhase : std::uint8_t {
    RealTime = 2,
    Input = 3,
    FirstFrame = 4,
    Frame = 5,
    Routines = 6,
    Tweens = 7,
    Physics = 8,
    LateFrame = 9,
    Render = 10,
    Release = 11,
};
inline constexpr std::size_t kFramePhaseCount = 12;  // indexed by the phase's number

// One phase a service steps in, and where: within a phase lower orders step
// first; equal orders step engine services first, then in the order the
// services were made.
struct ServiceStep {
    FramePhase phase = FramePhase::Frame;
    int order = 0;
};

class SceneService {
public:
    virtual ~SceneService() = default;
    // The phases Step is called in (after the phase's own work). Read once,
    // when the service is made, so it must not change.
    virtual std::span<const ServiceStep> Steps() const = 0;
    // The clock is the engine's, already advanced for this frame.
    virtual void Step(FramePhase phase, const FrameClock& clock) = 0;
};

}  // namespace platform
