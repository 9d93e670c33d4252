/*
 * Keeps a queue of inactive objects for each kind, plus a record per object with its kind, a free
 * flag and a count of its uses. The build at creation fills the queues from the templates. Taking
 * pops a live object or makes another, marks it in use and activates it; giving back switches it
 * off and queues it under its recorded kind. A delayed give-back remembers the use count, so it
 * can tell whether the object was lent again while it waited. Both directions work only for kinds
 * the build has registered.
 */
#include "effects/object_pooler.h"

#include <climits>
#include <string>
#include <utility>

#include "platform/core/scene.h"
#include "platform/log/log.h"

namespace {

std::string ContainerName(const platform::ObjectTemplate& recipe) {
    return recipe.name() + "s' Pool";
}

}  // namespace

ObjectPooler::ObjectPooler(std::vector<Pool> poolsToBuild) : pools(std::move(poolsToBuild)) {}

void ObjectPooler::OnCreated() {
    instance = this;
    InitPools();
}

void ObjectPooler::OnDestroyed() {
    // Only the current holder clears the pointer, so an older pooler that goes after a newer one
    // was created leaves the newer one reachable.
    if (instance == this) instance = nullptr;
}

std::uint64_t ObjectPooler::KeyOf(const platform::GameObject& obj) {
    const platform::LifeId life = obj.lifeId();
    // Index in the high half, generation in the low: index 2 with generation 5 gives 0x200000005.
    // Two lives that share an index but differ in generation therefore have separate records.
    return (static_cast<std::uint64_t>(life.index) << 32) | life.generation;
}

void ObjectPooler::InitPools() {
    if (_initialized) {
        platform::Log::Warning("The pools are already built; they are not built again");
        return;
    }
    _initialized = true;
    poolDictionary.clear();
    poolContainersDictionary.clear();
    // One build for every pool: each object is switched off before any of
    // its components is activated, whenever the pooler is made.
    platform::Scene::Build build(scene());
    for (const Pool& pool : pools) {
        const std::string kind = ToString(pool.objectType);
        if (poolDictionary.contains(pool.objectType)) {
            platform::Log::Warning(
                "The [{0}] object type has a second pool entry; the first one is kept", kind);
            continue;
        }
        // A rejected entry leaves its kind unregistered, so a later valid entry of the same kind
        // can still build the pool.
        if (!pool.objectTemplate || !pool.objectTemplate->IsValid()) {
            platform::Log::Error("The pool entry of [{0}] object type has no object template",
                                 kind);
            continue;
        }
        // Must precede MakeContainer, which takes the container's name from this map.
        _templates[pool.objectType] = pool.objectTemplate;
        platform::GameObject& container = MakeContainer(pool.objectType);
        FifoQueue<platform::Ref<platform::GameObject>> queue;
        // A size of zero or less makes no objects, yet the kind is still registered below, and its
        // first request grows the pool.
        for (int i = 0; i < pool.size; ++i) {
            queue.emplace_back(MakeInto(*pool.objectTemplate, container, pool.objectType, true));
        }
        poolContainersDictionary[pool.objectType] = container;
        poolDictionary[pool.objectType] = std::move(queue);
    }
}

platform::GameObject& ObjectPooler::MakeContainer(ObjectType objectType) {
    platform::GameObject& container =
        scene().CreateObject(ContainerName(*_templates[objectType]), &gameObject());
    container.transform().SetLocalPosition(platform::Vec3{0.0f});
    container.transform().SetLocalRotation(platform::kIdentityRotation);
    return container;
}

platform::GameObject& ObjectPooler::ContainerOf(ObjectType objectType) {
    platform::Ref<platform::GameObject>& slot = poolContainersDictionary[objectType];
    if (platform::GameObject* container = slot.Get()) return *container;
    // Someone destroyed it (and the free objects in it): give the kind a new
    // home rather than scatter its objects at the scene root.
    platform::Log::Warning("The container of the [{0}] pool was destroyed; a new one is made",
                           ToString(objectType));
    platform::GameObject& made = MakeContainer(objectType);
    slot = made;
    return made;
}

platform::GameObject* ObjectPooler::MakeInto(const platform::ObjectTemplate& recipe,
                                             platform::GameObject& container, ObjectType objectType,
                                             bool free) {
    platform::GameObject& made = scene().Instantiate(recipe, &container);
    if (free) made.SetActive(false);
    _members[KeyOf(made)] = Member{objectType, 0, free};
    return &made;
}

platform::GameObject* ObjectPooler::TakeFree(ObjectType objectType) {
    FifoQueue<platform::Ref<platform::GameObject>>& queue = poolDictionary[objectType];
    while (!queue.empty()) {
        // Taken from the front while returns join at the back, so the object that has been free
        // longest is reused first.
        platform::GameObject* obj = queue.front().Get();
        queue.pop_front();
        // A free object destroyed by someone else is simply dropped.
        if (obj) return obj;
    }
    return nullptr;
}

platform::GameObject* ObjectPooler::Grow(ObjectType objectType) {
    platform::Log::Warning("The [{0}] pool is empty; one more object is made from its template",
                           ToString(objectType));
    // Made as not free, so it is neither switched off nor queued here. It enters the queue at its
    // first return, which leaves the pool larger from then on.
    return MakeInto(*_templates[objectType], ContainerOf(objectType), objectType, false);
}

platform::GameObject* ObjectPooler::GetObjectFromPool(ObjectType objectType) {
    if (!poolDictionary.contains(objectType)) {
        platform::Log::Error("There is no pool with [{0}] object type", ToString(objectType));
        return nullptr;
    }
    platform::GameObject* obj = TakeFree(objectType);
    if (!obj) obj = Grow(objectType);
    Member& member = _members[KeyOf(*obj)];
    member.free = false;
    // Marks a new loan. A give-back scheduled during use 3 finds 4 here if the object has been
    // returned and taken again meanwhile, and is dropped.
    ++member.use;
    obj->SetActive(true);
    return obj;
}

platform::GameObject* ObjectPooler::GetObjectFromPool(ObjectType objectType, platform::Vec3 pos,
                                                      platform::Quat rot) {
    platform::GameObject* obj = GetObjectFromPool(objectType);
    if (obj) obj->transform().SetPositionAndRotation(pos, rot);
    return obj;
}

void ObjectPooler::ReturnToPool(ObjectType objectType, platform::GameObject* obj) {
    if (!obj || !obj->IsAlive()) {
        platform::Log::Warning("A destroyed object cannot go back to the [{0}] pool",
                               ToString(objectType));
        return;
    }
    if (!poolDictionary.contains(objectType)) {
        platform::Log::Error("There is no pool with [{0}] object type", ToString(objectType));
        return;
    }
    const std::uint64_t key = KeyOf(*obj);
    auto found = _members.find(key);
    if (found == _members.end()) {
        platform::Log::Warning("[{0}] was not made by the [{1}] pool; it joins it", obj->name(),
                               ToString(objectType));
        found = _members.emplace(key, Member{objectType, 0, false}).first;
    }
    Member& member = found->second;
    // A second entry in the queue would hand the same object to two users at once.
    if (member.free) {
        platform::Log::Warning(
            "[{0}] is already free in the [{1}] pool; it is not given back twice", obj->name(),
            ToString(member.objectType));
        return;
    }
    if (member.objectType != objectType) {
        // Counts per kind stay right only if every object goes home.
        platform::Log::Warning(
            "[{0}] belongs to the [{1}] pool, not the [{2}] pool; it goes back to its own",
            obj->name(), ToString(member.objectType), ToString(objectType));
    }
    // Marked before the object is switched off: if that step led to another give-back of it, the
    // check above would stop the second one.
    member.free = true;
    obj->SetActive(false);
    obj->transform().SetParent(&ContainerOf(member.objectType).transform(), false);
    poolDictionary[member.objectType].emplace_back(obj);
}

void ObjectPooler::ReturnToPoolWithDelay(ObjectType objectType, platform::GameObject* obj,
                                         float delay) {
    // Float arithmetic on purpose: 0.02 s is 20 ms here, not 19.
    const float scaled = delay * 1000.0f;
    int milliseconds = 0;
    // Spans under one millisecond and not-a-number fail this test and leave 0, which means an
    // immediate return. Large values are capped before the cast, since converting a float beyond
    // the int range is undefined.
    if (scaled >= 1.0f) {
        milliseconds = scaled >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(scaled);
    }
    if (milliseconds <= 0 || !obj || !obj->IsAlive()) {
        ReturnToPool(objectType, obj);
        return;
    }
    const auto found = _members.find(KeyOf(*obj));
    // An object without a record counts as use 0, the same number it gets if it joins a pool
    // later.
    const std::uint32_t use = found != _members.end() ? found->second.use : 0;
    (void)scene().routines().Spawn(DelayedReturn(this, objectType, obj, use, milliseconds));
}

std::size_t ObjectPooler::FreeObjectsCount(ObjectType objectType) const {
    const auto found = poolDictionary.find(objectType);
    // Counts queue entries, including objects destroyed while free, because those are dropped only
    // when TakeFree reaches them.
    return found == poolDictionary.end() ? 0 : found->second.size();
}

platform::Task ObjectPooler::DelayedReturn(platform::Ref<ObjectPooler> pooler,
                                           ObjectType objectType,
                                           platform::Ref<platform::GameObject> obj,
                                           std::uint32_t use, int milliseconds) {
    co_await platform::Wait::RealMilliseconds(milliseconds);
    ObjectPooler* self = pooler.Get();
    platform::GameObject* target = obj.Get();
    // The wait holds only references, so either the pooler or the object may be gone by now; then
    // nothing is left to return.
    if (!self || !target) co_return;
    const auto found = self->_members.find(KeyOf(*target));
    // Only an object that is out on a different loan is held back. One that is already free, or
    // has no record, goes on to ReturnToPool, which logs the case and refuses or adopts it.
    if (found != self->_members.end() && !found->second.free && found->second.use != use) {
        platform::Log::Warning(
            "A delayed give-back of [{0}] to the [{1}] pool is dropped: it was taken again "
            "meanwhile",
            target->name(), ToString(objectType));
        co_return;
    }
    self->ReturnToPool(objectType, target);
}
