#pragma once
// GameObject: a named node of the scene with a transform, a layer, an active
// flag and components. The Scene owns every GameObject (made in its object
// pool: only the scene makes them); a destroyed object reads as dead at once
// and its memory goes at the end of the frame.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_slots.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace platform {

class Scene;

class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Scene& scene() const { return *_scene; }
    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    // Layer 0 to 31; colliders and ray casts select by layer masks.
    int layer() const { return _layer; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool IsDestroyed() const { return _destroyed; }

    // Adds a component; outside a template build its OnCreated runs at once.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        const std::uint32_t kind = ComponentSlots::KindOf<T>();
        void* memory = TakeComponentSlot(kind, sizeof(T), alignof(T));
        T* made = nullptr;
        try {
            made = ::new (memory) T(std::forward<Args>(args)...);
        } catch (...) {
            GiveComponentSlot(kind, memory);
            throw;
        }
        made->_slotKind = kind;
        made->_gameObject = this;
        Attach(ComponentPtr(made));
        return *made;
    }

    // First live component of type T on this object, or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (c->IsAlive()) {
                if (T* match = As<T>(c.get())) return match;
            }
        }
        return nullptr;
    }

    // Depth-first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : _transform.children()) {
            if (T* found = child->gameObject().template GetComponentInChildren<T>(includeInactive))
                return found;
        }
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
        if (!includeInactive && !_activeInHierarchy) return;
        for (const auto& c : _components) {
            if (!c->IsAlive()) continue;
            if (T* match = As<T>(c.get())) out.push_back(match);
        }
        for (Transform* child : _transform.children()) {
            child->gameObject().GetComponentsInChildren(out, includeInactive);
        }
    }

    // A descendant by name ("Hand", searched depth-first) or by a path of
    // direct children ("Body/Arm/Hand"), or nullptr.
    GameObject* FindChild(std::string_view path);

    const std::vector<ComponentPtr>& components() const { return _components; }

    // The object's UI rect component, which registers itself here: the UI
    // walks up the tree for it on every layout and hit test, and a search
    // of the component list there costs more than the layout itself. Null
    // when the object has none; check IsAlive before use.
    Component* uiElementSlot() const { return _uiElementSlot; }
    void SetUiElementSlot(Component* element) { _uiElementSlot = element; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend struct ComponentDeleter;

    // The component as a T, or nullptr. Every component is made by
    // AddComponent with its own type, so a final T is matched by its kind's
    // number alone, without a cast through the type information.
    template <class T>
    static T* As(Component* component) {
        if constexpr (std::is_final_v<T>) {
            return component->_slotKind == ComponentSlots::KindOf<std::remove_cv_t<T>>()
                       ? static_cast<T*>(component)
                       : nullptr;
        } else {
            return dynamic_cast<T*>(component);
        }
    }
    void* TakeComponentSlot(std::uint32_t kind, std::size_t bytes, std::size_t alignment);
    void GiveComponentSlot(std::uint32_t kind, void* slot) noexcept;
    void Attach(ComponentPtr component);
    void OnParentChanged();
    void RefreshActiveInHierarchy();
    void SweepDestroyedComponents();

    // The flags every active check reads, then the transform's walk fields,
    // share the object's first cache line (the scene's pool aligns objects
    // to lines).
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyed = false;
    bool _hasDestroyedComponents = false;
    Transform _transform;
    Scene* _scene;
    std::string _name;
    // Before _components, so it outlives the component that clears it.
    Component* _uiElementSlot = nullptr;
    std::vector<ComponentPtr> _components;
};

}  // namespace platform
