#include "platform/core/component_slots.h"

#include <atomic>
#include <cassert>

namespace platform {
namespace {

// Small first blocks: a scene holds many kinds with a handful of components
// each (the UI), and a few kinds with hundreds (a crowd of monsters).
constexpr std::size_t kFirstBlockSlots = 8;
constexpr std::size_t kMaxBlockSlots = 256;

}  // namespace

std::uint32_t ComponentSlots::NextKind() {
    // Engines may run on several threads; a kind's number is shared by all.
    static std::atomic<std::uint32_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void* ComponentSlots::Take(std::uint32_t kind, std::size_t bytes, std::size_t alignment) {
    if (_byKind.size() <= kind) _byKind.resize(kind + 1);
    std::unique_ptr<SlotBlocks>& pool = _byKind[kind];
    if (!pool) {
        pool = std::make_unique<SlotBlocks>(bytes, alignment, kFirstBlockSlots, kMaxBlockSlots);
    }
    assert(pool->slotBytes() >= bytes && "one kind of component asked for two sizes");
    return pool->Take();
}

void ComponentSlots::Give(std::uint32_t kind, void* slot) noexcept {
    assert(kind < _byKind.size() && _byKind[kind] && "a slot given back to a kind never used");
    _byKind[kind]->Give(slot);
}

std::size_t ComponentSlots::LiveCount() const {
    std::size_t live = 0;
    for (const auto& pool : _byKind) live += pool ? pool->LiveCount() : 0;
    return live;
}

}  // namespace platform
