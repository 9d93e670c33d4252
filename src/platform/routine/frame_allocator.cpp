/*
 * Hands out coroutine frames from free lists, one per 64-byte size class, and goes to the heap
 * when a list is empty or the frame is above 4 KiB. Freeing pushes a small block onto its class's
 * list, where the next request of that class pops it, last in first out. All of this works on one
 * process-wide set of lists without locking, so calls must come from a single thread.
 */
#include "platform/routine/frame_allocator.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <string>

#include "platform/core/invariant.h"

namespace platform::detail {
namespace {

constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClassCount = 64;  // frames up to 4 KiB are recycled

// The link is written into the freed block itself, so the lists need no storage beyond their
// heads. A block's old contents are gone once it is freed.
struct FreeNode {
    FreeNode* next;
};

struct Lists {
    std::array<FreeNode*, kClassCount> heads{};
    // Checked builds only: nodes in each list, and frames handed out (the
    // large ones, not recycled, included). Signed, so a frame freed too often
    // shows as a negative count.
    std::array<std::int64_t, kClassCount> freeNodes{};
    std::int64_t live = 0;
};

Lists& FreeLists() {
    static Lists lists;
    return lists;
}

// Rounds up to whole classes and counts from zero: 1 to 64 bytes give class 0, 65 gives 1, 4096
// gives 63. Size 4097 gives 64, past the last list, and size 0 wraps to a huge value, so both take
// the plain heap path.
std::size_t ClassOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes - 1; }

}  // namespace

void* FrameAllocator::Allocate(std::size_t size) {
    Lists& lists = FreeLists();
    if constexpr (kInvariantChecks) ++lists.live;
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass >= kClassCount) return ::operator new(size);
    FreeNode*& head = lists.heads[sizeClass];
    if (head) {
        FreeNode* node = head;
        head = node->next;
        if constexpr (kInvariantChecks) --lists.freeNodes[sizeClass];
        return node;
    }
    // Allocates the full class size, not the requested one: a 70-byte request gets 128 bytes, so
    // the block can later serve any size up to 128.
    return ::operator new((sizeClass + 1) * kClassBytes);
}

void FrameAllocator::Free(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    Lists& lists = FreeLists();
    if constexpr (kInvariantChecks) --lists.live;
    // The class is worked out again from the size, which must therefore match the one passed to
    // Allocate, or the block lands in a list of the wrong length.
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass >= kClassCount) {
        ::operator delete(frame);
        return;
    }
    auto* node = static_cast<FreeNode*>(frame);
    node->next = lists.heads[sizeClass];
    lists.heads[sizeClass] = node;
    if constexpr (kInvariantChecks) ++lists.freeNodes[sizeClass];
}

void FrameAllocator::Validate() {
    if constexpr (!kInvariantChecks) return;
    constexpr std::string_view kAllocator = "FrameAllocator";
    const Lists& lists = FreeLists();
    PLATFORM_INVARIANT(lists.live >= 0, kAllocator, "more frames were freed than handed out");
    for (std::size_t sizeClass = 0; sizeClass < kClassCount; ++sizeClass) {
        const std::int64_t expected = lists.freeNodes[sizeClass];
        PLATFORM_INVARIANT(expected >= 0, kAllocator,
                           "a free list gave out more frames than it held");
        // A frame freed twice points at itself: stop one past the count.
        std::int64_t length = 0;
        for (const FreeNode* node = lists.heads[sizeClass]; node && length <= expected;
             node = node->next) {
            ++length;
        }
        PLATFORM_INVARIANT(
            length == expected, kAllocator,
            "a free list's length disagrees with the frames returned to it (one freed "
            "twice?)",
            "frames of up to " + std::to_string((sizeClass + 1) * kClassBytes) + " bytes: " +
                std::to_string(expected) + " returned, " + std::to_string(length) + " listed");
    }
}

std::size_t FrameAllocator::LiveFrames() {
    if constexpr (!kInvariantChecks) return 0;
    return static_cast<std::size_t>(std::max<std::int64_t>(FreeLists().live, 0));
}

}  // namespace platform::detail
