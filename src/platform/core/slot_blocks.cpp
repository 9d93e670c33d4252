/*
 * Serves fixed-size slots from blocks that grow in number, never in place. Take reuses a slot from
 * the free list if there is one, else cuts the next from the last block, and adds a block when
 * that one is used up. Give only pushes onto the free list, relying on room that Take reserved
 * when it added the block.
 */
#include "platform/core/slot_blocks.h"

#include <algorithm>
#include <cassert>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define PLATFORM_SLOT_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLATFORM_SLOT_POISON 1
#endif
#endif

#if defined(PLATFORM_SLOT_POISON)
#include <sanitizer/asan_interface.h>
#endif

namespace platform {
namespace {

void Poison(void* at, std::size_t bytes) {
#if defined(PLATFORM_SLOT_POISON)
    __asan_poison_memory_region(at, bytes);
#else
    (void)at;
    (void)bytes;
#endif
}

void Unpoison(void* at, std::size_t bytes) {
#if defined(PLATFORM_SLOT_POISON)
    __asan_unpoison_memory_region(at, bytes);
#else
    (void)at;
    (void)bytes;
#endif
}

constexpr std::size_t kLineBytes = 64;

}  // namespace

// Rounds the slot size up to a multiple of the alignment so that neighbouring slots stay aligned:
// 40 bytes at alignment 16 become 48.
SlotBlocks::SlotBlocks(std::size_t slotBytes, std::size_t alignment, std::size_t firstBlockSlots,
                       std::size_t maxBlockSlots)
    : _slotBytes((std::max(slotBytes, alignment) + alignment - 1) / alignment * alignment),
      _alignment(std::max(alignment, kLineBytes)),
      _nextBlockSlots(std::max<std::size_t>(firstBlockSlots, 1)),
      _maxBlockSlots(std::max(maxBlockSlots, _nextBlockSlots)) {
    assert(alignment != 0 && (alignment & (alignment - 1)) == 0);
}

SlotBlocks::~SlotBlocks() {
    assert(_live == 0 && "a pool went with objects still in it");
    for (const Block& block : _blocks) {
        const std::size_t bytes = block.slots * _slotBytes;
        // Lifts the poison from slots before their memory goes back to the heap.
        Unpoison(block.bytes, bytes);
        ::operator delete (block.bytes, std::align_val_t{_alignment});
    }
}

void* SlotBlocks::Take() {
    void* slot = nullptr;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else {
        if (_blocks.empty() || _usedInLast == _blocks.back().slots) {
            const std::size_t slots = _nextBlockSlots;
            // Room to give back every slot first, so a failure leaves the
            // pool as it was.
            _free.reserve(_slotCount + slots);
            // Reserved before the block is allocated, so the push_back below cannot throw and leak
            // it.
            _blocks.reserve(_blocks.size() + 1);
            auto* bytes = static_cast<std::byte*>(
                ::operator new (slots* _slotBytes, std::align_val_t{_alignment}));
            Poison(bytes, slots * _slotBytes);
            _blocks.push_back({bytes, slots});
            _slotCount += slots;
            _usedInLast = 0;
            // Starting at 16 with a maximum of 100, blocks hold 16, 32, 64, then 100 slots.
            _nextBlockSlots = std::min(_nextBlockSlots * 2, _maxBlockSlots);
        }
        slot = _blocks.back().bytes + _usedInLast++ * _slotBytes;
    }
    Unpoison(slot, _slotBytes);
    ++_live;
    return slot;
}

void SlotBlocks::Give(void* slot) noexcept {
    if (slot == nullptr) return;
    assert(_live > 0 && "a slot given back to a pool with none handed out");
    Poison(slot, _slotBytes);
    _free.push_back(slot);
    --_live;
}

}  // namespace platform
