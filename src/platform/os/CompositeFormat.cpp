/*
 * Expands numbered items in one left-to-right pass over the bytes and copies the other text
 * across. The loop and its two small helpers share one position, which the helpers move past
 * spaces and digits. The first malformed brace or item returns at once, dropping the text built so
 * far.
 */
#include "platform/os/CompositeFormat.h"

#include <utility>

namespace platform {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

CompositeFormat::Result Fail(std::string what, std::size_t at) {
  return {false, {}, what + " at byte " + std::to_string(at)};
}

}  // namespace

CompositeFormat::Result CompositeFormat::Format(std::string_view format,
                                                const std::vector<std::string>& args) {
  std::string out;
  out.reserve(format.size());
  std::size_t pos = 0;
  const std::size_t end = format.size();
  const auto skipSpaces = [&] {
    while (pos < end && format[pos] == ' ') ++pos;
  };
  // Reads digits below kLimit; false if there are none or too many.
  const auto readNumber = [&](std::size_t& value) {
    if (pos >= end || !IsDigit(format[pos])) return false;
    value = 0;
    while (pos < end && IsDigit(format[pos])) {
      value = value * 10 + static_cast<std::size_t>(format[pos] - '0');
      // Testing after each digit keeps the value from overflowing, however many digits follow.
      if (value >= kLimit) return false;
      ++pos;
    }
    return true;
  };

  while (pos < end) {
    const char c = format[pos];
    if (c == '}') {
      if (pos + 1 < end && format[pos + 1] == '}') {
        out += '}';
        pos += 2;
        continue;
      }
      return Fail("a '}' that closes no item", pos);
    }
    if (c != '{') {
      out += c;
      ++pos;
      continue;
    }
    if (pos + 1 < end && format[pos + 1] == '{') {
      out += '{';
      pos += 2;
      continue;
    }

    // Most item errors point at the opening brace, not at the byte where reading stopped.
    const std::size_t itemStart = pos;
    ++pos;
    std::size_t index = 0;
    if (!readNumber(index)) return Fail("an item without an index below 1000000", itemStart);
    skipSpaces();
    std::size_t width = 0;
    bool leftAlign = false;
    if (pos < end && format[pos] == ',') {
      ++pos;
      skipSpaces();
      if (pos < end && format[pos] == '-') {
        leftAlign = true;
        ++pos;
      }
      if (!readNumber(width)) return Fail("an item with a bad width", itemStart);
      skipSpaces();
    }
    if (pos < end && format[pos] == ':') {
      // Texts have no formats of their own: the format only has to be well formed.
      while (++pos < end && format[pos] != '}')
        if (format[pos] == '{') return Fail("a '{' inside an item's format", pos);
    }
    if (pos >= end || format[pos] != '}') return Fail("an item that is not closed by '}'", itemStart);
    ++pos;
    // Checked only after the closing brace, so a malformed item is reported as such even when its
    // index is too high.
    if (index >= args.size())
      return Fail(
          "item {" + std::to_string(index) + "} with only " + std::to_string(args.size()) + " argument(s)",
          itemStart);

    const std::string& arg = args[index];
    // Compared first because the unsigned difference would wrap. Width 5 with "abc" pads 2; width
    // 2 pads none and cuts nothing.
    const std::size_t pad = width > arg.size() ? width - arg.size() : 0;
    if (!leftAlign) out.append(pad, ' ');
    out += arg;
    if (leftAlign) out.append(pad, ' ');
  }
  return {true, std::move(out), {}};
}

}  // namespace platform
