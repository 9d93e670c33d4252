#include "platform/core/engine.h"

#include "platform/time/time.h"

namespace platform {

Engine::Engine(SceneBuilder builder) : _builder(std::move(builder)) {
    Time::Reset();
    Rebuild();
}

Engine::~Engine() = default;

void Engine::Rebuild() {
    _scene.reset();
    _scene = std::make_unique<Scene>();
    ++_scenesBuilt;
    if (_builder) {
        Scene::Build build(*_scene);
        _builder(*_scene);
    }
}

void Engine::Frame(double realSeconds) {
    Time::BeginFrame(realSeconds);
    _scene->RunFrame();
    if (_scene->rebuildRequested()) Rebuild();
}

}  // namespace platform
