// The share text's composite format ("{0}", "{1,-5}", "{{"): any format and arguments (NUL
// separated, the format first) give a text within the limit or a reason; braces left out of
// the format mean the text is the format itself.
#include <string>
#include <vector>

#include "FuzzHarnesses.h"
#include "platform/os/CompositeFormat.h"

namespace gumbrawl_fuzz {

int FuzzCompositeFormat(const std::uint8_t* data, std::size_t size) {
  FuzzHarnesses::QuietLog();
  const char* h = "composite_format";
  std::vector<std::string> pieces = FuzzHarnesses::Split(data, size, std::string_view("\0", 1));
  const std::string format = pieces.front();
  pieces.erase(pieces.begin());
  const platform::CompositeFormat::Result r = platform::CompositeFormat::Format(format, pieces);
  if (r.ok != r.error.empty()) FuzzHarnesses::Broken(h, "ok and the reason disagree: " + r.error);
  FuzzHarnesses::OneLine(h, r.error);
  if (r.ok && r.text.size() > platform::CompositeFormat::kLimit)
    FuzzHarnesses::Broken(h, "a text of " + std::to_string(r.text.size()) + " bytes");
  if (format.find_first_of("{}") == std::string::npos && (!r.ok || r.text != format))
    FuzzHarnesses::Broken(h, "a format without braces did not come out as itself");
  return 0;
}

}  // namespace gumbrawl_fuzz
