#pragma once
// Counts heap allocations made through the global operator new of this
// benchmark binary (replaced in alloc_counter.cpp).

#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();
// Prints a backtrace of the next `count` allocations to stderr (diagnostics).
void TraceAllocations(int count);

}  // namespace bench
