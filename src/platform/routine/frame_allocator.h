#pragma once
// Recycles coroutine frames by size class so that routines started every
// frame cost no heap allocation once the game has warmed up.

#include <cstddef>

namespace platform::detail {

class FrameAllocator {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* frame, std::size_t size) noexcept;
};

}  // namespace platform::detail
