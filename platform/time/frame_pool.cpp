/*
 * Keeps freed blocks in per-thread lists by 64-byte size class and hands them out again before
 * asking the heap.
 */
#include "platform/time/frame_pool.hpp"

#include <array>
#include <new>

namespace engine::frame_pool {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;  // pooled up to 4 KiB

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::array<FreeBlock*, kClasses> heads{};
    std::size_t cached = 0;
    ~Pool() {
        for (auto*& head : heads) {
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
    }
};

thread_local Pool pool;

std::size_t ClassOf(std::size_t bytes) {
    return (bytes + kGranule - 1) / kGranule;
}

}  // namespace

void* Allocate(std::size_t bytes) {
    const std::size_t c = ClassOf(bytes);
    if (c >= kClasses) return ::operator new(bytes);
    if (FreeBlock* b = pool.heads[c]) {
        pool.heads[c] = b->next;
        --pool.cached;
        return b;
    }
    // Takes the full class size: 100 bytes are class 2 and get 128, so the block fits any later
    // request of that class.
    return ::operator new(c* kGranule);
}

void Release(void* block, std::size_t bytes) {
    // `bytes` must give the same class as at allocation, or a later Allocate could return a block
    // that is too small.
    const std::size_t c = ClassOf(bytes);
    if (c >= kClasses) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = pool.heads[c];
    pool.heads[c] = b;
    ++pool.cached;
}

std::size_t CachedBlocks() {
    return pool.cached;
}

}  // namespace engine::frame_pool
