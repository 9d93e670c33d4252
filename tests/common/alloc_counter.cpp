/*
 * Replaces the global allocation operators with counting ones. Each form of new goes through
 * Allocate or AllocateAligned, which count first and then take the block from the C heap; the
 * throwing forms add OrThrow, while the nothrow forms hand a null straight back. Blocks from
 * malloc and aligned_alloc are both released by free, which is why the delete forms can all be the
 * same call.
 */
#include "common/alloc_counter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Both atomics are constant-initialised, so they are ready even for allocations made by static
// constructors.
std::atomic<std::uint64_t> gAllocations{0};
std::atomic<int> gTraces{0};

// Runs before the memory is taken, so a failed allocation is counted too. Relaxed order is enough
// because no other data is published through the counter.
void Count() {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (gTraces.load(std::memory_order_relaxed) <= 0) return;
    gTraces.fetch_sub(1);
    // backtrace takes no memory through operator new, so this cannot recurse.
    void* frames[24];
    // At most 24 frames are kept, the innermost ones. The output goes straight to descriptor 2,
    // since a stream or backtrace_symbols could allocate in the middle of an allocation.
    const int count = backtrace(frames, 24);
    const char line[] = "--- allocation\n";
    (void)!write(2, line, sizeof(line) - 1);
    backtrace_symbols_fd(frames, count, 2);
}

void* Allocate(std::size_t size) noexcept {
    Count();
    // malloc(0) may return null, which OrThrow would take for a failure, so an empty request asks
    // for one byte.
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t align) noexcept {
    Count();
    // aligned_alloc wants a size that is a whole number of alignments.
    const std::size_t a = static_cast<std::size_t>(align);
    // Rounds up: size 20 at alignment 16 gives (20 + 15) / 16 * 16 = 32. Size 0 stays 0, and the
    // next line then asks for one whole alignment.
    const std::size_t rounded = (size + a - 1) / a * a;
    return std::aligned_alloc(a, rounded == 0 ? a : rounded);
}

void* OrThrow(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

namespace alloc_counter {
std::uint64_t AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }
// Sets the number of traces left rather than adding to it.
void TraceAllocations(int count) { gTraces.store(count); }
}  // namespace alloc_counter

void* operator new(std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new[](std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    return OrThrow(AllocateAligned(size, align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return OrThrow(AllocateAligned(size, align));
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, align);
}

// free ignores null, as delete must, and needs neither the size nor the alignment that other forms
// are given.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
