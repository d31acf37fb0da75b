/*
 * Turns an elapsed fraction of time into eased progress and converts eases to and from names.
 * EaseValue settles both ends itself and hands Raw only fractions strictly between 0 and 1; Raw
 * then picks the curve's formula. The name lookups and AllEases draw on one constant table, so a
 * new ease needs an enumerator, a row there and a case in Raw.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace platform {

namespace {
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

struct Entry {
  Ease ease;
  std::string_view name;
};
// Rows must follow the enum's order, because kAll copies them as they stand and AllEases promises
// that order. The name lookups compare fields and would work in any order.
constexpr std::array kEases{
    Entry{Ease::InQuad, "inQuad"},       Entry{Ease::OutQuad, "outQuad"},
    Entry{Ease::InOutQuad, "inOutQuad"}, Entry{Ease::Linear, "linear"},
    Entry{Ease::InCubic, "inCubic"},     Entry{Ease::OutCubic, "outCubic"},
    Entry{Ease::InOutCubic, "inOutCubic"}, Entry{Ease::InQuart, "inQuart"},
    Entry{Ease::OutQuart, "outQuart"},   Entry{Ease::InOutQuart, "inOutQuart"},
    Entry{Ease::InSine, "inSine"},       Entry{Ease::OutSine, "outSine"},
    Entry{Ease::InOutSine, "inOutSine"}, Entry{Ease::InExpo, "inExpo"},
    Entry{Ease::OutExpo, "outExpo"},     Entry{Ease::InOutExpo, "inOutExpo"},
    Entry{Ease::InCirc, "inCirc"},       Entry{Ease::OutCirc, "outCirc"},
    Entry{Ease::InOutCirc, "inOutCirc"}, Entry{Ease::InBack, "inBack"},
    Entry{Ease::OutBack, "outBack"},     Entry{Ease::InOutBack, "inOutBack"},
    Entry{Ease::InElastic, "inElastic"}, Entry{Ease::OutElastic, "outElastic"},
    Entry{Ease::InOutElastic, "inOutElastic"}, Entry{Ease::InBounce, "inBounce"},
    Entry{Ease::OutBounce, "outBounce"}, Entry{Ease::InOutBounce, "inOutBounce"},
};

constexpr std::array<Ease, kEases.size()> kAll = [] {
  std::array<Ease, kEases.size()> out{};
  for (std::size_t i = 0; i < kEases.size(); ++i) out[i] = kEases[i].ease;
  return out;
}();

// Four parabolas of equal steepness that meet at 1. As n is d squared, the first reaches 1 at t =
// 1/d; the second, with its low point 0.75 at 1.5/d, gives 7.5625 * (0.5/2.75)^2 + 0.75 = 1 at t =
// 2/d. Changing one constant alone opens a jump between arcs.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Needs t within 0 to 1, or the Circ square roots can turn NaN. The InOut curves join two
// half-size copies at 0.5: for InOutQuad, 2 * 0.25 and 1 - 2 * 0.25 both give 0.5.
float Raw(Ease e, float t) {
  constexpr float pi = glm::pi<float>();
  const float u = 1.f - t;
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.f - u * u;
    case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - 2.f * u * u;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.f - u * u * u;
    case Ease::InOutCubic: return t < 0.5f ? 4.f * t * t * t : 1.f - 4.f * u * u * u;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1.f - u * u * u * u;
    case Ease::InOutQuart: return t < 0.5f ? 8.f * t * t * t * t : 1.f - 8.f * u * u * u * u;
    case Ease::InSine: return 1.f - std::cos(t * pi / 2.f);
    case Ease::OutSine: return std::sin(t * pi / 2.f);
    case Ease::InOutSine: return 0.5f - 0.5f * std::cos(t * pi);
    case Ease::InExpo: return std::exp2(10.f * t - 10.f);
    case Ease::OutExpo: return 1.f - std::exp2(-10.f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? 0.5f * std::exp2(20.f * t - 10.f) : 1.f - 0.5f * std::exp2(-20.f * t + 10.f);
    case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc: return std::sqrt(1.f - u * u);
    case Ease::InOutCirc:
      return t < 0.5f ? 0.5f * (1.f - std::sqrt(1.f - 4.f * t * t))
                      : 0.5f * (1.f + std::sqrt(1.f - 4.f * u * u));
    // Negative until t passes kBack / (kBack + 1), about 0.63: the pull backwards before the rise.
    case Ease::InBack: return t * t * ((kBack + 1.f) * t - kBack);
    case Ease::OutBack: return 1.f - u * u * ((kBack + 1.f) * u - kBack);
    case Ease::InOutBack: {
      const float s = 2.f * t, r = 2.f * u;
      return t < 0.5f ? 0.5f * s * s * ((kBackInOut + 1.f) * s - kBackInOut)
                      : 1.f - 0.5f * r * r * ((kBackInOut + 1.f) * r - kBackInOut);
    }
    case Ease::InElastic:
      return -std::exp2(10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * (2.f * pi / 3.f));
    case Ease::OutElastic:
      return std::exp2(-10.f * t) * std::sin((10.f * t - 0.75f) * (2.f * pi / 3.f)) + 1.f;
    // The phase shift makes the sine -1 at t = 0.5, so both halves give 0.5 there and join without
    // a jump.
    case Ease::InOutElastic: {
      const float s = std::sin((20.f * t - 11.125f) * (2.f * pi / 4.5f));
      return t < 0.5f ? -0.5f * std::exp2(20.f * t - 10.f) * s
                      : 0.5f * std::exp2(-20.f * t + 10.f) * s + 1.f;
    }
    case Ease::InBounce: return 1.f - OutBounce(u);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? 0.5f * (1.f - OutBounce(1.f - 2.f * t)) : 0.5f * (1.f + OutBounce(2.f * t - 1.f));
  }
  // Reached only by a value that is no enumerator, which then runs linearly.
  return t;
}
}  // namespace

// The negated comparison also catches NaN, which gives 0.
float EaseValue(Ease ease, float t) {
  // The exponential and elastic curves only approach their ends; the ends are exact.
  if (!(t > 0.f)) return 0.f;
  if (t >= 1.f) return 1.f;
  return Raw(ease, t);
}

std::string_view EaseName(Ease ease) {
  for (const Entry& e : kEases)
    if (e.ease == ease) return e.name;
  return "linear";
}

// The match is exact and case-sensitive: "outExpo" is found, "OutExpo" is not.
std::optional<Ease> EaseFromName(std::string_view name) {
  for (const Entry& e : kEases)
    if (e.name == name) return e.ease;
  return std::nullopt;
}

std::span<const Ease> AllEases() { return kAll; }

}  // namespace platform
