#pragma once
// Counts heap allocations in a test or benchmark binary. Linking this library
// replaces the global operator new and delete (every plain, nothrow and
// aligned form, so each block is freed the way it was made) with counting,
// malloc-backed ones. Link it only into binaries that count allocations.

#include <cstdint>

namespace alloc_counter {

// Allocations made through operator new since the program started, on any
// thread.
std::uint64_t AllocationCount();

// Prints a backtrace of each of the next `count` allocations to stderr, to
// find where a frame allocates; 0 stops it.
void TraceAllocations(int count);

}  // namespace alloc_counter
