#pragma once
// ServiceRegistry: the services of one owner (a scene or an engine), made on
// first use and kept until the owner goes, with the step list of each phase
// in the order the services declare. Lookups are O(1): services are found
// on hot paths (every tween, every collider).

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/scene_service.h"

namespace platform {

class ServiceRegistry {
public:
    struct Entry {
        int order = 0;
        SceneService* service = nullptr;
    };

    ServiceRegistry() = default;
    ~ServiceRegistry();
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;

    // The owner's S, made from S(owner) on first use.
    template <class S, class Owner>
    S& Get(Owner& owner) {
        if (S* existing = Find<S>()) return *existing;
        auto made = std::make_unique<S>(owner);
        S& result = *made;
        Add(TypeId<S>(), std::move(made));
        return result;
    }
    template <class S>
    S* Find() const {
        const std::size_t id = TypeId<S>();
        return id < _byId.size() ? static_cast<S*>(_byId[id]) : nullptr;
    }

    // The services stepping in phase, in step order.
    const std::vector<Entry>& InPhase(FramePhase phase) const {
        return _steps[static_cast<std::size_t>(phase)];
    }
    // Grows each time a service is made, so step lists built from it can tell
    // they are stale.
    std::uint64_t version() const { return _version; }
    // Destroys every service, in creation order.
    void Clear();

private:
    // A small number per service type, the same for every owner.
    template <class S>
    static std::size_t TypeId() {
        static const std::size_t id = NextTypeId();
        return id;
    }
    static std::size_t NextTypeId();
    void Add(std::size_t id, std::unique_ptr<SceneService> service);

    std::vector<std::unique_ptr<SceneService>> _services;  // creation order
    std::vector<SceneService*> _byId;
    std::array<std::vector<Entry>, kFramePhaseCount> _steps;
    std::uint64_t _version = 0;
};

}  // namespace platform
