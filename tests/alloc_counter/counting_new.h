#pragma once
// Counts heap allocations in a test binary. Linking this library replaces
// the global operator new and delete (every plain and nothrow form, so each
// block is freed the way it was made) with counting, malloc-backed ones.
// Link it only into binaries whose tests count allocations.

#include <cstdint>

namespace test_alloc {

// Allocations made through operator new since the program started.
std::uint64_t AllocationCount();

}  // namespace test_alloc
