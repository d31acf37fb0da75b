/*
 * Checks the easing curves against a table of known values at the start, middle and end, along
 * with the conversion between eases and their names. A second test samples two curves against
 * their formulas and looks for jumps at the midpoint of all of them.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

using namespace platform;

namespace {

TEST(EaseTest, EveryNamedEaseAtStartMiddleAndEnd) {
  struct Case {
    Ease ease;
    const char* name;
    // The expected value at t = 0.5. For the cubic, 0.5 to the third power gives 0.125 going in
    // and 1 - 0.125 = 0.875 going out.
    float half;
  };
  const Case cases[] = {
      {Ease::Linear, "linear", 0.5f},
      {Ease::InQuad, "inQuad", 0.25f},
      {Ease::OutQuad, "outQuad", 0.75f},
      {Ease::InOutQuad, "inOutQuad", 0.5f},
      {Ease::InCubic, "inCubic", 0.125f},
      {Ease::OutCubic, "outCubic", 0.875f},
      {Ease::InOutCubic, "inOutCubic", 0.5f},
      {Ease::InQuart, "inQuart", 0.0625f},
      {Ease::OutQuart, "outQuart", 0.9375f},
      {Ease::InOutQuart, "inOutQuart", 0.5f},
      {Ease::InSine, "inSine", 1.f - std::sqrt(0.5f)},
      {Ease::OutSine, "outSine", std::sqrt(0.5f)},
      {Ease::InOutSine, "inOutSine", 0.5f},
      {Ease::InExpo, "inExpo", 1.f / 32.f},
      {Ease::OutExpo, "outExpo", 1.f - 1.f / 32.f},
      {Ease::InOutExpo, "inOutExpo", 0.5f},
      {Ease::InCirc, "inCirc", 1.f - std::sqrt(0.75f)},
      {Ease::OutCirc, "outCirc", std::sqrt(0.75f)},
      {Ease::InOutCirc, "inOutCirc", 0.5f},
      {Ease::InBack, "inBack", -0.0876975f},
      {Ease::OutBack, "outBack", 1.0876975f},
      {Ease::InOutBack, "inOutBack", 0.5f},
      {Ease::InElastic, "inElastic", -1.f / 64.f},
      {Ease::OutElastic, "outElastic", 1.f + 1.f / 64.f},
      {Ease::InOutElastic, "inOutElastic", 0.5f},
      {Ease::InBounce, "inBounce", 0.234375f},
      {Ease::OutBounce, "outBounce", 0.765625f},
      {Ease::InOutBounce, "inOutBounce", 0.5f},
  };
  // Compares counts only: an ease added without a row here fails the test.
  ASSERT_EQ(std::size(cases), AllEases().size()) << "every ease has a row";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EaseValue(c.ease, 0.f), 0.f);
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-5f);
    EXPECT_EQ(EaseValue(c.ease, 1.f), 1.f) << "the end is exact, even for curves that only approach it";
    // Input outside 0 to 1 is clamped to the nearer end.
    EXPECT_EQ(EaseValue(c.ease, -0.5f), 0.f);
    EXPECT_EQ(EaseValue(c.ease, 2.f), 1.f);
    EXPECT_EQ(EaseName(c.ease), c.name);
    EXPECT_EQ(EaseFromName(c.name), c.ease);
  }
  EXPECT_EQ(static_cast<int>(Ease::InQuad), 0) << "game data names the quadratic ease-in by 0";
  // Names carry no "ease" prefix, and an unknown name gives no value instead of a default curve.
  EXPECT_FALSE(EaseFromName("easeOutExpo").has_value());
}

TEST(EaseTest, CurvesThatMatterToTheGameFollowTheirFormulas) {
  // The loop leaves out t = 1, where the exponential formula gives about 0.999 but EaseValue
  // returns exactly 1.
  for (float t = 0.05f; t < 1.f; t += 0.05f) {
    EXPECT_NEAR(EaseValue(Ease::OutExpo, t), 1.f - std::exp2(-10.f * t), 1e-6f) << t;
    EXPECT_NEAR(EaseValue(Ease::InQuad, t), t * t, 1e-6f) << t;
  }
  // The in/out halves meet without a jump.
  const float justBelowHalf = std::nextafter(0.5f, 0.f);
  // Compares the last float below 0.5 with 0.5 itself, so a curve built from two halves cannot
  // step at the join.
  for (Ease e : AllEases()) EXPECT_NEAR(EaseValue(e, justBelowHalf), EaseValue(e, 0.5f), 1e-3f) << EaseName(e);
}

}  // namespace
