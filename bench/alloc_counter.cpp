/*
 * Replaces the ordinary global new and delete to keep running totals of bytes requested and calls
 * made. Deletes subtract nothing, so measure by the difference of two readings.
 */
#include "alloc_counter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> gBytes{0};
std::atomic<std::size_t> gCount{0};
}  // namespace

namespace bench {
std::size_t AllocatedBytes() {
    return gBytes.load(std::memory_order_relaxed);
}
std::size_t AllocationCount() {
    return gCount.load(std::memory_order_relaxed);
}
}  // namespace bench

void* operator new(std::size_t n) {
    gBytes.fetch_add(n, std::memory_order_relaxed);
    gCount.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for a failure.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
