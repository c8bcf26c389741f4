#pragma once
// Counts the bytes the benchmark process allocates through operator new, so a benchmark can
// report bytes per operation in steady state.
#include <cstddef>

namespace bench {
std::size_t AllocatedBytes();
std::size_t AllocationCount();
}  // namespace bench
