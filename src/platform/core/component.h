#pragma once
// Component: the unit of behaviour on a GameObject. Override what you need:
//
//   OnCreated()        once, when made (for a template: after the whole tree exists)
//   OnActivated()      when it becomes active (enabled, object active in hierarchy)
//   OnDeactivated()    when it stops being active (also before OnDestroyed)
//   OnFirstFrame()     once, before its first frame step, when active
//   OnFrame()          every frame while active (frame phase 5, creation order)
//   OnLateFrame()      every frame while active (phase 9)
//   OnDestroyed()      once, when destroyed
//   OnTriggerEntered() when a collider enters one of this object's triggers
//
// The GameObject owns its components (made in its scene's slots for their
// kind, see ComponentSlots). Hold components of other objects through Ref<T>.

#include <cstdint>
#include <memory>

#include "platform/core/object.h"
#include "platform/routine/routine.h"

namespace platform {

class GameObject;
class Transform;
class Scene;
class Collider;

class Component;

// Ends a component made by GameObject::AddComponent and gives its memory back
// to its scene's slots.
struct ComponentDeleter {
    void operator()(Component* component) const noexcept;
};
using ComponentPtr = std::unique_ptr<Component, ComponentDeleter>;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Alive, enabled, and its object active in the hierarchy.
    bool IsActive() const;

    // Runs the routine at once up to its first wait. A routine of an inactive
    // component does not start (a warning is logged) and the handle reads not
    // running.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    // Routines of this host that have started and not yet ended.
    std::uint32_t routineCount() const { return _routineCount; }

protected:
    Component() = default;

    virtual void OnCreated() {}
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    virtual void OnFirstFrame() {}
    // The plain versions only note that this kind of component has no such
    // step, so the scene stops calling it.
    virtual void OnFrame();
    virtual void OnLateFrame();
    virtual void OnDestroyed() {}
    virtual void OnTriggerEntered(Collider& /*other*/) {}

private:
    friend class GameObject;
    friend class Scene;
    friend class Scheduler;
    friend class Collider;
    friend struct ComponentDeleter;

    // Calls OnActivated / OnDeactivated when the effective state changed.
    void SyncActivation();

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _firstFrameDone = false;
    bool _awaitingFirstFrame = false;
    bool _activeNotified = false;
    bool _destroyed = false;
    bool _noFrame = false;
    bool _noLateFrame = false;
    bool _inFrameList = false;
    bool _inLateList = false;
    std::uint64_t _order = 0;  // creation order within the scene
    std::uint32_t _routineCount = 0;
    std::uint32_t _slotKind = 0;  // the scene's slots it was made in
};

}  // namespace platform
