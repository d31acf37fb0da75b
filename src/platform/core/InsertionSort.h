#pragma once
#include <iterator>
#include <utility>

namespace platform {

/// Sorts [first, last) by `less`, equal elements kept in their order, as std::stable_sort does,
/// but without asking for memory: for the handful of elements a frame sorts.
template <class It, class Less>
void InsertionSort(It first, It last, Less less) {
  if (first == last) return;
  for (It i = std::next(first); i != last; ++i) {
    auto moving = std::move(*i);
    It j = i;
    for (; j != first && less(moving, *std::prev(j)); --j) *j = std::move(*std::prev(j));
    *j = std::move(moving);
  }
}

}  // namespace platform
