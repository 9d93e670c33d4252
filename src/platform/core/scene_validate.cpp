// Scene::Validate: the scene's bookkeeping checked against itself.
//
// Sections: objects and links · components · lists · schedule.
//
// What holds between any two phases:
// - objects: of this scene, on a layer in range; destroyed exactly when
//   their life has ended;
//   active in the hierarchy exactly when active themselves, not destroyed
//   and under an active parent; parent and child links agree both ways,
//   every object is reached from a root (no cycle), a live object never
//   hangs under a destroyed one, and a stale transform has only stale
//   children (what PlacementVersion relies on);
// - components: in creation order with strictly increasing numbers, the
//   same ones as the objects hold, and as many as hold a slot of the
//   scene's pools (objects likewise); created unless a build is open; notified
//   active exactly when created and active;
// - stepper lists: sorted by creation number without repeats, the `listed`
//   flag set exactly on their members, none known to have no such step, and
//   every active component with such a step among them (or it would never
//   step);
// - first frames: a pending component is flagged awaiting and has not had
//   its first frame, once; every active one that has not had it is pending;
// - destroyed things: only while a release is due; once the release phase
//   has run, nothing destroyed is left in any list;
// - services: each phase's in their declared order, all of them in the
//   merged step list while it is current.

#include <cstdint>
#include <string_view>

#include "platform/core/engine_context.h"
#include "platform/core/invariant.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"

namespace platform {

namespace {

constexpr std::string_view kScene = "Scene";

// Sums of a mix of the pointers compare two lists of components as sets
// without sorting them: two different lists of one length meeting on the
// same sum would take a rare accident of the mix.
std::uint64_t Mixed(const Component* component) {
    std::uint64_t x = reinterpret_cast<std::uintptr_t>(component);
    x = (x ^ (x >> 31)) * 0x9E3779B97F4A7C15ull;
    return x ^ (x >> 29);
}

}  // namespace

void Scene::Validate() const {
    // --- objects and links ---
    std::size_t parented = 0;
    std::size_t childLinks = 0;
    std::size_t ownedComponents = 0;
    std::uint64_t ownedSum = 0;
    for (const GameObject* object : _objects) {
        PLATFORM_INVARIANT(object != nullptr, kScene, "an empty entry in the object list");
        const std::string& name = object->_name;
        PLATFORM_INVARIANT(object->_scene == this, kScene, "an object of another scene is listed",
                           name);
        PLATFORM_INVARIANT(object->_destroyed == !object->IsAlive(), kScene,
                           "an object's destroyed flag and its life disagree", name);
        PLATFORM_INVARIANT(_hasDestroyed || !object->_destroyed, kScene,
                           "a destroyed object is listed though no release is due", name);
        const Transform& transform = object->_transform;
        PLATFORM_INVARIANT(transform._owner == object, kScene, "a transform names another object",
                           name);
        PLATFORM_INVARIANT(object->_layer >= 0 && object->_layer < kLayerCount, kScene,
                           "an object's layer is out of range", name);
        const Transform* parent = transform._parent;
        bool parentActive = true;
        if (parent) {
            ++parented;
            const GameObject* above = parent->_owner;
            PLATFORM_INVARIANT(above->_scene == this, kScene,
                               "an object's parent is of another scene", name);
            PLATFORM_INVARIANT(object->_destroyed || !above->_destroyed, kScene,
                               "a live object hangs under a destroyed parent", name);
            PLATFORM_INVARIANT(transform._stale || !parent->_stale, kScene,
                               "a transform is worked out while its parent is stale", name);
            parentActive = above->_activeInHierarchy;
        }
        PLATFORM_INVARIANT(object->_activeInHierarchy ==
                               (object->_activeSelf && !object->_destroyed && parentActive),
                           kScene, "an object's active-in-hierarchy flag is out of date", name);
        std::uint32_t linked = 0;
        const Transform* previous = nullptr;
        for (const Transform* child = transform._firstChild; child; child = child->_nextSibling) {
            ++childLinks;
            ++linked;
            PLATFORM_INVARIANT(child->_parent == &transform, kScene,
                               "a child does not name this object as its parent", name);
            PLATFORM_INVARIANT(child->_previousSibling == previous, kScene,
                               "a child's sibling links disagree", name);
            previous = child;
        }
        PLATFORM_INVARIANT(transform._lastChild == previous && transform._childCount == linked,
                           kScene, "an object's last child or child count is out of date", name);
        const bool sweepDue = object->_destroyed || object->_hasDestroyedComponents;
        for (const auto& component : object->_components) {
            const Component* c = component.get();
            ++ownedComponents;
            ownedSum += Mixed(c);
            PLATFORM_INVARIANT(c->_gameObject == object, kScene,
                               "a component on an object names another object", name);
            const bool destroyed = c->_destroyed;
            PLATFORM_INVARIANT(destroyed || !object->_destroyed, kScene,
                               "a live component on a destroyed object", name);
            PLATFORM_INVARIANT(!destroyed || sweepDue, kScene,
                               "a destroyed component is not marked for its object's sweep", name);
        }
    }
    PLATFORM_INVARIANT(
        childLinks == parented, kScene,
        "child lists and parent links disagree (a child listed twice or not at all)");
    // With the links agreeing, every object is reached from a root exactly
    // when no parents run in a cycle.
    const auto subtreeSize = [](const Transform& top, auto& self) -> std::size_t {
        std::size_t size = 1;
        for (const Transform* child = top._firstChild; child; child = child->_nextSibling)
            size += self(*child, self);
        return size;
    };
    std::size_t reached = 0;
    for (const auto& object : _objects) {
        const Transform& transform = object->_transform;
        if (transform._parent == nullptr) reached += subtreeSize(transform, subtreeSize);
    }
    PLATFORM_INVARIANT(reached == _objects.size(), kScene,
                       "an object is not reached from any root (parents in a cycle)");

    // --- components ---
    std::size_t awaiting = 0;
    std::size_t inFrameList = 0;
    std::size_t inLateList = 0;
    std::uint64_t listedSum = 0;
    std::uint64_t previousOrder = 0;
    for (std::size_t i = 0; i < _components.size(); ++i) {
        const Component* c = _components[i];
        PLATFORM_INVARIANT(c != nullptr && c->_gameObject != nullptr, kScene,
                           "a listed component has no object");
        listedSum += Mixed(c);
        const GameObject* object = c->_gameObject;
        const std::uint64_t order = c->_order;
        PLATFORM_INVARIANT(i == 0 || order > previousOrder, kScene,
                           "components are not in strictly increasing creation order",
                           object->_name);
        PLATFORM_INVARIANT(order < _nextComponentOrder, kScene,
                           "a component's creation number was never handed out", object->_name);
        previousOrder = order;
        const bool destroyed = c->_destroyed;
        const bool created = c->_created;
        PLATFORM_INVARIANT(destroyed == !c->IsAlive(), kScene,
                           "a component's destroyed flag and its life disagree", object->_name);
        PLATFORM_INVARIANT(_hasDestroyed || !destroyed, kScene,
                           "a destroyed component is listed though no release is due",
                           object->_name);
        PLATFORM_INVARIANT(created || destroyed || _buildDepth > 0, kScene,
                           "a component outside any build was never created", object->_name);
        // As IsActive, with what was read already.
        const bool active = created && !destroyed && c->_enabled && object->_activeInHierarchy &&
                            !object->_destroyed;
        PLATFORM_INVARIANT(c->_activeNotified == active, kScene,
                           "a component's activation calls are out of step with its state",
                           object->_name);
        const bool awaits = c->_awaitingFirstFrame;
        const bool hadFirst = c->_firstFrameDone;
        if (!destroyed) {
            awaiting += awaits ? 1 : 0;
            PLATFORM_INVARIANT(!(awaits && hadFirst), kScene,
                               "a component awaits a first frame it has had", object->_name);
            PLATFORM_INVARIANT(!active || hadFirst || awaits, kScene,
                               "an active component neither had nor awaits its first frame",
                               object->_name);
        }
        const bool inFrame = c->_inFrameList;
        const bool inLate = c->_inLateList;
        PLATFORM_INVARIANT(!active || inFrame || c->_noFrame, kScene,
                           "an active component with a frame step is not in the frame list",
                           object->_name);
        PLATFORM_INVARIANT(!active || inLate || c->_noLateFrame, kScene,
                           "an active component with a late step is not in the late list",
                           object->_name);
        inFrameList += inFrame ? 1 : 0;
        inLateList += inLate ? 1 : 0;
    }
    PLATFORM_INVARIANT(
        ownedComponents == _components.size() && ownedSum == listedSum, kScene,
        "the component list and the objects' components are not the same components");
    // A slot held by nothing listed is memory lost until the scene goes.
    PLATFORM_INVARIANT(_componentSlots.LiveCount() == ownedComponents, kScene,
                       "the component slots in use and the objects' components disagree");
    PLATFORM_INVARIANT(_objectPool.LiveCount() == _objects.size(), kScene,
                       "the object slots in use and the object list disagree");

    // --- lists, against the flags counted above ---
    ValidateList(_frameSteppers, "frame list");
    ValidateList(_lateSteppers, "late list");
    ValidatePending();
    PLATFORM_INVARIANT(_frameSteppers.items.size() == inFrameList, kScene,
                       "the frame list's members and the components flagged in it disagree");
    PLATFORM_INVARIANT(_lateSteppers.items.size() == inLateList, kScene,
                       "the late list's members and the components flagged in it disagree");
    std::size_t pending = 0;
    for (const Component* c : _firstFramePending) pending += c->_destroyed ? 0 : 1;
    PLATFORM_INVARIANT(pending == awaiting, kScene,
                       "the pending first frames and the components flagged awaiting disagree (one "
                       "pending twice, or flagged and not pending)");

    // --- builds and services ---
    PLATFORM_INVARIANT(_buildDepth >= 0, kScene, "more builds closed than opened");
    PLATFORM_INVARIANT(_buildDepth > 0 || _buildPending.empty(), kScene,
                       "components wait for a build that has closed");
    PLATFORM_INVARIANT(_scratch.empty(), kScene, "the working list of subtrees is left in use");
    // Each phase's services step in their declared order, and the merged
    // list, while current, holds the engine's and the scene's.
    const ServiceRegistry& engineServices = _context->services;
    const bool merged = _mergedEngineVersion == engineServices.version() &&
                        _mergedSceneVersion == _services.version();
    for (std::size_t p = 0; p < kFramePhaseCount; ++p) {
        const auto phase = static_cast<FramePhase>(p);
        std::size_t stepping = 0;
        for (const ServiceRegistry* registry : {&engineServices, &_services}) {
            const std::vector<ServiceRegistry::Entry>& entries = registry->InPhase(phase);
            stepping += entries.size();
            for (std::size_t i = 0; i < entries.size(); ++i) {
                PLATFORM_INVARIANT(entries[i].service != nullptr &&
                                       (i == 0 || entries[i - 1].order <= entries[i].order),
                                   kScene, "a phase's services are not in their declared order");
            }
        }
        PLATFORM_INVARIANT(!merged || _serviceSteps[p].size() == stepping, kScene,
                           "a phase's merged step list misses a service or holds one twice");
    }
}

// --- lists ---

void Scene::ValidateList(const StepperList& list, std::string_view which) const {
    PLATFORM_INVARIANT(!list.passing, kScene, "a stepper list is left mid-pass", which);
    const Component* before = nullptr;
    for (const Component* item : list.items) {
        PLATFORM_INVARIANT(item != nullptr && item->*list.listed, kScene,
                           "a stepper list holds a component not flagged as listed", which);
        // Only the plain step marks a kind as stepless, and the pass that
        // called it sweeps it out.
        PLATFORM_INVARIANT(!(item->*list.noStep), kScene,
                           "a stepper list holds a component known to have no such step", which);
        PLATFORM_INVARIANT(before == nullptr || before->_order < item->_order, kScene,
                           "a stepper list is out of creation order, or holds one twice", which);
        PLATFORM_INVARIANT(_hasDestroyed || !item->_destroyed, kScene,
                           "a stepper list holds a destroyed component though no release is due",
                           which);
        before = item;
    }
}

void Scene::ValidatePending() const {
    for (const Component* c : _firstFramePending) {
        PLATFORM_INVARIANT(c != nullptr, kScene, "an empty entry among the pending first frames");
        PLATFORM_INVARIANT(_hasDestroyed || !c->_destroyed, kScene,
                           "a destroyed component awaits its first frame though no release is due");
        PLATFORM_INVARIANT(c->_destroyed || (c->_awaitingFirstFrame && !c->_firstFrameDone), kScene,
                           "a pending first frame is not flagged awaiting, or was had",
                           c->_gameObject->_name);
    }
}

// --- schedule ---

void Scene::CheckAfterPhase(FramePhase phase) {
    // A full walk visits each object and component once, and each phase
    // earns a few visits: a test's small scene is walked after every phase,
    // the whole game's after one phase in so many (a different one each
    // time), so the checks cost about the same per frame whatever the size.
    // In between, the lists a phase works on are checked on their own.
    constexpr std::size_t kVisitsPerPhase = 2;
    _checkCredit += kVisitsPerPhase;
    if (_checkCredit >= _objects.size() + _components.size()) {
        _checkCredit = 0;
        Validate();
    } else if (phase == FramePhase::FirstFrame) {
        ValidatePending();
    } else if (phase == FramePhase::Frame) {
        ValidateList(_frameSteppers, "frame list");
    } else if (phase == FramePhase::LateFrame) {
        ValidateList(_lateSteppers, "late list");
    }
}

}  // namespace platform
