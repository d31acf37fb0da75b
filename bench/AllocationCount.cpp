/*
 * Replaces the global operator new and delete so that heap allocations can be counted. The new
 * forms pass through a plain or an aligned helper, which adds to two shared atomic totals and then
 * asks the C allocator for memory. The deletes leave the totals alone, so these show what was
 * requested over time, not what is still held.
 */
#include "AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Every form of the global operator new funnels through these two; the deletes free what they
// handed out. Relaxed counters: the benchmarks read them on the thread that allocates.
namespace {

// Constant-initialised, so allocations made by other static initialisers before main are already
// counted correctly.
std::atomic<std::uint64_t> calls{0};
std::atomic<std::uint64_t> bytes{0};

void* Allocate(std::size_t size) {
  calls.fetch_add(1, std::memory_order_relaxed);
  // Adds the size asked for, before the allocation is tried, so a failed attempt counts too.
  bytes.fetch_add(size, std::memory_order_relaxed);
  // malloc(0) may return null, which the throwing form would take for a failure; one byte gives a
  // real pointer.
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  calls.fetch_add(1, std::memory_order_relaxed);
  bytes.fetch_add(size, std::memory_order_relaxed);
  const auto alignment = static_cast<std::size_t>(align);
  // aligned_alloc wants a multiple of the alignment, so the size is rounded up: 100 bytes at
  // alignment 64 become 128, while the total grows by 100.
  return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

}  // namespace

std::uint64_t AllocationCount::Calls() { return calls.load(std::memory_order_relaxed); }
std::uint64_t AllocationCount::Bytes() { return bytes.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// The nothrow forms pass a null result on to the caller instead of throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  if (void* p = AllocateAligned(size, align)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, align);
}

// free takes memory from both malloc and aligned_alloc, so the size and alignment arguments of the
// other forms can be ignored.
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
