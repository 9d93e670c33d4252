/*
 * Takes two steps in an engine frame: an early one passes the stored size to the UI and the main
 * camera, and a later one draws the scene. A size given to SetSize before the frame therefore
 * reaches both in that same frame.
 */
#include "platform/app/surface_service.h"

#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {

// First in phase 2: nothing of the frame has read a size yet.
constexpr ServiceStep kSteps[] = {{FramePhase::RealTime, -1000}, {FramePhase::Render, 0}};

}  // namespace

std::span<const ServiceStep> SurfaceService::Steps() const { return kSteps; }

void SurfaceService::Step(FramePhase phase, const FrameClock&) {
    if (phase == FramePhase::RealTime) {
        ApplyToScene();
        return;
    }
    if (phase != FramePhase::Render || _renderer == nullptr || !_drawing) return;
    _renderer->Draw(_engine.scene(), _width, _height);
    ++_framesDrawn;
}

void SurfaceService::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    _width = width;
    _height = height;
}

void SurfaceService::ApplyToScene() {
    UiSystem& ui = _engine.scene().Service<UiSystem>();
    const Vec2 size{static_cast<float>(_width), static_cast<float>(_height)};
    // Comparing first means a steady size sets nothing, while a newly built scene that holds
    // another size is corrected at its first frame.
    if (ui.surfaceSize() != size) ui.SetSurfaceSize(_width, _height);
    Camera* camera = Camera::main;
    if (camera != nullptr && (camera->pixelWidth() != _width || camera->pixelHeight() != _height)) {
        camera->SetPixelSize(_width, _height);
    }
}

}  // namespace platform
