#pragma once
#include <cstddef>

namespace platform {

/// Heap blocks recycled by size for objects made and dropped all through play (routine frames,
/// tweens): a freed block waits for the next object of its size, so the heap is asked only when
/// more of a size live at once than ever before. Per thread, no lock; blocks past the largest
/// size class go to the heap as ever.
class RecycledBlocks {
 public:
  static void* Take(std::size_t size);
  /// `size` as given to Take.
  static void Give(void* block, std::size_t size) noexcept;
};

}  // namespace platform
