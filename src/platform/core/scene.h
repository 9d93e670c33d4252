#pragma once
// Scene: owns every GameObject of one game world and runs its frames.
//
// Sections: objects and templates · destroy · lookups · builds · frame ·
// services · checks.
//
// One frame (RunFrame, after the clock has advanced):
//   2 real-time waits resume   3 input applied       4 OnFirstFrame
//   5 OnFrame                  6 routines resume     7 tweens (service)
//   8 physics (service)        9 OnLateFrame        10 render (services)
//  11 destroyed objects released
//
// Engine services (physics, tweens, UI, the renderer) attach to phases
// through Service<S>() (or the engine's, for those that outlive a scene) and
// step after the phase's own work, in the order they declare; the core knows
// none of them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component_slots.h"
#include "platform/core/engine_context.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/object_template.h"
#include "platform/core/scene_service.h"
#include "platform/core/service_registry.h"
#include "platform/core/slot_pool.h"
#include "platform/routine/scheduler.h"

namespace platform {

class Scene {
public:
    // A scene of the given engine context (its clock, stream and engine
    // services); by default the one current on this thread.
    explicit Scene(EngineContext& context = EngineContext::Current());
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // --- objects and templates ---
    // An empty, active object under parent (nullptr: a root object).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Builds a template under parent; all its components are created (OnCreated)
    // before any is activated.
    GameObject& Instantiate(const ObjectTemplate& recipe, GameObject* parent = nullptr);
    GameObject& Instantiate(const ObjectTemplate& recipe, GameObject* parent, Vec3 worldPosition,
                            Quat worldRotation);

    // --- destroy ---
    // Takes effect at once: handles read empty, no more calls, routines stop.
    // Memory is released at the end of the frame. Repeated calls do nothing.
    void Destroy(GameObject& object);
    void Destroy(Component& component);

    // --- lookups (linear, creation order) ---
    GameObject* FindObject(std::string_view name) const;
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (Component* c : _components) {
            if (!c->IsAlive() || (!includeInactive && !c->IsActive())) continue;
            if (auto* match = dynamic_cast<T*>(c)) return match;
        }
        return nullptr;
    }
    // Every live component of type T, added to out.
    template <class T>
    void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
        for (Component* c : _components) {
            if (!c->IsAlive() || (!includeInactive && !c->IsActive())) continue;
            if (auto* match = dynamic_cast<T*>(c)) out.push_back(match);
        }
    }
    std::size_t ObjectCount() const;  // live objects

    // --- builds ---
    // While a build is open, new components wait; when the outermost build
    // closes, all of them run OnCreated (in creation order), then all that are
    // active run OnActivated. Scene construction and Instantiate open one.
    class Build {
    public:
        explicit Build(Scene& scene);
        ~Build();
        Build(const Build&) = delete;
        Build& operator=(const Build&) = delete;

    private:
        Scene& _scene;
    };

    // --- frame ---
    // Runs phases 2 to 11 of the frame the context's clock has just begun.
    void RunFrame();
    Scheduler& routines() { return *_scheduler; }
    Input& input() { return _input; }
    // Asks the owner (the Engine) to tear this scene down and build a fresh
    // one after the current frame.
    void RequestRebuild() { _rebuildRequested = true; }
    bool rebuildRequested() const { return _rebuildRequested; }
    // The phase running now (Release between frames).
    FramePhase currentPhase() const { return _phase; }
    EngineContext& context() const { return *_context; }

    // --- services ---
    // The scene's S, made from S(scene) on first use. One made during a phase
    // steps in it when its order comes after the service stepping now.
    template <class S>
    S& Service() {
        return _services.Get<S>(*this);
    }
    // O(1): services are looked up on hot paths (every tween, every collider).
    template <class S>
    S* FindService() const {
        return _services.Find<S>();
    }

    // --- checks ---
    // Stops the program with one line when the scene's lists, flags or links
    // disagree (see platform/core/invariant.h). Checked builds run it after
    // each frame phase's own work; any build may call it between phases.
    void Validate() const;

private:
    friend class GameObject;
    friend class Component;
    friend struct SceneTestAccess;  // tests that break an invariant on purpose

    void OnComponentAttached(Component& component);
    void ReportInactiveRoutineStart(const Component& host);
    void CreateComponent(Component& component);
    // Queues an active component for its OnFirstFrame (once), and lists it
    // for the frame steps it may have.
    void AwaitFirstFrame(Component& component);
    // A stepper list of active components in creation order. Inactive ones
    // and those found to have no such step are swept out after each pass;
    // one activated during a pass is stepped in it when it comes after the
    // one running, as if the list held every component.
    struct StepperList {
        void (Component::*step)();
        bool Component::*noStep;  // set by the plain step: nothing to call
        bool Component::*listed;
        std::vector<Component*> items;
        std::size_t cursor = 0;
        bool passing = false;
    };
    // Lists an active component unless it is listed or known to have no step.
    static void List(StepperList& list, Component& component);
    static void RunPass(StepperList& list);
    void FlushBuild();
    void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);
    void StepServices(FramePhase phase);
    void ReleaseDestroyed();
    void RunFirstFrames();
    // After a phase's own work and its services (scene_validate.cpp; the
    // release phase: after the release): Validate, as often as a fixed cost
    // per phase allows, and the lists the phase works on in between.
    void CheckAfterPhase(FramePhase phase);
    // One stepper list, and the pending first frames, on their own.
    void ValidateList(const StepperList& list, std::string_view which) const;
    void ValidatePending() const;

    // Objects are made in the pool, so a tree made together sits together;
    // the list keeps creation order. Components are made in slots per kind.
    // The pools are declared first: they go last.
    ComponentSlots _componentSlots;
    SlotPool<GameObject> _objectPool;
    std::vector<GameObject*> _objects;    // creation order, owned through the pool
    std::vector<Component*> _components;  // creation order
    StepperList _frameSteppers{
        &Component::OnFrame, &Component::_noFrame, &Component::_inFrameList, {}};
    StepperList _lateSteppers{
        &Component::OnLateFrame, &Component::_noLateFrame, &Component::_inLateList, {}};
    std::uint64_t _nextComponentOrder = 0;
    std::vector<Component*> _firstFramePending;
    std::vector<Component*> _buildPending;
    std::vector<GameObject*> _scratch;
    ServiceRegistry _services;
    // Each phase's services of the engine and of the scene, merged in step
    // order; rebuilt when either registry has grown.
    void MergeServiceSteps();
    std::array<std::vector<SceneService*>, kFramePhaseCount> _serviceSteps;
    std::uint64_t _mergedEngineVersion = ~std::uint64_t{0};
    std::uint64_t _mergedSceneVersion = ~std::uint64_t{0};
    EngineContext* _context;
    std::unique_ptr<Scheduler> _scheduler;
    Input _input;
    int _buildDepth = 0;
    bool _hasDestroyed = false;
    bool _rebuildRequested = false;
    bool _tearingDown = false;
    FramePhase _phase = FramePhase::Release;
    std::size_t _checkCredit = SIZE_MAX / 2;  // the first phase is checked
};

}  // namespace platform
