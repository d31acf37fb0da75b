#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/RecycledBlocks.h"

using platform::RecycledBlocks;

namespace {

// A freed block serves the next object of its size class and only that class; blocks alive
// together are distinct, and sizes past the classes go to the heap and back.
TEST(RecycledBlocksTest, FreedBlocksServeTheirOwnSizeClassAgain) {
  void* a = RecycledBlocks::Take(100);
  void* b = RecycledBlocks::Take(100);
  ASSERT_NE(a, b);
  std::memset(a, 0xAB, 100);
  std::memset(b, 0xCD, 100);
  RecycledBlocks::Give(a, 100);
  void* small = RecycledBlocks::Take(40);
  EXPECT_NE(small, a) << "another size class";
  EXPECT_EQ(RecycledBlocks::Take(128), a) << "the same class (65..128 bytes) takes the freed block";
  void* huge = RecycledBlocks::Take(1 << 20);
  std::memset(huge, 0, 1 << 20);
  RecycledBlocks::Give(huge, 1 << 20);
  for (void* p : {a, b}) RecycledBlocks::Give(p, 100);
  RecycledBlocks::Give(small, 40);
}

}  // namespace
