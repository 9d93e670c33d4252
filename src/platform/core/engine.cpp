/*
 * Runs frames on one scene at a time and replaces that scene on request, while the context stays.
 */
#include "platform/core/engine.h"

namespace platform {

Engine::Engine(SceneBuilder builder, EngineOptions options) : _builder(std::move(builder)) {
    _context.random.Seed(options.seed);
    Rebuild();
}

Engine::~Engine() { _scene.reset(); }

void Engine::Rebuild() {
    MakeCurrent();
    // The old scene is destroyed before its successor is constructed, so the two never coexist on
    // the context.
    _scene.reset();
    _scene = std::make_unique<Scene>(_context);
    ++_scenesBuilt;
    if (_builder) {
        Scene::Build build(*_scene);
        _builder(*_scene);
    }
}

void Engine::Frame(double realSeconds) {
    MakeCurrent();
    _context.clock.BeginFrame(realSeconds);
    _scene->RunFrame();
    // Checked after RunFrame returns, because Rebuild destroys the scene that was running.
    if (_scene->rebuildRequested()) Rebuild();
}

}  // namespace platform
