#pragma once
// SlotBlocks: memory for many objects of one size, in blocks of slots laid
// one after another, each block starting on a cache line. Slots taken one
// after another sit side by side, so a walk over objects made in order reads
// memory in order instead of hopping between heap blocks. Addresses never
// move: a block stays until the pool goes. The slot given back last is the
// next one handed out.
//
// Plain memory: the user constructs and destroys the objects in it, and must
// have given every slot back before the pool goes. Giving back never
// allocates. Under AddressSanitizer a slot not handed out is poisoned, so a
// use after free is still reported as one.

#include <cstddef>
#include <vector>

namespace platform {

class SlotBlocks {
public:
    // Blocks hold firstBlockSlots slots at first and double up to
    // maxBlockSlots, so a kind with few objects wastes little and a crowd
    // still lies in a few long runs. alignment: a power of two.
    SlotBlocks(std::size_t slotBytes, std::size_t alignment, std::size_t firstBlockSlots,
               std::size_t maxBlockSlots);
    ~SlotBlocks();
    SlotBlocks(const SlotBlocks&) = delete;
    SlotBlocks& operator=(const SlotBlocks&) = delete;

    void* Take();
    // slot: one this pool handed out and not yet given back.
    void Give(void* slot) noexcept;

    std::size_t LiveCount() const { return _live; }
    std::size_t slotBytes() const { return _slotBytes; }

private:
    struct Block {
        std::byte* bytes = nullptr;
        std::size_t slots = 0;
    };

    std::vector<Block> _blocks;
    std::vector<void*> _free;  // capacity for every slot, so Give cannot fail
    std::size_t _slotBytes;
    std::size_t _alignment;
    std::size_t _nextBlockSlots;
    std::size_t _maxBlockSlots;
    std::size_t _usedInLast = 0;
    std::size_t _slotCount = 0;
    std::size_t _live = 0;
};

}  // namespace platform
