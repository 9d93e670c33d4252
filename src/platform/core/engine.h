#pragma once
// Engine: holds the current scene and runs frames. The first scene is built
// from the builder inside a Scene::Build, so all its components are created
// before any first-frame step. A scene that asks for a rebuild is torn down
// after its frame and built afresh; the clocks (Time) carry on.

#include <functional>
#include <memory>

#include "platform/core/scene.h"

namespace platform {

class Engine {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    // Resets the clocks and builds the first scene.
    explicit Engine(SceneBuilder builder = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Scene& scene() { return *_scene; }

    // One frame of the given real length: phase 1 (clocks), then the scene's
    // phases; then a requested rebuild.
    void Frame(double realSeconds);
    // Tears down the current scene and builds a new one now (between frames).
    void Rebuild();

    int scenesBuilt() const { return _scenesBuilt; }

private:
    SceneBuilder _builder;
    std::unique_ptr<Scene> _scene;
    int _scenesBuilt = 0;
};

}  // namespace platform
