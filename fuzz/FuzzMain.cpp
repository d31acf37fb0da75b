// One libFuzzer target per harness: GUMBRAWL_FUZZ_HARNESS names which (see CMakeLists.txt).
#include <cstddef>
#include <cstdint>

#include "harnesses/FuzzHarnesses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const gumbrawl_fuzz::FuzzHarnesses::Harness* harness =
      gumbrawl_fuzz::FuzzHarnesses::Find(GUMBRAWL_FUZZ_HARNESS);
  return harness->entry(data, size);
}
