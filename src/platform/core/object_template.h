#pragma once
// An object template: a named recipe (code plus its asset data) that builds
// an object tree. Scene::Instantiate runs it inside a build, so every
// component of the tree is created before any of them runs OnCreated.

#include <functional>
#include <string>
#include <utility>

namespace platform {

class GameObject;

class ObjectTemplate {
public:
    using Build = std::function<void(GameObject& root)>;

    ObjectTemplate() = default;
    ObjectTemplate(std::string name, Build build)
        : _name(std::move(name)), _build(std::move(build)) {}

    const std::string& name() const { return _name; }
    bool IsValid() const { return static_cast<bool>(_build); }
    // Fills a freshly made root object; Scene::Instantiate calls it.
    void BuildInto(GameObject& root) const { _build(root); }

private:
    std::string _name;
    Build _build;
};

}  // namespace platform
