#pragma once
// A size-class pool for routine frames: a steady game allocates nothing per wait or per restart
// of a routine, because freed frames are kept for the next routine of the same size class.
// One pool per thread (the game's routines all live on the main thread); it frees its blocks
// when the thread ends.
#include <cstddef>

namespace engine::frame_pool {

void* Allocate(std::size_t bytes);
void Release(void* block, std::size_t bytes);
// Blocks currently kept for reuse (for tests and benchmarks).
std::size_t CachedBlocks();

}  // namespace engine::frame_pool
