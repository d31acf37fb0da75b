// The outside-link reader: any text is refused with a reason, or read as an http(s) address
// whose parts read the same again from its own text.
#include <string>

#include "FuzzHarnesses.h"
#include "platform/os/WebAddress.h"

namespace gumbrawl_fuzz {

int FuzzWebAddress(const std::uint8_t* data, std::size_t size) {
  FuzzHarnesses::QuietLog();
  const char* h = "web_address";
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string why;
  const auto address = platform::WebAddress::Parse(text, &why);
  if (!address) {
    if (why.empty()) FuzzHarnesses::Broken(h, "refused without a reason");
    FuzzHarnesses::OneLine(h, why);
    return 0;
  }
  if (address->Text() != text) FuzzHarnesses::Broken(h, "the text changed");
  if (address->Scheme() != "http" && address->Scheme() != "https") FuzzHarnesses::Broken(h, "scheme " + address->Scheme());
  if (address->Host().empty()) FuzzHarnesses::Broken(h, "no host");
  if (address->Port() && (*address->Port() < 0 || *address->Port() > 65535)) FuzzHarnesses::Broken(h, "a port out of range");
  const auto again = platform::WebAddress::Parse(address->Text());
  if (!again || again->Host() != address->Host() || again->Port() != address->Port() || again->Scheme() != address->Scheme())
    FuzzHarnesses::Broken(h, "its own text reads differently");
  return 0;
}

}  // namespace gumbrawl_fuzz
