#pragma once
// ObjectPooler: one first-in-first-out pool of ready-made scene objects per
// ObjectType, filled once when the pooler is created, so that effects, bolts,
// coins and floating numbers are switched on and off instead of made and
// destroyed during a level.
//
// A pooled object is free (inactive, a child of its kind's container, in its
// kind's queue) or in use (active, owned by whoever took it). Objects keep
// whatever their user changed; the next user sets what it needs.
//
// Soft rules where the authored data falls short (each logs a line):
//   - a kind whose queue is empty grows by one object made from its template
//     (Warning), so nothing that waits for a pooled object (a coin's gold)
//     is ever lost; sizes that fit the game keep this from happening;
//   - a kind without a pool entry gives nullptr (Error): callers check;
//   - a kind listed twice keeps its first entry (Warning);
//   - giving back an object that is already free is ignored (Warning), so it
//     never sits in a queue twice; a destroyed or null object is ignored;
//   - a delayed give-back does nothing once its object or the pooler is gone
//     (the scene was rebuilt), or when the object was given back and taken
//     again meanwhile (Warning): it never takes an object from its new user.
//
// Main thread only. The pooler owns the containers and the objects in them;
// whoever takes an object owns it until giving it back.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "effects/fifo_queue.h"
#include "effects/object_type.h"
#include "effects/pool.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/routine/routine.h"

class ObjectPooler final : public platform::Component {
public:
    // Set when created (plain assignment: the last pooler made wins), cleared
    // when destroyed.
    static inline ObjectPooler* instance = nullptr;

    explicit ObjectPooler(std::vector<Pool> poolsToBuild = {});

    // Authored; read by InitPools at creation.
    std::vector<Pool> pools;
    // Built by InitPools and kept by the pooler; read them, do not change them.
    std::map<ObjectType, FifoQueue<platform::Ref<platform::GameObject>>> poolDictionary;
    std::map<ObjectType, platform::Ref<platform::GameObject>> poolContainersDictionary;

    // Builds every pool from `pools`; runs once, at creation (a second call
    // is refused with a warning).
    void InitPools();

    // The oldest free object of the kind, activated (and placed, in world
    // space, by the first form); its parent stays the container. nullptr
    // only for a kind without a pool entry. Valid within the caller's call;
    // hold a Ref across frames.
    platform::GameObject* GetObjectFromPool(ObjectType objectType, platform::Vec3 pos,
                                            platform::Quat rot);
    platform::GameObject* GetObjectFromPool(ObjectType objectType);

    // Makes obj free at once: deactivated, under its container with its local
    // values kept, at the tail of the queue.
    void ReturnToPool(ObjectType objectType, platform::GameObject* obj);
    // Returns at once; gives obj back after `delay` seconds of real time
    // (whole milliseconds, truncated). Below 1 ms it is given back before
    // this call returns. Cannot be cancelled.
    void ReturnToPoolWithDelay(ObjectType objectType, platform::GameObject* obj, float delay);

    // Whether the kind has a pool entry.
    bool HasPool(ObjectType objectType) const { return poolDictionary.contains(objectType); }
    // Objects of the kind free to take now; 0 for a kind without a pool.
    std::size_t FreeObjectsCount(ObjectType objectType) const;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    // What the pooler knows of each object it made, keyed by the object's
    // life, so a stale entry can never name a newer object.
    struct Member {
        ObjectType objectType = ObjectType::MonsterSpawnEffect;
        std::uint32_t use = 0;  // counts the times it was taken
        bool free = true;
    };

    static std::uint64_t KeyOf(const platform::GameObject& obj);
    platform::GameObject& MakeContainer(ObjectType objectType);
    // The kind's container, made anew if someone destroyed it.
    platform::GameObject& ContainerOf(ObjectType objectType);
    platform::GameObject* TakeFree(ObjectType objectType);
    platform::GameObject* Grow(ObjectType objectType);
    platform::GameObject* MakeInto(const platform::ObjectTemplate& recipe,
                                   platform::GameObject& container, ObjectType objectType,
                                   bool free);
    // A background wait, then ReturnToPool on the main thread; a task of the
    // scene's scheduler, so it ends with the scene.
    static platform::Task DelayedReturn(platform::Ref<ObjectPooler> pooler, ObjectType objectType,
                                        platform::Ref<platform::GameObject> obj, std::uint32_t use,
                                        int milliseconds);

    std::map<ObjectType, std::shared_ptr<const platform::ObjectTemplate>> _templates;
    std::unordered_map<std::uint64_t, Member> _members;
    bool _initialized = false;
};
