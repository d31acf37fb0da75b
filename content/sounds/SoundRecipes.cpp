#include "sounds/SoundRecipes.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/core/Assert.h"
#include "sounds/SoundBuffer.h"
#include "sounds/StateVariableFilter.h"

namespace NALVEX::Gumbrawl {

namespace {

constexpr int kRate = SoundRecipes::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr std::size_t kRetune = StateVariableFilter::kRetune;

using Partial = SoundBuffer::Partial;
using Pass = StateVariableFilter::Pass;

std::vector<float> Noise(double seconds, std::uint32_t seed) { return SoundBuffer::Noise(kRate, seconds, seed); }

void Filter(std::vector<float>& s, Pass pass, float cutoff, float q) {
  StateVariableFilter::Run(s, kRate, pass, cutoff, q);
}

template <typename CutoffAt>
void FilterLoop(std::vector<float>& s, Pass pass, CutoffAt cutoffAt, float q) {
  StateVariableFilter::RunLoop(s, kRate, pass, cutoffAt, q);
}

// A linear rise over `attack` then an exponential fall with time constant `decay`.
void Envelope(std::vector<float>& s, double attack, double decay) {
  const double fall = std::exp(-1.0 / (decay * kRate));
  const double rise = std::max(1.0, attack * kRate);
  double level = 1.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double ramp = double(i) < rise ? double(i) / rise : 1.0;
    s[i] = static_cast<float>(s[i] * ramp * level);
    level *= fall;
  }
}

// A struck bar or small bell: inharmonic partials whose higher ones die first. The detuned
// twin of the fundamental beats slowly, which is what makes a ping shimmer.
void AddBell(SoundBuffer& out, float hz, float level, double at, double decay, bool wrap = false,
             float seconds = 1.f) {
  struct Mode {
    float ratio, amplitude, decayShare;
  };
  constexpr std::array<Mode, 4> kModes{{{1.f, 1.f, 1.f}, {1.0035f, 0.45f, 1.2f}, {2.76f, 0.35f, 0.35f},
                                        {5.40f, 0.15f, 0.15f}}};
  for (const Mode& m : kModes)
    out.AddPartial({.frequency = hz * m.ratio, .amplitude = level * m.amplitude, .start = float(at),
                    .seconds = seconds, .attack = 0.0006f, .decay = float(decay) * m.decayShare},
                   wrap);
}

// A pitched note of `harmonics` partials falling off as 1/n^tilt, the upper ones decaying
// sooner, with a slightly sharp twin of the fundamental for width. Glides when `endHz` > 0.
struct Note {
  float hz;
  double at;
  float seconds;
  float level;
  float decay;
  float attack = 0.004f;
  int harmonics = 8;
  float tilt = 1.1f;
  float endHz = 0.f;
};

void AddNote(SoundBuffer& out, const Note& n) {
  for (int h = 1; h <= n.harmonics; ++h) {
    const float amplitude = n.level / std::pow(float(h), n.tilt);
    out.AddPartial({.frequency = n.hz * float(h),
                    .endFrequency = n.endHz > 0.f ? n.endHz * float(h) : 0.f,
                    .amplitude = amplitude,
                    .start = float(n.at),
                    .seconds = n.seconds,
                    .attack = n.attack,
                    .decay = n.decay / (1.f + 0.35f * float(h - 1)),
                    .release = 0.03f});
  }
  out.AddPartial({.frequency = n.hz * 1.003f, .endFrequency = n.endHz > 0.f ? n.endHz * 1.003f : 0.f,
                  .amplitude = 0.3f * n.level, .start = float(n.at), .seconds = n.seconds,
                  .attack = n.attack, .decay = n.decay, .release = 0.03f});
}

// Ends a one-shot: no click at the last sample, and a level that leaves headroom.
std::vector<float> Finish(SoundBuffer& out, float peak, double fadeOut) {
  out.FadeOut(fadeOut);
  out.Normalize(peak);
  return std::move(out.Samples());
}

// 0.5 - 0.5 cos: a smooth throb from 0 to 1 and back, `cycles` times over the loop.
double Throb(std::size_t i, std::size_t size, double cycles) {
  return 0.5 - 0.5 * std::cos(kTwoPi * cycles * double(i) / double(size));
}

// The one-shots' and loops' lengths, in seconds; the *Size functions read them too.
constexpr float kCoinsLoop = 0.6f;
constexpr double kWinSeconds = 1.45, kLoseSeconds = 1.65, kUnlockSeconds = 1.0;
constexpr std::array<double, SoundRecipes::kButtonVariants> kButtonSeconds{0.045, 0.075, 0.075, 0.085, 0.06};
constexpr float kRageLoop = 2.f;
constexpr double kWarningCueSeconds = 0.32;

std::size_t Size(double seconds) { return SoundBuffer::SizeFor(kRate, seconds); }

struct PunchVoice {
  float bodyHz, bodyEndHz, bodyDecay, thudCutoff, slapCentre, slapDecay, seconds;
  std::uint32_t seed;
};
// A jab, a heavier hook, a snappy cross and a deep kick.
constexpr std::array<PunchVoice, SoundRecipes::kPunchVariants> kPunches{{
    {150.f, 48.f, 0.045f, 520.f, 3200.f, 0.012f, 0.22f, 101},
    {118.f, 42.f, 0.060f, 380.f, 2300.f, 0.016f, 0.27f, 211},
    {185.f, 62.f, 0.034f, 700.f, 4300.f, 0.009f, 0.18f, 307},
    {96.f, 38.f, 0.075f, 300.f, 1700.f, 0.022f, 0.32f, 401},
}};

struct BladeVoice {
  float swishLow, swishHigh, ringHz, seconds, peakAt;
  std::uint32_t seed;
};
constexpr std::array<BladeVoice, SoundRecipes::kBladeVariants> kBlades{{
    {900.f, 5200.f, 2150.f, 0.34f, 0.11f, 503},
    {700.f, 4400.f, 2480.f, 0.38f, 0.14f, 601},
    {1100.f, 6000.f, 1870.f, 0.30f, 0.09f, 709},
}};

}  // namespace

std::vector<float> SoundRecipes::Punch(int variant) {
  PLATFORM_ASSERT(variant >= 0 && variant < kPunchVariants, "SoundRecipes::Punch: variant is 0..3");
  const PunchVoice& v = kPunches[static_cast<std::size_t>(variant)];
  SoundBuffer out(kRate, v.seconds);
  // The body's pitch falls fast, like a struck drum skin: that fall is what reads as weight.
  out.AddPartial({.frequency = v.bodyHz, .endFrequency = v.bodyEndHz, .amplitude = 0.9f,
                  .seconds = 0.6f * v.seconds, .attack = 0.0015f, .decay = v.bodyDecay, .release = 0.02f});
  std::vector<float> thud = Noise(v.seconds, v.seed);
  Filter(thud, Pass::Low, v.thudCutoff, 0.8f);
  Envelope(thud, 0.001, 0.03);
  out.Add(thud, 0.0, 1.4f);
  std::vector<float> slap = Noise(v.seconds, v.seed + 1);
  Filter(slap, Pass::Band, v.slapCentre, 1.2f);
  Envelope(slap, 0.0003, v.slapDecay);
  out.Add(slap, 0.0, 0.7f);
  out.Normalize(1.f);
  out.Saturate(1.8f);
  return Finish(out, 0.9f, 0.01);
}

std::vector<float> SoundRecipes::Blade(int variant) {
  PLATFORM_ASSERT(variant >= 0 && variant < kBladeVariants, "SoundRecipes::Blade: variant is 0..2");
  const BladeVoice& v = kBlades[static_cast<std::size_t>(variant)];
  SoundBuffer out(kRate, v.seconds);
  std::vector<float> swish = Noise(v.seconds, v.seed);
  StateVariableFilter band(kRate, v.swishLow, 1.8f);
  const double peak = v.peakAt * kRate;
  const double fall = std::exp(-1.0 / (0.05 * kRate));
  double tail = 1.0;
  for (std::size_t i = 0; i < swish.size(); ++i) {
    // Swells as the blade speeds up, then dies away; the band rides up and down with it, the
    // Doppler-like sweep that says "swing".
    double level;
    if (double(i) < peak) {
      level = (double(i) / peak) * (double(i) / peak);
    } else {
      level = tail;
      tail *= fall;
    }
    if (i % kRetune == 0) band.Set(v.swishLow * std::pow(v.swishHigh / v.swishLow, float(level)), 1.8f);
    swish[i] = static_cast<float>(level) * band.Process(swish[i]).band;
  }
  out.Add(swish, 0.0);
  out.Normalize(1.f);
  struct Mode {
    float ratio, amplitude, decay;
  };
  // Ratios of a free bar, not of a string: inharmonic is what sounds like steel.
  constexpr std::array<Mode, 5> kRing{{{1.f, 0.5f, 0.25f}, {1.004f, 0.4f, 0.25f}, {1.51f, 0.35f, 0.16f},
                                       {2.32f, 0.3f, 0.12f}, {3.88f, 0.15f, 0.06f}}};
  for (const Mode& m : kRing)
    out.AddPartial({.frequency = v.ringHz * m.ratio, .amplitude = 0.35f * m.amplitude, .start = v.peakAt,
                    .seconds = v.seconds - v.peakAt, .attack = 0.001f, .decay = m.decay, .release = 0.02f});
  return Finish(out, 0.75f, 0.02);
}

std::vector<float> SoundRecipes::Coins() {
  constexpr float kLoop = kCoinsLoop;
  struct Ping {
    float at, hz, level;
  };
  // Uneven gaps and notes, so the loop trickles instead of ticking like a clock.
  constexpr std::array<Ping, 8> kPings{{{0.00f, 1568.f, 1.f}, {0.07f, 1976.f, 0.7f}, {0.15f, 1760.f, 0.85f},
                                        {0.21f, 2349.f, 0.6f}, {0.30f, 1568.f, 0.95f}, {0.37f, 2093.f, 0.65f},
                                        {0.44f, 1976.f, 0.8f}, {0.52f, 2349.f, 0.7f}}};
  SoundBuffer out(kRate, kLoop);
  // Wrapped: each ping's tail rings on into the loop's start, so the seam is inaudible.
  for (const Ping& p : kPings) AddBell(out, p.hz, p.level, p.at, 0.16, true, 2.f * kLoop);
  out.Normalize(0.6f);
  return std::move(out.Samples());
}

std::vector<float> SoundRecipes::Win() {
  SoundBuffer out(kRate, kWinSeconds);
  constexpr std::array<float, 4> kArpeggio{523.25f, 659.26f, 783.99f, 1046.5f};  // C5 E5 G5 C6
  for (std::size_t i = 0; i < kArpeggio.size(); ++i)
    AddNote(out, {.hz = kArpeggio[i], .at = 0.09 * double(i), .seconds = 0.5f, .level = 0.5f, .decay = 0.18f});
  constexpr std::array<float, 4> kChord{523.25f, 1046.5f, 1318.5f, 1568.f};  // C5 C6 E6 G6
  for (float hz : kChord) AddNote(out, {.hz = hz, .at = 0.38, .seconds = 1.05f, .level = 0.4f, .decay = 0.45f});
  return Finish(out, 0.75f, 0.12);
}

std::vector<float> SoundRecipes::Lose() {
  SoundBuffer out(kRate, kLoseSeconds);
  constexpr std::array<float, 3> kFigure{392.f, 311.13f, 293.66f};  // G4 Eb4 D4
  for (std::size_t i = 0; i < kFigure.size(); ++i)
    AddNote(out, {.hz = kFigure[i], .at = 0.22 * double(i), .seconds = 0.3f, .level = 0.5f, .decay = 0.25f,
                  .attack = 0.015f, .harmonics = 6, .tilt = 1.6f});
  // The last note, C4, sags towards B3 as it fades: a sigh rather than a cadence.
  AddNote(out, {.hz = 261.63f, .at = 0.66, .seconds = 0.99f, .level = 0.55f, .decay = 0.6f, .attack = 0.02f,
                .harmonics = 6, .tilt = 1.6f, .endHz = 244.f});
  return Finish(out, 0.7f, 0.15);
}

std::vector<float> SoundRecipes::Unlock() {
  SoundBuffer out(kRate, kUnlockSeconds);
  constexpr std::array<float, 6> kRise{1318.5f, 1661.2f, 1975.5f, 2637.f, 3322.4f, 3951.1f};  // E major, up
  for (std::size_t i = 0; i < kRise.size(); ++i)
    AddBell(out, kRise[i], 1.f - 0.08f * float(i), 0.04 * double(i), 0.25);
  struct Twinkle {
    float at, hz;
  };
  constexpr std::array<Twinkle, 5> kTwinkles{
      {{0.30f, 5274.f}, {0.36f, 4699.f}, {0.43f, 6272.f}, {0.50f, 5274.f}, {0.58f, 7040.f}}};
  for (const Twinkle& t : kTwinkles) AddBell(out, t.hz, 0.25f, t.at, 0.08);
  std::vector<float> shimmer = Noise(1.0, 811);
  Filter(shimmer, Pass::High, 6000.f, 0.7f);
  Envelope(shimmer, 0.15, 0.18);
  out.Add(shimmer, 0.05, 0.12f);
  return Finish(out, 0.7f, 0.1);
}

std::vector<float> SoundRecipes::Button(int variant) {
  PLATFORM_ASSERT(variant >= 0 && variant < kButtonVariants, "SoundRecipes::Button: variant is 0..4");
  switch (variant) {
    case 0: {  // a dry tick
      SoundBuffer out(kRate, kButtonSeconds[std::size_t(variant)]);
      std::vector<float> click = Noise(0.045, 907);
      Filter(click, Pass::Band, 3800.f, 1.4f);
      Envelope(click, 0.0003, 0.004);
      out.Add(click, 0.0);
      out.AddPartial({.frequency = 1800.f, .amplitude = 0.6f, .seconds = 0.045f, .attack = 0.0005f, .decay = 0.008f});
      return Finish(out, 0.5f, 0.005);
    }
    case 1:    // a blip up
    case 2: {  // and one down
      const bool up = variant == 1;
      SoundBuffer out(kRate, kButtonSeconds[std::size_t(variant)]);
      const float from = up ? 520.f : 1180.f, to = up ? 1040.f : 640.f;
      out.AddPartial({.frequency = from, .endFrequency = to, .amplitude = 1.f, .seconds = 0.07f,
                      .attack = 0.002f, .decay = 0.035f, .release = 0.01f});
      out.AddPartial({.frequency = 2.f * from, .endFrequency = 2.f * to, .amplitude = 0.25f, .seconds = 0.07f,
                      .attack = 0.002f, .decay = 0.02f, .release = 0.01f});
      return Finish(out, 0.5f, 0.005);
    }
    case 3: {  // two quick rising blips
      SoundBuffer out(kRate, kButtonSeconds[std::size_t(variant)]);
      out.AddPartial({.frequency = 880.f, .seconds = 0.03f, .attack = 0.002f, .decay = 0.02f, .release = 0.006f});
      out.AddPartial({.frequency = 1320.f, .start = 0.042f, .seconds = 0.035f, .attack = 0.002f, .decay = 0.02f,
                      .release = 0.006f});
      return Finish(out, 0.5f, 0.005);
    }
    default: {  // a wooden knock
      SoundBuffer out(kRate, kButtonSeconds[std::size_t(variant)]);
      out.AddPartial({.frequency = 620.f, .seconds = 0.06f, .attack = 0.0005f, .decay = 0.014f});
      out.AddPartial({.frequency = 1470.f, .amplitude = 0.6f, .seconds = 0.06f, .attack = 0.0005f, .decay = 0.009f});
      out.AddPartial({.frequency = 2350.f, .amplitude = 0.3f, .seconds = 0.06f, .attack = 0.0005f, .decay = 0.005f});
      std::vector<float> click = Noise(0.06, 1009);
      Filter(click, Pass::Low, 1200.f, 0.7f);
      Envelope(click, 0.0002, 0.003);
      out.Add(click, 0.0, 1.5f);
      return Finish(out, 0.5f, 0.005);
    }
  }
}

std::vector<float> SoundRecipes::RageLoop() {
  // Every frequency and modulation makes whole cycles in the loop's 2 s (multiples of 0.5 Hz),
  // so the sum is periodic; attack and release are off so nothing marks the seam.
  constexpr float kLoop = kRageLoop;
  constexpr double kThrobs = 6.0;  // 3 a second
  SoundBuffer out(kRate, kLoop);
  const Partial steady{.seconds = kLoop, .attack = 0.f, .release = 0.f};
  // Half a cycle in, a sum-of-sines saw is mid-ramp: the seam falls on a smooth stretch.
  for (int h = 1; h <= 30; ++h) {  // a 55 Hz saw, band-limited to what the filter lets through
    Partial p = steady;
    p.frequency = 55.f * float(h);
    p.amplitude = 1.f / float(h);
    p.phase = 0.5f * float(h);
    out.AddPartial(p, true);
  }
  for (int h = 1; h <= 15; ++h) {  // its twin 0.5 Hz sharp: a slow churn in the buzz
    Partial p = steady;
    p.frequency = 55.5f * float(h);
    p.amplitude = 0.6f / float(h);
    p.phase = 0.5f * float(h);
    out.AddPartial(p, true);
  }
  Partial sub = steady;
  sub.frequency = 27.5f;
  sub.amplitude = 0.6f;
  out.AddPartial(sub, true);

  std::vector<float>& buzz = out.Samples();
  const std::size_t n = buzz.size();
  // The filter opens on each throb (the growl's "wah") and a little wider once per loop.
  const auto growl = [n](std::size_t i) {
    return float(160.0 + 1100.0 * std::pow(Throb(i, n, kThrobs), 2.0) + 150.0 * Throb(i, n, 1.0));
  };
  FilterLoop(buzz, Pass::Low, growl, 2.5f);
  std::vector<float> grit = Noise(kLoop, 1201);
  FilterLoop(grit, Pass::Low, [](std::size_t) { return 500.f; }, 0.7f);
  for (std::size_t i = 0; i < n; ++i) {
    const double throb = 0.45 + 0.55 * Throb(i, n, kThrobs);
    buzz[i] = static_cast<float>(throb * (buzz[i] + 2.0 * grit[i]));
  }
  out.Normalize(1.f);
  out.Saturate(1.5f);
  out.Normalize(0.5f);
  return std::move(out.Samples());
}


std::size_t SoundRecipes::PunchSize(int variant) {
  PLATFORM_ASSERT(variant >= 0 && variant < kPunchVariants, "SoundRecipes::PunchSize: variant is 0..3");
  return Size(kPunches[static_cast<std::size_t>(variant)].seconds);
}
std::size_t SoundRecipes::BladeSize(int variant) {
  PLATFORM_ASSERT(variant >= 0 && variant < kBladeVariants, "SoundRecipes::BladeSize: variant is 0..2");
  return Size(kBlades[static_cast<std::size_t>(variant)].seconds);
}
std::size_t SoundRecipes::ButtonSize(int variant) {
  PLATFORM_ASSERT(variant >= 0 && variant < kButtonVariants, "SoundRecipes::ButtonSize: variant is 0..4");
  return Size(kButtonSeconds[static_cast<std::size_t>(variant)]);
}
std::size_t SoundRecipes::CoinsSize() { return Size(kCoinsLoop); }
std::size_t SoundRecipes::WinSize() { return Size(kWinSeconds); }
std::size_t SoundRecipes::LoseSize() { return Size(kLoseSeconds); }
std::size_t SoundRecipes::UnlockSize() { return Size(kUnlockSeconds); }
std::size_t SoundRecipes::RageLoopSize() { return Size(kRageLoop); }
std::size_t SoundRecipes::WarningCueSize() { return Size(kWarningCueSeconds); }

std::vector<float> SoundRecipes::WarningCue() {
  SoundBuffer out(kRate, kWarningCueSeconds);
  // A falling fourth, high and reedy: it cuts through the music and the fight without
  // sounding like a hit or a click.
  AddNote(out, {.hz = 1568.f, .at = 0.0, .seconds = 0.12f, .level = 1.f, .decay = 0.09f, .attack = 0.003f,
                .harmonics = 5, .tilt = 0.8f});
  AddNote(out, {.hz = 1175.f, .at = 0.14, .seconds = 0.15f, .level = 0.9f, .decay = 0.1f, .attack = 0.003f,
                .harmonics = 5, .tilt = 0.8f});
  return Finish(out, 0.75f, 0.03);
}

}  // namespace NALVEX::Gumbrawl
