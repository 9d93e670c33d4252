#pragma once
// Recycles coroutine frames by size class so that routines started every
// frame cost no heap allocation once the game has warmed up.
//
// One set of free lists serves every scheduler in the process (frames are
// plain memory; single-threaded, like the frame loop). Checked builds (see
// platform/core/invariant.h) also count the frames in each list and those
// handed out, so Validate can tell a frame freed twice (the list then loops
// and two routines would share one frame) or freed without being handed out.

#include <cstddef>

namespace platform::detail {

class FrameAllocator {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* frame, std::size_t size) noexcept;

    // Stops the program when a free list's length disagrees with the count of
    // frames returned to it, or more frames came back than went out. Does
    // nothing in builds without the checks (nothing is counted there).
    static void Validate();
    // Frames handed out and not yet freed (checked builds; 0 otherwise).
    static std::size_t LiveFrames();
};

}  // namespace platform::detail
