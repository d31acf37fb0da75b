#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// An absolute http or https address that is safe to hand to the system's browser: checked
/// byte by byte against the address grammar (RFC 3986), with a host that is a DNS name, an
/// IPv4 address or a bracketed IPv6 address, an optional port, and no user name or password.
/// Everything else (other schemes, relative addresses, spaces, control or non-ASCII bytes,
/// characters an address cannot hold, broken %-escapes) is refused.
class WebAddress {
 public:
  /// Longest address accepted, in bytes.
  static constexpr std::size_t kMaxLength = 4096;

  /// The address in `text`, taken exactly as written (no trimming); nothing if refused, and
  /// then `whyNot` (if given) says what is wrong.
  static std::optional<WebAddress> Parse(std::string_view text, std::string* whyNot = nullptr);

  /// The address exactly as given.
  const std::string& Text() const { return text; }
  /// "http" or "https", lower case whatever the address wrote.
  const std::string& Scheme() const { return scheme; }
  /// The host as written (brackets kept for IPv6).
  const std::string& Host() const { return host; }
  /// The port, if the address names one.
  std::optional<int> Port() const { return port; }

 private:
  std::string text;
  std::string scheme;
  std::string host;
  std::optional<int> port;
};

}  // namespace platform
