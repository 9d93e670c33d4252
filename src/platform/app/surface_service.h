#pragma once
// SurfaceService: an engine service that keeps every scene the engine
// builds in step with the surface it is shown on, and draws it. At the start
// of a frame (phase 2, before input is read) it hands the surface size to the
// scene's UI and the main camera, so a scene rebuilt after the last frame
// lays out and aims for the right pixels before its first step; in phase 10
// it has the renderer draw the frame into the bound framebuffer.
//
// The renderer is the caller's and must outlive the engine's frames or be
// taken off with SetRenderer(nullptr). Without one, or with drawing off (a
// minimized window, a headless script), frames draw nothing.

#include <span>

#include "platform/core/scene_service.h"

namespace platform {

class Engine;
class Renderer;

class SurfaceService final : public SceneService {
public:
    explicit SurfaceService(Engine& engine) : _engine(engine) {}

    std::span<const ServiceStep> Steps() const override;
    void Step(FramePhase phase, const FrameClock& clock) override;

    // Sizes <= 0 are ignored (a minimized window may report 0).
    void SetSize(int width, int height);
    int width() const { return _width; }
    int height() const { return _height; }
    void SetRenderer(Renderer* renderer) { _renderer = renderer; }
    void SetDrawing(bool drawing) { _drawing = drawing; }
    bool drawing() const { return _drawing; }
    // Frames drawn so far.
    long framesDrawn() const { return _framesDrawn; }

    // Hands the size to the current scene's UI and main camera now.
    void ApplyToScene();

private:
    Engine& _engine;
    Renderer* _renderer = nullptr;
    int _width = 1080;
    int _height = 1920;
    bool _drawing = true;
    long _framesDrawn = 0;
};

}  // namespace platform
