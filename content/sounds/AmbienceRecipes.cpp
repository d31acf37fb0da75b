#include "sounds/AmbienceRecipes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <tuple>
#include <utility>

#include "sounds/SoundBuffer.h"
#include "sounds/StateVariableFilter.h"

namespace NALVEX::Gumbrawl {

namespace {

constexpr int kRate = AmbienceRecipes::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr float kPeak = 0.5f;
constexpr float kRms = 0.08f;

std::size_t Size() { return std::size_t(AmbienceRecipes::kSeconds * kRate); }  // the cycle of the swells

// The loop's own white noise: played round and round, it is periodic by construction.
std::vector<float> Noise(std::uint32_t seed) { return SoundBuffer::Noise(kRate, AmbienceRecipes::kSeconds, seed); }

// 0..1, `cycles` whole cycles over the loop, starting at `phase` cycles.
double Swell(std::size_t i, double cycles, double phase = 0.0) {
  return 0.5 - 0.5 * std::cos(kTwoPi * (cycles * double(i) / double(Size()) + phase));
}

using Pass = StateVariableFilter::Pass;

template <typename CutoffAt>
std::vector<float> FilterLoop(std::vector<float> s, Pass pass, CutoffAt cutoffAt, float q) {
  StateVariableFilter::RunLoop(s, kRate, pass, cutoffAt, q);
  return s;
}

// One loudness for every arena, with the peak capped.
std::vector<float> Finish(SoundBuffer& out) {
  out.Loudness(kRms, kPeak);
  return std::move(out.Samples());
}

}  // namespace

std::vector<float> AmbienceRecipes::Harbour() {
  SoundBuffer out(kRate, kSeconds);
  // Water: low noise in three slow swells, a brighter wash on each crest.
  const std::vector<float> water = FilterLoop(Noise(501), Pass::Low, [](std::size_t) { return 380.f; }, 0.7f);
  const std::vector<float> wash =
      FilterLoop(Noise(502), Pass::Band, [](std::size_t i) { return float(900.0 + 700.0 * Swell(i, 3.0)); }, 0.9f);
  for (std::size_t i = 0; i < out.Size(); ++i)
    out.Samples()[i] = float(water[i] * (0.35 + 0.65 * Swell(i, 3.0)) + 0.35 * wash[i] * Swell(i, 3.0, 0.1));
  // A gull far off: a falling cry, twice, the second answering.
  for (const auto& [at, from, to] : {std::tuple{1.3f, 1900.f, 1250.f}, std::tuple{4.4f, 1750.f, 1150.f}})
    for (int cry = 0; cry < 2; ++cry)
      out.AddPartial({.frequency = from, .endFrequency = to, .amplitude = 0.05f, .start = at + 0.28f * cry,
                      .seconds = 0.24f, .attack = 0.03f, .decay = 0.f, .release = 0.08f},
                     true);
  return Finish(out);
}

std::vector<float> AmbienceRecipes::Bazaar() {
  SoundBuffer out(kRate, kSeconds);
  // Voices: two bands of noise whose levels wander at unrelated whole-cycle rates.
  const std::vector<float> low = FilterLoop(Noise(601), Pass::Band, [](std::size_t) { return 420.f; }, 1.4f);
  const std::vector<float> high = FilterLoop(Noise(602), Pass::Band, [](std::size_t) { return 1100.f; }, 1.8f);
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double a = 0.45 + 0.3 * Swell(i, 7.0) + 0.25 * Swell(i, 11.0, 0.3);
    const double b = 0.4 + 0.35 * Swell(i, 13.0, 0.6) + 0.25 * Swell(i, 5.0, 0.2);
    out.Samples()[i] = float(low[i] * a + 0.5 * high[i] * b);
  }
  // Clinks of metal at a stall.
  for (const auto& [at, hz] : {std::pair{0.8f, 2400.f}, std::pair{2.9f, 3100.f}, std::pair{3.05f, 2650.f},
                               std::pair{5.2f, 2800.f}})
    for (float ratio : {1.f, 2.76f})
      out.AddPartial({.frequency = hz * ratio, .amplitude = 0.04f / ratio, .start = at, .seconds = 0.5f,
                      .attack = 0.001f, .decay = 0.09f / ratio},
                     true);
  return Finish(out);
}

std::vector<float> AmbienceRecipes::Neon() {
  SoundBuffer out(kRate, kSeconds);
  // Rain: a soft band of noise, the hiss's top taken off, steady but for a slow breath.
  const std::vector<float> rain = FilterLoop(
      FilterLoop(Noise(701), Pass::Band, [](std::size_t) { return 2200.f; }, 0.5f), Pass::Low,
      [](std::size_t) { return 5000.f; }, 0.6f);
  for (std::size_t i = 0; i < out.Size(); ++i) out.Samples()[i] = float(0.5 * rain[i] * (0.8 + 0.2 * Swell(i, 2.0)));
  // The signs' hum: 60 Hz and its first harmonics (whole cycles in 6 s).
  for (auto [hz, level] : {std::pair{60.f, 0.05f}, std::pair{120.f, 0.035f}, std::pair{180.f, 0.015f}})
    out.AddPartial({.frequency = hz, .amplitude = level, .start = 0.f, .seconds = float(kSeconds), .attack = 0.f,
                    .release = 0.f},
                   true);
  // Drips off the awnings.
  for (const auto& [at, hz] : {std::pair{0.6f, 1300.f}, std::pair{1.9f, 1550.f}, std::pair{3.3f, 1200.f},
                               std::pair{4.1f, 1700.f}, std::pair{5.5f, 1400.f}})
    out.AddPartial({.frequency = hz, .endFrequency = hz * 1.5f, .amplitude = 0.12f, .start = at, .seconds = 0.06f,
                    .attack = 0.001f, .decay = 0.02f},
                   true);
  return Finish(out);
}

std::vector<float> AmbienceRecipes::Rooftop() {
  SoundBuffer out(kRate, kSeconds);
  // Wind: a resonant band that rises and falls with two gusts.
  const std::vector<float> wind = FilterLoop(
      Noise(801), Pass::Band, [](std::size_t i) { return float(320.0 + 650.0 * Swell(i, 2.0, 0.15)); }, 2.5f);
  // The city below: a low, even rumble.
  const std::vector<float> city = FilterLoop(Noise(802), Pass::Low, [](std::size_t) { return 140.f; }, 0.7f);
  for (std::size_t i = 0; i < out.Size(); ++i)
    out.Samples()[i] = float(wind[i] * (0.3 + 0.7 * Swell(i, 2.0, 0.15)) + 0.8 * city[i]);
  return Finish(out);
}

std::size_t AmbienceRecipes::LoopSize() { return SoundBuffer::SizeFor(kRate, kSeconds); }

}  // namespace NALVEX::Gumbrawl
