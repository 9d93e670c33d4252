#pragma once
// SlotPool<T>: memory for many T of one owner, in blocks of slots laid one
// after another and each starting on a cache line. Objects made together (a
// template's tree) land side by side, so a walk over them reads memory in
// order instead of hopping between heap blocks. Addresses never move: a
// block stays until the pool goes. A freed slot is the next one handed out.
//
// The pool hands out raw memory; the owner constructs and destroys the
// objects in it, and must have destroyed every one before the pool goes.

#include <cassert>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace platform {

template <class T, std::size_t SlotsPerBlock = 128>
class SlotPool {
public:
    SlotPool() = default;
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;
    ~SlotPool() { assert(_live == 0 && "a pool went with objects still in it"); }

    template <class... Args>
    T* Make(Args&&... args) {
        void* memory = Take();
        try {
            T* made = ::new (memory) T(std::forward<Args>(args)...);
            ++_live;
            return made;
        } catch (...) {
            _free.push_back(static_cast<Slot*>(memory));
            throw;
        }
    }

    void Delete(T* object) {
        if (object == nullptr) return;
        object->~T();
        _free.push_back(reinterpret_cast<Slot*>(object));
        --_live;
    }

    std::size_t LiveCount() const { return _live; }

private:
    struct alignas(64) alignas(T) Slot {
        std::byte bytes[sizeof(T)];
    };

    void* Take() {
        if (!_free.empty()) {
            Slot* slot = _free.back();
            _free.pop_back();
            return slot;
        }
        if (_blocks.empty() || _usedInLast == SlotsPerBlock) {
            _blocks.push_back(std::make_unique_for_overwrite<Slot[]>(SlotsPerBlock));
            _usedInLast = 0;
        }
        return &_blocks.back()[_usedInLast++];
    }

    std::vector<std::unique_ptr<Slot[]>> _blocks;
    std::vector<Slot*> _free;
    std::size_t _usedInLast = 0;
    std::size_t _live = 0;
};

}  // namespace platform
