#pragma once
#include <cstdint>

/// Heap allocations made through operator new in this process (the bench binary replaces the
/// global operator new to count them). Read it before and after the code under test.
class AllocationCount {
 public:
  static std::uint64_t Calls();
  static std::uint64_t Bytes();
};
