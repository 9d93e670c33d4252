#pragma once
// SlotPool<T>: memory for many T of one owner (see SlotBlocks), each slot
// starting on a cache line. Objects made together (a template's tree) land
// side by side. A freed slot is the next one handed out.
//
// The pool makes and deletes the objects; the owner must have deleted every
// one before the pool goes.

#include <cstddef>
#include <new>
#include <utility>

#include "platform/core/slot_blocks.h"

namespace platform {

template <class T, std::size_t SlotsPerBlock = 128>
class SlotPool {
public:
    SlotPool() = default;
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;

    template <class... Args>
    T* Make(Args&&... args) {
        void* memory = _slots.Take();
        try {
            return ::new (memory) T(std::forward<Args>(args)...);
        } catch (...) {
            _slots.Give(memory);
            throw;
        }
    }

    void Delete(T* object) {
        if (object == nullptr) return;
        object->~T();
        _slots.Give(object);
    }

    std::size_t LiveCount() const { return _slots.LiveCount(); }

private:
    static constexpr std::size_t kLineBytes = 64;
    static constexpr std::size_t kSlotAlignment = alignof(T) > kLineBytes ? alignof(T) : kLineBytes;

    SlotBlocks _slots{sizeof(T), kSlotAlignment, SlotsPerBlock, SlotsPerBlock};
};

}  // namespace platform
