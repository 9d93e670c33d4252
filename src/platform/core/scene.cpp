/*
 * Keeps one game world's objects and components and drives them through the phases of a frame. A
 * component that is attached is created and activated at once, or queued while a build is open;
 * activation puts it in the stepper lists and, the first time, in the first-frame queue that
 * RunFrame drains before the frame pass. Destroying marks, notifies and ends lives immediately,
 * but leaves the memory and most list entries in place, so loops already running keep valid
 * pointers until ReleaseDestroyed purges them. Callbacks may re-enter nearly all of this, hence
 * the index loops, the cursor kept in each list and the flags set before calls.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <cassert>

#include "platform/core/invariant.h"
#include "platform/log/log.h"

namespace platform {

Scene::Scene(EngineContext& context)
    : _context(&context), _scheduler(std::make_unique<Scheduler>()) {}

Scene::~Scene() {
    _tearingDown = true;
    // Every object hears of its end while the services still exist.
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        GameObject& object = *_objects[i];
        // Starting from roots lets one call take a whole tree, children included; the second loop
        // catches whatever is still live.
        if (!object._destroyed && object._transform.parent() == nullptr) Destroy(object);
    }
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        if (!_objects[i]->_destroyed) Destroy(*_objects[i]);
    }
    _scheduler.reset();
    // The merged lists hold plain pointers to services, so they are emptied before the registry
    // lets its services go.
    for (auto& list : _serviceSteps) list.clear();
    _services.Clear();
    _components.clear();
    _frameSteppers.items.clear();
    _lateSteppers.items.clear();
    for (GameObject* object : _objects) _objectPool.Delete(object);
    _objects.clear();
}

// --- objects and templates ---

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    assert(!(parent && parent->_destroyed) && "object created under a destroyed parent");
    // Room is made first: if this throws, no object exists yet, and the push_back below cannot
    // fail and strand a pool slot.
    _objects.reserve(_objects.size() + 1);
    GameObject& made = *_objectPool.Make(*this, std::move(name));
    _objects.push_back(&made);
    if (parent) {
        parent->_transform.AppendChild(made._transform);
        // The new object is active itself, so its state in the hierarchy is simply its parent's.
        made._activeInHierarchy = parent->_activeInHierarchy;
    }
    return made;
}

GameObject& Scene::Instantiate(const ObjectTemplate& recipe, GameObject* parent) {
    // Closes after the root has been filled. If it is the outermost build, OnCreated and
    // activation run before the caller gets the root back; inside another build they wait for that
    // one.
    Build build(*this);
    GameObject& root = CreateObject(recipe.name(), parent);
    recipe.BuildInto(root);
    return root;
}

GameObject& Scene::Instantiate(const ObjectTemplate& recipe, GameObject* parent, Vec3 worldPosition,
                               Quat worldRotation) {
    Build build(*this);
    GameObject& root = CreateObject(recipe.name(), parent);
    // Placed before the recipe runs, so build code and every later OnCreated already see the final
    // position.
    root.transform().SetPositionAndRotation(worldPosition, worldRotation);
    recipe.BuildInto(root);
    return root;
}

void Scene::OnComponentAttached(Component& component) {
    _components.push_back(&component);
    // Numbers only grow, so appending keeps the component list sorted by them; the stepper lists
    // use the same number as their sort key.
    component._order = _nextComponentOrder++;
    if (_buildDepth > 0) {
        _buildPending.push_back(&component);
        return;
    }
    CreateComponent(component);
    component.SyncActivation();
}

void Scene::CreateComponent(Component& component) {
    // Set before the call, so a component that is destroyed inside its own OnCreated still gets
    // OnDestroyed.
    component._created = true;
    component.OnCreated();
}

void Scene::List(StepperList& list, Component& component) {
    if (component.*list.noStep || component.*list.listed) return;
    component.*list.listed = true;
    // Finds the place by creation number: with 2, 5 and 9 listed, 7 goes in at index 2. If the
    // pass is at 5 (cursor 1), 7 is reached next; if it is at 9 (cursor 2), the cursor moves to 3
    // and 7 waits for the next pass.
    const auto at =
        std::lower_bound(list.items.begin(), list.items.end(), component._order,
                         [](const Component* c, std::uint64_t order) { return c->_order < order; });
    const auto index = static_cast<std::size_t>(at - list.items.begin());
    list.items.insert(at, &component);
    // The one running moved up by one: keep pointing at it.
    if (list.passing && index <= list.cursor) ++list.cursor;
}

void Scene::RunPass(StepperList& list) {
    bool sweep = false;
    list.passing = true;
    // The cursor lives in the list, not in a local, so that List can shift it when a step
    // activates another component. The size is read again each turn for the same reason.
    for (list.cursor = 0; list.cursor < list.items.size(); ++list.cursor) {
        Component* c = list.items[list.cursor];
        // The activation flag is kept exactly by SyncActivation; reading
        // it spares a walk to the object on every component every frame.
        if (c->_firstFrameDone && c->_activeNotified) (c->*list.step)();
        // Tested after the step, because the step itself may set noStep or switch the component
        // off.
        sweep = sweep || c->*list.noStep || !c->_activeNotified;
    }
    list.passing = false;
    if (!sweep) return;
    // Removal waits until the pass is over, since erasing during it would shift entries under the
    // cursor. Clearing the listed flag lets a reactivated component be listed again.
    std::erase_if(list.items, [&list](Component* c) {
        const bool out = c->*list.noStep || !c->_activeNotified;
        if (out) c->*list.listed = false;
        return out;
    });
}

void Scene::AwaitFirstFrame(Component& component) {
    // Listing comes before the early return: a component that had its first frame long ago may
    // have been swept out while inactive and must get back in.
    List(_frameSteppers, component);
    List(_lateSteppers, component);
    if (component._firstFrameDone || component._awaitingFirstFrame) return;
    component._awaitingFirstFrame = true;
    _firstFramePending.push_back(&component);
}

Scene::Build::Build(Scene& scene) : _scene(scene) { ++_scene._buildDepth; }

Scene::Build::~Build() {
    // Flushes while the depth is still 1, so an Instantiate called from a callback opens depth 2
    // and only adds to the queue being worked through.
    if (_scene._buildDepth == 1) _scene.FlushBuild();
    --_scene._buildDepth;
}

void Scene::FlushBuild() {
    // The depth stays open, so components made by OnCreated join this batch.
    std::size_t activated = 0;
    std::size_t created = 0;
    // Two positions walk one growing queue. With three waiting, all three are created and then
    // activated; if an activation attaches a fourth, the outer loop goes round again, creating and
    // then activating it.
    while (created < _buildPending.size()) {
        for (; created < _buildPending.size(); ++created) {
            Component& c = *_buildPending[created];
            if (!c._destroyed) CreateComponent(c);
        }
        for (; activated < _buildPending.size() && activated < created; ++activated) {
            Component& c = *_buildPending[activated];
            if (!c._destroyed) c.SyncActivation();
        }
    }
    _buildPending.clear();
}

// --- destroy ---

void Scene::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    // A parent always comes before its children, so callbacks in Destroy reach the parent's
    // components first.
    out.push_back(&root);
    for (Transform* child : root._transform.children()) CollectSubtree(child->gameObject(), out);
}

void Scene::Destroy(GameObject& object) {
    if (object._destroyed) return;
    // The scratch list works as a stack. A Destroy called from a callback appends its own range
    // past `end` and cuts it off again, leaving this call's range intact; entries are reached by
    // index because the list may reallocate.
    std::vector<GameObject*>& subtree = _scratch;
    const std::size_t start = subtree.size();
    CollectSubtree(object, subtree);
    const std::size_t end = subtree.size();

    // Deactivate first (the whole subtree stops), then tell of the end.
    for (std::size_t i = start; i < end; ++i) {
        GameObject* o = subtree[i];
        // The whole subtree is marked before any callback runs, so a callback that destroys
        // another object in it returns at once.
        o->_destroyed = true;
        o->_activeInHierarchy = false;
    }
    for (std::size_t i = start; i < end; ++i) {
        GameObject* o = subtree[i];
        for (std::size_t c = 0; c < o->_components.size(); ++c) o->_components[c]->SyncActivation();
    }
    for (std::size_t i = start; i < end; ++i) {
        GameObject* o = subtree[i];
        for (std::size_t c = 0; c < o->_components.size(); ++c) {
            Component& component = *o->_components[c];
            // Skips a component destroyed on its own earlier, or by a callback in this loop, so
            // OnDestroyed runs once.
            if (component._destroyed) continue;
            component._destroyed = true;
            _scheduler->StopAll(component);
            if (component._created) component.OnDestroyed();
        }
    }
    for (std::size_t i = start; i < end; ++i) {
        GameObject* o = subtree[i];
        // Lives end only after every OnDestroyed has run, so until here those callbacks can still
        // reach the rest of the subtree through their handles.
        for (auto& component : o->_components) component->EndLife();
        o->EndLife();
    }
    subtree.resize(start);
    // Only the top is unlinked, which takes the tree out of a live parent's child list; links
    // inside the dead subtree stay until release.
    object._transform.DetachFromParent();
    object._transform.MarkStale();
    _hasDestroyed = true;
}

void Scene::Destroy(Component& component) {
    if (component._destroyed) return;
    component._destroyed = true;
    component.SyncActivation();
    _scheduler->StopAll(component);
    if (component._created) component.OnDestroyed();
    component.EndLife();
    // Tells the release which live objects have components to sweep; the object itself stays.
    component._gameObject->_hasDestroyedComponents = true;
    _hasDestroyed = true;
}

void Scene::ReportInactiveRoutineStart(const Component& host) {
    Log::Warning("Routine not started: \"{0}\" is inactive", host.gameObject().name());
}

// --- lookups ---

GameObject* Scene::FindObject(std::string_view name) const {
    for (GameObject* object : _objects) {
        // Destroyed objects stay listed until the release, so they are skipped here. Among equal
        // names the oldest live object wins.
        if (!object->_destroyed && object->_name == name) return object;
    }
    return nullptr;
}

std::size_t Scene::ObjectCount() const {
    return static_cast<std::size_t>(std::count_if(_objects.begin(), _objects.end(),
                                                  [](const auto& o) { return !o->_destroyed; }));
}

// --- frame ---

void Scene::MergeServiceSteps() {
    _mergedEngineVersion = _context->services.version();
    _mergedSceneVersion = _services.version();
    for (std::size_t p = 0; p < kFramePhaseCount; ++p) {
        const auto phase = static_cast<FramePhase>(p);
        const std::vector<ServiceRegistry::Entry>& engine = _context->services.InPhase(phase);
        const std::vector<ServiceRegistry::Entry>& own = _services.InPhase(phase);
        std::vector<SceneService*>& merged = _serviceSteps[p];
        merged.clear();
        std::size_t e = 0;
        std::size_t o = 0;
        // On equal orders the engine's service goes first.
        while (e < engine.size() || o < own.size()) {
            // Merges two lists already sorted by order: engine 0, 10 and scene 5, 10 give engine
            // 0, scene 5, engine 10, scene 10.
            const bool takeEngine =
                o == own.size() || (e < engine.size() && engine[e].order <= own[o].order);
            merged.push_back(takeEngine ? engine[e++].service : own[o++].service);
        }
    }
}

void Scene::StepServices(FramePhase phase) {
    const auto stale = [this] {
        return _mergedEngineVersion != _context->services.version() ||
               _mergedSceneVersion != _services.version();
    };
    if (stale()) MergeServiceSteps();
    // This reference survives a merge during the loop, because merging refills the same vector in
    // place.
    const std::vector<SceneService*>& steps = _serviceSteps[static_cast<std::size_t>(phase)];
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SceneService* service = steps[i];
        service->Step(phase, _context->clock);
        if (!stale()) continue;
        // A service made during the step: the lists only grew, so carry on
        // after the one that just stepped.
        MergeServiceSteps();
        // If B in [A, B] makes C with a lower order, the list becomes [C, A, B] and i moves to 2,
        // so neither A nor B steps twice and C waits for the next frame. A C placed after B steps
        // next.
        i = static_cast<std::size_t>(std::find(steps.begin(), steps.end(), service) -
                                     steps.begin());
    }
    // The release phase's own work comes after its services: checked below.
    if (kInvariantChecks && phase != FramePhase::Release) CheckAfterPhase(phase);
}

void Scene::RunFirstFrames() {
    // Only components that became active wait here (pooled objects made
    // inactive are not scanned every frame); one switched off again before
    // its turn leaves and comes back when it is next activated.
    const std::size_t count = _firstFramePending.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _firstFramePending[i];
        if (c->_destroyed) continue;
        // Cleared even when the component turns out inactive; otherwise AwaitFirstFrame would
        // refuse to queue it on its next activation.
        c->_awaitingFirstFrame = false;
        if (!c->IsActive()) continue;
        // Set before the call, so switching off and on again inside OnFirstFrame does not queue a
        // second one.
        c->_firstFrameDone = true;
        c->OnFirstFrame();
    }
    // Components activated during the pass were appended after `count`.
    for (std::size_t i = count; i < _firstFramePending.size(); ++i) {
        // With three handled and two appended, entries 3 and 4 move to 0 and 1 and the list
        // shrinks to two.
        _firstFramePending[kept++] = _firstFramePending[i];
    }
    _firstFramePending.resize(kept);
}

void Scene::RunFrame() {
    _phase = FramePhase::RealTime;
    _scheduler->StepRealTime();
    StepServices(FramePhase::RealTime);

    _phase = FramePhase::Input;
    _input.Apply();
    StepServices(FramePhase::Input);

    _phase = FramePhase::FirstFrame;
    // Runs before the frame pass, which skips components without a first frame, so one handled
    // here gets OnFrame in the same frame.
    RunFirstFrames();
    StepServices(FramePhase::FirstFrame);

    _phase = FramePhase::Frame;
    RunPass(_frameSteppers);
    StepServices(FramePhase::Frame);

    _phase = FramePhase::Routines;
    _scheduler->StepRoutines();
    StepServices(FramePhase::Routines);

    _phase = FramePhase::Tweens;
    StepServices(FramePhase::Tweens);

    _phase = FramePhase::Physics;
    StepServices(FramePhase::Physics);

    _phase = FramePhase::LateFrame;
    RunPass(_lateSteppers);
    StepServices(FramePhase::LateFrame);

    _phase = FramePhase::Render;
    StepServices(FramePhase::Render);

    _phase = FramePhase::Release;
    StepServices(FramePhase::Release);
    // Comes after the last services have stepped, so anything destroyed during this frame's
    // phases, even by a release service, is freed now.
    ReleaseDestroyed();
    if constexpr (kInvariantChecks) CheckAfterPhase(FramePhase::Release);
}

void Scene::ReleaseDestroyed() {
    if (!_hasDestroyed) return;
    _hasDestroyed = false;
    const auto dead = [](const Component* c) { return c->_destroyed; };
    // Every list of plain component pointers is purged before any object or component memory is
    // given back.
    std::erase_if(_components, dead);
    // Destroyed components are inactive, so the passes swept them already;
    // this only covers one destroyed after the late pass.
    std::erase_if(_frameSteppers.items, dead);
    std::erase_if(_lateSteppers.items, dead);
    std::erase_if(_firstFramePending, dead);
    std::erase_if(_buildPending, dead);
    for (GameObject* object : _objects) {
        if (!object->_destroyed) object->SweepDestroyedComponents();
    }
    // Last made first back to the pool, so the next tree made takes the
    // freed slots in their old order.
    for (std::size_t i = _objects.size(); i-- > 0;) {
        if (!_objects[i]->_destroyed) continue;
        _objectPool.Delete(_objects[i]);
        // A null keeps the remaining indexes steady during the backward walk; one erase afterwards
        // closes the gaps and keeps creation order.
        _objects[i] = nullptr;
    }
    std::erase(_objects, nullptr);
}

}  // namespace platform
