/*
 * Keeps freed blocks in per-thread lists by size class: Give pushes a block on the front, Take
 * pops it from there, and listed blocks are not returned to the heap.
 */
#include "platform/core/RecycledBlocks.h"

#include <new>

namespace platform {

namespace {

// Free blocks by size class, linked through their own first bytes.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 64;
struct FreeBlock {
  FreeBlock* next;
};
thread_local FreeBlock* freeBlocks[kClasses] = {};

// Rounds up: 1 to 64 bytes give class 1, 65 give class 2; the largest recycled size is 63 * 64 =
// 4032 bytes.
std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }

}  // namespace

void* RecycledBlocks::Take(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  if (FreeBlock* f = freeBlocks[c]) {
    freeBlocks[c] = f->next;
    return f;
  }
  // The whole class size is allocated, so the block fits any later request of its class.
  return ::operator new(c * kGrain);
}

void RecycledBlocks::Give(void* block, std::size_t size) noexcept {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) {
    ::operator delete(block);
    return;
  }
  auto* f = static_cast<FreeBlock*>(block);
  f->next = freeBlocks[c];
  freeBlocks[c] = f;
}

}  // namespace platform
