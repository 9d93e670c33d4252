#include "platform/routine/frame_allocator.h"

#include <array>
#include <new>

namespace platform::detail {
namespace {

constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClassCount = 64;  // frames up to 4 KiB are recycled

struct FreeNode {
    FreeNode* next;
};

std::array<FreeNode*, kClassCount>& FreeLists() {
    static std::array<FreeNode*, kClassCount> lists{};
    return lists;
}

std::size_t ClassOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes - 1; }

}  // namespace

void* FrameAllocator::Allocate(std::size_t size) {
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass >= kClassCount) return ::operator new(size);
    FreeNode*& head = FreeLists()[sizeClass];
    if (head) {
        FreeNode* node = head;
        head = node->next;
        return node;
    }
    return ::operator new((sizeClass + 1) * kClassBytes);
}

void FrameAllocator::Free(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass >= kClassCount) {
        ::operator delete(frame);
        return;
    }
    auto* node = static_cast<FreeNode*>(frame);
    node->next = FreeLists()[sizeClass];
    FreeLists()[sizeClass] = node;
}

}  // namespace platform::detail
