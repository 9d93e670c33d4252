/*
 * Replaces the global operator new and delete so that each allocation made through them adds one
 * to a shared atomic counter. A benchmark reads the counter before and after its loop and takes
 * the difference. Plain and array forms share one helper and the aligned forms another; both draw
 * on the malloc family, which is why each delete can simply call free. A trace budget makes the
 * unaligned path print call stacks.
 */
#include "alloc_counter.h"

#include <execinfo.h>
#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> gAllocations{0};

std::atomic<int> gTrace{0};

void* Allocate(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (gTrace.load() > 0) {
        gTrace.fetch_sub(1);
        void* frames[24];
        const int count = backtrace(frames, 24);
        const char line[] = "--- allocation\n";
        (void)!write(2, line, sizeof(line) - 1);
        backtrace_symbols_fd(frames, count, 2);
    }
    // malloc(0) may return null, which the next line would take for exhausted memory and throw.
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 become 128. Zero stays
    // zero, hence the fallback to one whole unit.
    const std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace bench {
std::uint64_t AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }
void TraceAllocations(int count) { gTrace.store(count); }
}  // namespace bench

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
