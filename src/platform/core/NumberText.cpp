#include "platform/core/NumberText.h"

#include <cmath>

#if defined(__EMSCRIPTEN__)
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#else
#include <charconv>
#endif

namespace platform::NumberText {

#if !defined(__EMSCRIPTEN__)

double ShortestFloat(float value) {
  char buffer[32];
  const auto printed = std::to_chars(buffer, buffer + sizeof buffer, value);
  double widened = value;
  std::from_chars(buffer, printed.ptr, widened);
  return widened;
}

std::optional<double> ParseDouble(std::string_view text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

#else

// The browser's standard library has no floating-point to_chars or from_chars. These give
// the same values from the C library's correctly rounded conversions.

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
  return true;
}

// A decimal of `mantissa` × 10^`exponent` as text strtod and strtof read.
std::string Decimal(long long mantissa, int exponent) {
  char text[48];
  std::snprintf(text, sizeof text, "%llde%d", mantissa, exponent);
  return text;
}

}  // namespace

double ShortestFloat(float value) {
  if (!std::isfinite(value) || value == 0.0f) return value;
  // Fewest digits first; of a length, the correctly rounded one, else a neighbour that still
  // reads back (near a power of two the interval that reads back is lopsided).
  for (int digits = 1; digits <= 9; ++digits) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
    const char* e = text;
    while (*e && *e != 'e') ++e;
    long long mantissa = 0;
    bool negative = false;
    for (const char* c = text; c < e; ++c) {
      if (*c == '-') negative = true;
      if (*c >= '0' && *c <= '9') mantissa = mantissa * 10 + (*c - '0');
    }
    const int exponent = std::atoi(e + 1) - (digits - 1);
    if (negative) mantissa = -mantissa;
    double best = 0.0;
    bool found = false;
    for (const long long candidate : {mantissa, mantissa - 1, mantissa + 1}) {
      const std::string decimal = Decimal(candidate, exponent);
      if (std::strtof(decimal.c_str(), nullptr) != value) continue;
      const double read = std::strtod(decimal.c_str(), nullptr);
      if (!found || std::fabs(read - value) < std::fabs(best - value)) best = read;
      found = true;
      if (candidate == mantissa) break;
    }
    if (found) {
      // std::to_chars writes the shorter of the fixed and the scientific form (fixed on a tie),
      // and a fixed form past the digits is the float's exact integer, not the digits padded
      // with zeros (34156552, not 34156550): both read back, only one is what native prints.
      const int decimalExponent = exponent + digits - 1;
      const int exponentDigits = std::abs(decimalExponent) >= 100 ? 3 : 2;
      const int scientificLength = digits + (digits > 1 ? 1 : 0) + 2 + exponentDigits;
      if (decimalExponent + 1 > digits && decimalExponent + 1 <= scientificLength) return static_cast<double>(value);
      return best;
    }
  }
  return value;  // nine digits always read back; not reached
}

std::optional<double> ParseDouble(std::string_view text) {
  std::string_view rest = text;
  const bool negative = !rest.empty() && rest.front() == '-';
  if (negative) rest.remove_prefix(1);
  const auto signedValue = [negative](double v) { return negative ? -v : v; };
  if (StartsWithNoCase(rest, "inf")) {
    if (rest.size() == 3 || (rest.size() == 8 && StartsWithNoCase(rest, "infinity"))) return signedValue(HUGE_VAL);
    return std::nullopt;
  }
  if (StartsWithNoCase(rest, "nan")) {
    // "nan" or "nan(" letters, digits and underscores ")".
    std::string_view tail = rest.substr(3);
    if (!tail.empty()) {
      if (tail.front() != '(' || tail.back() != ')') return std::nullopt;
      for (const char c : tail.substr(1, tail.size() - 2))
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return std::nullopt;
    }
    return signedValue(std::nan(""));
  }
  std::size_t i = 0, digits = 0;
  bool nonZero = false;
  const auto digitRun = [&] {
    while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9') {
      nonZero = nonZero || rest[i] != '0';
      ++i;
      ++digits;
    }
  };
  digitRun();
  if (i < rest.size() && rest[i] == '.') {
    ++i;
    digitRun();
  }
  if (digits == 0) return std::nullopt;
  if (i < rest.size() && (rest[i] == 'e' || rest[i] == 'E')) {
    // An exponent without digits is not part of the number, so the text is not whole.
    std::size_t j = i + 1;
    if (j < rest.size() && (rest[j] == '+' || rest[j] == '-')) ++j;
    const std::size_t first = j;
    while (j < rest.size() && rest[j] >= '0' && rest[j] <= '9') ++j;
    if (j == first) return std::nullopt;
    i = j;
  }
  if (i != rest.size()) return std::nullopt;
  const std::string copy(rest);
  const double value = std::strtod(copy.c_str(), nullptr);
  // Out of a double's range either way: too large, or so small it reads as zero.
  if (std::isinf(value) || (value == 0.0 && nonZero)) return std::nullopt;
  return signedValue(value);
}

#endif

}  // namespace platform::NumberText
