#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Composite formatting of texts: "{0}" stands for the first argument, "{1}" for the
/// second, and so on; "{{" and "}}" are one literal brace. An item may carry a width,
/// "{0,8}" (right-aligned in 8 characters) or "{0,-8}" (left-aligned), and a format after a
/// colon, "{0:x}", which texts ignore. Spaces may follow the index and stand around the
/// width. A brace that opens or closes no item, an item that is not of that shape, or an
/// index past the arguments fails the whole text: no partial result.
class CompositeFormat {
 public:
  /// Indexes and widths must stay below this (larger ones are format errors).
  static constexpr std::size_t kLimit = 1'000'000;

  struct Result {
    bool ok = false;
    /// The filled text; empty when !ok.
    std::string text;
    /// What is wrong and at which byte of the format, when !ok.
    std::string error;
    explicit operator bool() const { return ok; }
  };

  /// Fills `format` with `args`; widths count bytes.
  static Result Format(std::string_view format, const std::vector<std::string>& args);
};

}  // namespace platform
