// Every seed and every input that once broke a harness runs through it again. A broken promise
// aborts, so each harness is its own test (its own process under CTest).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "harnesses/FuzzHarnesses.h"

namespace {

namespace fs = std::filesystem;
using gumbrawl_fuzz::FuzzHarnesses;

// A directory that does not exist gives an empty list, so a harness without a regressions folder
// just adds no inputs. Sorting fixes the order, since directory iteration promises none.
std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  if (fs::is_directory(dir))
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.is_regular_file() && entry.path().filename() != "README.md") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> HarnessNames() {
  std::vector<std::string> names;
  for (const FuzzHarnesses::Harness& h : FuzzHarnesses::All()) names.emplace_back(h.name);
  return names;
}

class FuzzReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzReplay, SeedsAndFormerFailuresPass) {
  const FuzzHarnesses::Harness* harness = FuzzHarnesses::Find(GetParam());
  // The pointer is used in the loop below, so a name that finds nothing has to end the test here.
  ASSERT_NE(harness, nullptr);
  const fs::path root = fs::path(GUMBRAWL_SOURCE_DIR) / "fuzz";
  const std::vector<fs::path> seeds = FilesIn(root / "corpus" / GetParam());
  EXPECT_FALSE(seeds.empty()) << "each harness starts from a checked-in seed corpus";
  std::vector<fs::path> inputs = seeds;
  for (const fs::path& f : FilesIn(root / "regressions" / GetParam())) inputs.push_back(f);
  for (const fs::path& file : inputs) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    // Stream buffer iterators read unformatted, so whitespace bytes reach the harness too. An
    // empty file gives size 0.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(harness->entry(bytes.data(), bytes.size()), 0);
  }
}

// The harness name serves as lookup key, folder name and test suffix; gtest wants such suffixes
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Harnesses, FuzzReplay, ::testing::ValuesIn(HarnessNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
