/*
 * Checks the two number conversions: a float to the double its shortest decimal names, and text to
 * a double or nothing. Hand-picked tables pin the exact answers and the edge cases, while a digest
 * over a wide sweep of floats catches any difference the table misses. Results are compared for
 * exact equality, so signed zeros and NaN, which equality cannot judge, get checks of their own.
 */
#include "platform/core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

// Every build runs these: the native one checks the expectations against its standard library,
// the browser one (whose standard library has no float conversions) its own routines against them.

namespace {

using platform::NumberText::ParseDouble;
using platform::NumberText::ShortestFloat;

TEST(NumberText, ShortestFloatIsTheShortestDecimalThatReadsBack) {
  struct Case {
    float value;
    double expected;
  };
  // Hexadecimal literals fix the float's exact bits, so the input does not depend on a decimal
  // conversion. Widening 0x1.99999ap-4f directly would give about 0.1000000015, whereas the
  // expected answer is the double 0.1.
  const Case cases[] = {
      {0x1.47ae14p-6f, 0.02},
      {0x1.555556p-2f, 0.33333334},
      {0x1p+24f, 16777216.0},
      {0x1p-126f, 1.1754944e-38},             // the smallest normal
      {0x1p-149f, 1e-45},                     // the smallest subnormal
      {0x1.fffffep+127f, 3.4028235e+38},      // the largest
      {-0x1.4p+1f, -2.5},
      {0x1.99999ap-4f, 0.1},
      {0x1p-10f, 0.0009765625},
      {0x1p+90f, 1.2379401e+27},
      {0x1p-100f, 7.888609e-31},
      {0x1p+60f, 1.1529215e+18},
      {0x1.5798ecp-27f, 9.999999e-09},
      {0x1.312dp+23f, 1e+07},
      {0x1.e240cap+16f, 123456.79},
      {0x1.333334p-2f, 0.3},
      {0.0f, 0.0},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortestFloat(c.value), c.expected) << std::hexfloat << c.value;
  // -0.0 equals 0.0, so only the sign bit can show that the sign survived.
  EXPECT_TRUE(std::signbit(ShortestFloat(-0.0f)));
}

// A fingerprint of the answers for a spread of 66,111 floats (every 65,537th bit pattern, every
// power of two and both its neighbours), taken from the native build's standard library.
TEST(NumberText, ShortestFloatAgreesWithTheNativeBuildAcrossTheRange) {
  std::uint64_t digest = 1469598103934665603ull;
  int count = 0;
  const auto add = [&](float value) {
    const double shown = ShortestFloat(value);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &shown, sizeof bits);
    // Bytes are taken by shifting, lowest first, so the digest does not depend on the machine's
    // byte order. Each step feeds the next, so the order of the add calls matters too.
    for (int i = 0; i < 8; ++i) {
      digest ^= (bits >> (8 * i)) & 0xff;
      digest *= 1099511628211ull;
    }
    ++count;
  };
  // The counter is 64 bits wide because the last pattern is exactly 0xffffffff; a 32-bit one would
  // wrap and never leave the loop.
  for (std::uint64_t pattern = 0; pattern <= 0xffffffffull; pattern += 0x10001) {
    const auto bits32 = static_cast<std::uint32_t>(pattern);
    float value = 0.f;
    std::memcpy(&value, &bits32, sizeof value);
    if (std::isfinite(value)) add(value);
  }
  // Starts at the smallest subnormal, whose lower neighbour is zero, and ends at the largest power
  // of two, whose upper neighbour is still finite.
  for (int exponent = -149; exponent <= 127; ++exponent) {
    const float power = std::ldexp(1.f, exponent);
    add(power);
    add(std::nextafter(power, 0.f));
    add(std::nextafter(power, std::numeric_limits<float>::infinity()));
  }
  // 65,536 patterns less 256 infinities and NaNs leave 65,280; 277 exponents times three add 831.
  // Values met twice count twice.
  EXPECT_EQ(count, 66111);
  EXPECT_EQ(digest, 0x9cb2a5e785e280ccull);
}

TEST(NumberText, ParseDoubleTakesWholeNumbersOnly) {
  struct Case {
    const char* text;
    std::optional<double> expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Text is refused unless all of it is a number, so stray spaces, a leading plus or an unfinished
  // exponent give nothing. Range matters as well: 1e-310 is subnormal and accepted, but 1e400 and
  // 1e-400 are refused rather than turned into infinity or zero.
  const Case cases[] = {
      {"0.5", 0.5},        {"5.", 5.0},          {".5", 0.5},          {"-.5", -0.5},
      {"1e+5", 1e5},       {"1E5", 1e5},         {"2.5e-3", 2.5e-3},   {"1e-310", 1e-310},
      {"0.016666666666666666", 0.016666666666666666},                  {"007", 7.0},
      {"inf", inf},        {"INF", inf},         {"-Infinity", -inf},
      {"", std::nullopt},  {"+1", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt},
      {"1e", std::nullopt}, {"1e+", std::nullopt}, {"0x10", std::nullopt}, {".", std::nullopt},
      {"-", std::nullopt}, {"1.2.3", std::nullopt}, {"infinit", std::nullopt}, {"nan(", std::nullopt},
      {"1e400", std::nullopt}, {"-1e400", std::nullopt}, {"1e-400", std::nullopt}, {"1,5", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<double> parsed = ParseDouble(c.text);
    ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << "'" << c.text << "'";
    if (parsed) {
      EXPECT_EQ(*parsed, *c.expected) << "'" << c.text << "'";
    }
  }
  EXPECT_TRUE(std::signbit(*ParseDouble("-0")));
  // NaN is unequal even to itself, so these cannot sit in the table above.
  for (const char* text : {"nan", "NaN", "-nan", "nan(payload_1)"}) {
    const std::optional<double> parsed = ParseDouble(text);
    ASSERT_TRUE(parsed.has_value()) << text;
    EXPECT_TRUE(std::isnan(*parsed)) << text;
  }
}

}  // namespace
