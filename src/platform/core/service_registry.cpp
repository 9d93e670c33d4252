#include "platform/core/service_registry.h"

#include <algorithm>

namespace platform {

ServiceRegistry::~ServiceRegistry() { Clear(); }

std::size_t ServiceRegistry::NextTypeId() {
    // Engines may run on several threads; a type's number is shared by all.
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void ServiceRegistry::Add(std::size_t id, std::unique_ptr<SceneService> service) {
    SceneService* made = service.get();
    if (_byId.size() <= id) _byId.resize(id + 1, nullptr);
    _byId[id] = made;
    _services.push_back(std::move(service));
    for (const ServiceStep& step : made->Steps()) {
        std::vector<Entry>& list = _steps[static_cast<std::size_t>(step.phase)];
        // After every entry of the same order: equal orders keep creation order.
        const auto at =
            std::upper_bound(list.begin(), list.end(), step.order,
                             [](int order, const Entry& entry) { return order < entry.order; });
        list.insert(at, Entry{step.order, made});
    }
    ++_version;
}

void ServiceRegistry::Clear() {
    for (std::vector<Entry>& list : _steps) list.clear();
    _byId.clear();
    for (auto& service : _services) service.reset();
    _services.clear();
    ++_version;
}

}  // namespace platform
