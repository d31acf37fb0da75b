#pragma once
#include <optional>
#include <string_view>
#include <vector>

namespace NALVEX::Gumbrawl {

/// The files of content/data, as they were when the game was built, carried inside the binary
/// (the build turns them into one generated source, see EmbedData.cmake), so the game finds its
/// data whatever folder it runs in. The texts live as long as the program.
class EmbeddedData {
 public:
  /// The bytes of content/data/`fileName` (a bare file name such as "levels.json"); nothing if
  /// no such file was built in.
  static std::optional<std::string_view> Find(std::string_view fileName);
  /// The names of every file built in.
  static std::vector<std::string_view> Names();
};

}  // namespace NALVEX::Gumbrawl
