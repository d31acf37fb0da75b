/*
 * Turns raw text into a WebAddress in one pass of increasingly specific checks, and stops at the
 * first failure. Parse first checks length, characters and %-escapes over the whole input, then
 * splits it into scheme, authority and tail, and checks each piece by its own rules. Later steps
 * rely on the earlier ones, so the order matters. Views into the input are used while parsing; the
 * result owns copies.
 */
#include "platform/os/WebAddress.h"

#include <cstdio>
#include <utility>

namespace platform {

namespace {

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsUnreserved(char c) { return IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool IsSubDelim(char c) {
  switch (c) {
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=': return true;
    default: return false;
  }
}
// The characters an address may hold anywhere; where each may stand is checked later.
bool IsAddressChar(char c) {
  return IsUnreserved(c) || IsSubDelim(c) || c == '%' || c == ':' || c == '/' || c == '?' || c == '#' ||
         c == '[' || c == ']' || c == '@';
}

std::string Shown(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u == 0x20) return "a space";
  if (u > 0x20 && u < 0x7f) return std::string("'") + c + "'";
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02x", u);
  return buf;
}

// Returns false so that a check can record its reason and fail in one statement. A null `whyNot`
// discards the reason.
bool Refuse(std::string* whyNot, std::string reason) {
  if (whyNot) *whyNot = std::move(reason);
  return false;
}

bool CheckHost(std::string_view host, std::string* whyNot) {
  if (host.empty()) return Refuse(whyNot, "no host");
  if (host.front() == '[') {
    // The shortest bracketed host has one character inside, so "[]" fails here. The inside is
    // checked by character only, not for a well-formed IPv6 address.
    if (host.size() < 3 || host.back() != ']')
      return Refuse(whyNot, "an IPv6 host must be written [address]");
    for (char c : host.substr(1, host.size() - 2))
      if (!IsHex(c) && c != ':' && c != '.') return Refuse(whyNot, "the IPv6 host holds " + Shown(c));
    return true;
  }
  // Browsers resolve names through DNS: letters, digits, '-', '.', '_' are all it needs.
  for (char c : host)
    if (!IsAlpha(c) && !IsDigit(c) && c != '-' && c != '.' && c != '_')
      return Refuse(whyNot, "the host holds " + Shown(c));
  return true;
}

}  // namespace

std::optional<WebAddress> WebAddress::Parse(std::string_view in, std::string* whyNot) {
  const auto refused = [&](std::string reason) -> std::optional<WebAddress> {
    Refuse(whyNot, std::move(reason));
    return std::nullopt;
  };
  if (in.empty()) return refused("empty");
  if (in.size() > kMaxLength) return refused("longer than " + std::to_string(kMaxLength) + " bytes");
  for (std::size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (!IsAddressChar(c))
      return refused(Shown(c) + " at byte " + std::to_string(i) + " cannot stand in an address");
    // The bounds test comes first so that the two lookahead reads stay inside the view: "%4" at
    // the very end is refused without reading past it.
    if (c == '%' && (i + 2 >= in.size() || !IsHex(in[i + 1]) || !IsHex(in[i + 2])))
      return refused("'%' at byte " + std::to_string(i) + " is not followed by two hex digits");
  }

  // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ), ended by ':'.
  std::size_t colon = 0;
  // The first character must be a letter; digits and signs count only after it. For
  // "example.com/a" the scan stops at '/', not ':', so the address is refused as relative.
  while (colon < in.size() && (IsAlpha(in[colon]) || (colon > 0 && (IsDigit(in[colon]) || in[colon] == '+' ||
                                                                    in[colon] == '-' || in[colon] == '.'))))
    ++colon;
  if (colon == 0 || colon == in.size() || in[colon] != ':') return refused("a relative address (no scheme)");
  std::string scheme;
  for (char c : in.substr(0, colon)) scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (scheme != "http" && scheme != "https") return refused("scheme '" + scheme + "' is not http or https");

  std::string_view rest = in.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return refused("no '//' and host after '" + scheme + ":'");
  rest.remove_prefix(2);
  // The authority runs to the first '/', '?' or '#'. With none of them the position is npos, and
  // the authority takes everything that is left.
  const std::size_t authorityEnd = rest.find_first_of("/?#");
  const std::string_view authority = rest.substr(0, authorityEnd);
  const std::string_view tail =
      authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);

  // A user part makes "https://trusted.example@elsewhere" look like the trusted site.
  if (authority.find('@') != std::string_view::npos) return refused("a user name or password in the address");
  std::string_view host = authority;
  std::optional<int> port;
  // A colon inside brackets belongs to the IPv6 address. In "[::1]" the last colon is at 3, before
  // the bracket at 4, so there is no port; in "[::1]:80" it is at 5, so "80" is the port.
  const std::size_t bracket = authority.rfind(']');
  const std::size_t portColon = authority.rfind(':');
  if (portColon != std::string_view::npos && (bracket == std::string_view::npos || portColon > bracket)) {
    host = authority.substr(0, portColon);
    const std::string_view digits = authority.substr(portColon + 1);
    if (!digits.empty()) {  // "host:" with no digits means the default port
      // Five digits at most keep the value at 99999 or below, so the sum cannot overflow before
      // the range check.
      if (digits.size() > 5) return refused("port '" + std::string(digits) + "' out of range");
      int value = 0;
      for (char c : digits) {
        if (!IsDigit(c)) return refused("port '" + std::string(digits) + "' is not a number");
        value = value * 10 + (c - '0');
      }
      if (value > 65535) return refused("port " + std::to_string(value) + " out of range");
      port = value;
    }
  }
  // CheckHost has already filled `whyNot`, so the refusal returns directly.
  if (!CheckHost(host, whyNot)) return std::nullopt;

  // Path, query and fragment: brackets belong to hosts only, and one '#' starts the fragment.
  bool inFragment = false;
  for (char c : tail) {
    if (c == '[' || c == ']') return refused(Shown(c) + " outside the host");
    if (c == '#') {
      if (inFragment) return refused("a second '#'");
      inFragment = true;
    }
  }

  WebAddress address;
  address.text = std::string(in);
  address.scheme = std::move(scheme);
  address.host = std::string(host);
  address.port = port;
  return address;
}

}  // namespace platform
