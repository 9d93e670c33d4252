#pragma once
// Engine: owns one engine context (clocks, shared random stream, the
// services that outlive a scene) and the current scene, and runs frames. The
// first scene is built from the builder inside a Scene::Build, so all its
// components are created before any first-frame step. A scene that asks for
// a rebuild is torn down after its frame and built afresh; the clocks, the
// stream and the engine's services carry on.
//
// The engine makes its context current on this thread when it is made and
// whenever it runs a frame or rebuilds, so Time and Random read its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/core/engine_context.h"
#include "platform/core/scene.h"
#include "platform/random/random_generator.h"

namespace platform {

struct EngineOptions {
    // The shared random stream starts here.
    std::uint64_t seed = RandomGenerator::kDefaultSeed;
};

class Engine {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    // Starts the clocks at zero, seeds the stream and builds the first scene.
    explicit Engine(SceneBuilder builder = {}, EngineOptions options = {});
    // The scene goes first, while the engine's services still exist.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Scene& scene() { return *_scene; }
    EngineContext& context() { return _context; }
    const FrameClock& clock() const { return _context.clock; }

    // The engine's S, made from S(engine) on first use (or S(context) for a
    // service that scenes reach through their context); it steps in every
    // scene this engine builds, merged with the scene's own services.
    template <class S>
    S& Service() {
        if constexpr (std::is_constructible_v<S, Engine&>) {
            return _context.services.Get<S>(*this);
        } else {
            return _context.Service<S>();
        }
    }
    template <class S>
    S* FindService() const {
        return _context.services.Find<S>();
    }

    // One frame of the given real length: phase 1 (clocks), then the scene's
    // phases; then a requested rebuild.
    void Frame(double realSeconds);
    // Tears down the current scene and builds a new one now (between frames).
    void Rebuild();
    // Points Time and Random at this engine (Frame and Rebuild do it too).
    void MakeCurrent() { _context.MakeCurrent(); }

    int scenesBuilt() const { return _scenesBuilt; }

private:
    EngineContext _context;
    SceneBuilder _builder;
    std::unique_ptr<Scene> _scene;
    int _scenesBuilt = 0;
};

}  // namespace platform
