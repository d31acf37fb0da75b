#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gumbrawl_fuzz {

/// The fuzzing harnesses, linked by the libFuzzer targets (fuzz/FuzzMain.cpp) and by the replay
/// test of make test, so a stored input runs through exactly the code the fuzzer ran.
/// An entry returns 0; a broken promise prints one line to stderr and aborts.
class FuzzHarnesses {
 public:
  using Entry = int (*)(const std::uint8_t* data, std::size_t size);
  struct Harness {
    const char* name;  // also the folder of its seeds (fuzz/corpus/NAME) and failed inputs (fuzz/regressions/NAME)
    Entry entry;
  };

  static std::span<const Harness> All();
  /// nullptr when no harness has that name.
  static const Harness* Find(std::string_view name);

  /// Stops the run as a crash would, naming the harness and the promise broken.
  [[noreturn]] static void Broken(const char* harness, const std::string& what);
  /// A message for the player or the terminal stays one line: no control character in it.
  static void OneLine(const char* harness, std::string_view message);
  /// The log is silenced for the whole process: a fuzzer runs millions of inputs.
  static void QuietLog();
  /// The input split at each occurrence of `separator` (always at least one piece).
  static std::vector<std::string> Split(const std::uint8_t* data, std::size_t size, std::string_view separator);
};

int FuzzLevels(const std::uint8_t* data, std::size_t size);
int FuzzOutfits(const std::uint8_t* data, std::size_t size);
int FuzzProps(const std::uint8_t* data, std::size_t size);
int FuzzDataReader(const std::uint8_t* data, std::size_t size);
int FuzzScript(const std::uint8_t* data, std::size_t size);
int FuzzCommandLine(const std::uint8_t* data, std::size_t size);
int FuzzFlagLists(const std::uint8_t* data, std::size_t size);
int FuzzSettingsDb(const std::uint8_t* data, std::size_t size);
int FuzzCompositeFormat(const std::uint8_t* data, std::size_t size);
int FuzzWebAddress(const std::uint8_t* data, std::size_t size);

}  // namespace gumbrawl_fuzz
