#include "platform/core/game_object.h"

#include <algorithm>
#include <cassert>

#include "platform/core/layers.h"
#include "platform/core/scene.h"

namespace platform {

GameObject::GameObject(Scene& scene, std::string name)
    : _transform(*this), _scene(&scene), _name(std::move(name)) {}

// Links between transforms are not touched: the scene releases a destroyed
// subtree as a whole, or everything at once.
GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < kLayerCount);
    _layer = layer;
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* child : _transform.children()) child->gameObject().SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
    if (_destroyed || _activeSelf == active) return;
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() { RefreshActiveInHierarchy(); }

void GameObject::RefreshActiveInHierarchy() {
    // First every flag of the subtree, then the calls, so a component that
    // looks at its children during OnActivated sees them already active.
    std::vector<GameObject*>& changed = _scene->_scratch;
    const std::size_t start = changed.size();
    const auto collect = [&changed](GameObject& object, auto& self) -> void {
        const Transform* parent = object._transform.parent();
        const bool now = object._activeSelf && !object._destroyed &&
                         (parent == nullptr || parent->gameObject()._activeInHierarchy);
        if (now == object._activeInHierarchy) return;
        object._activeInHierarchy = now;
        changed.push_back(&object);
        for (Transform* child : object._transform.children()) self(child->gameObject(), self);
    };
    collect(*this, collect);
    const std::size_t end = changed.size();
    for (std::size_t i = start; i < end; ++i) {
        GameObject* object = changed[i];
        // Components can be added during the calls; index, do not iterate.
        for (std::size_t c = 0; c < object->_components.size(); ++c) {
            object->_components[c]->SyncActivation();
        }
    }
    changed.resize(start);
}

void* GameObject::TakeComponentSlot(std::uint32_t kind, std::size_t bytes, std::size_t alignment) {
    return _scene->_componentSlots.Take(kind, bytes, alignment);
}

void GameObject::GiveComponentSlot(std::uint32_t kind, void* slot) noexcept {
    _scene->_componentSlots.Give(kind, slot);
}

void ComponentDeleter::operator()(Component* component) const noexcept {
    if (component == nullptr) return;
    GameObject& owner = *component->_gameObject;
    const std::uint32_t kind = component->_slotKind;
    // The slot starts where the whole object does, not where its Component
    // part does.
    void* slot = dynamic_cast<void*>(component);
    component->~Component();
    owner.GiveComponentSlot(kind, slot);
}

void GameObject::Attach(ComponentPtr component) {
    assert(!_destroyed && "component added to a destroyed object");
    component->_gameObject = this;
    Component& added = *component;
    _components.push_back(std::move(component));
    _scene->OnComponentAttached(added);
}

GameObject* GameObject::FindChild(std::string_view path) {
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos) {
        // A plain name: any descendant, depth-first.
        for (Transform* child : _transform.children()) {
            GameObject& object = child->gameObject();
            if (object._destroyed) continue;
            if (object._name == path) return &object;
            if (GameObject* deeper = object.FindChild(path)) return deeper;
        }
        return nullptr;
    }
    // A path: each step is a direct child.
    GameObject* at = this;
    std::string_view rest = path;
    while (at && !rest.empty()) {
        const std::size_t cut = rest.find('/');
        const std::string_view step = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
        GameObject* next = nullptr;
        for (Transform* child : at->_transform.children()) {
            GameObject& object = child->gameObject();
            if (!object._destroyed && object._name == step) {
                next = &object;
                break;
            }
        }
        at = next;
    }
    return at;
}

void GameObject::SweepDestroyedComponents() {
    if (!_hasDestroyedComponents) return;
    std::erase_if(_components, [](const ComponentPtr& c) { return c->_destroyed; });
    _hasDestroyedComponents = false;
}

}  // namespace platform
