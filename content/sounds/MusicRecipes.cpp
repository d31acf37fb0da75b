#include "sounds/MusicRecipes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>

#include "sounds/SoundBuffer.h"
#include "sounds/StateVariableFilter.h"

namespace NALVEX::Gumbrawl {

namespace {

constexpr int kRate = MusicRecipes::kSampleRate;
using Pass = StateVariableFilter::Pass;
static_assert(kRate * 60 % MusicRecipes::kMenuBpm == 0 && kRate * 60 % MusicRecipes::kFightBpm == 0 &&
              kRate * 60 % MusicRecipes::kBossBpm == 0);

float Hz(int midi) { return 440.f * std::pow(2.f, float(midi - 69) / 12.f); }

constexpr std::size_t kTableSize = 2048;

// One cycle of a tone whose harmonic h has level 1 / h^tilt, peaking at 1; one extra sample
// at the end so a read never wraps.
std::vector<float> Timbre(int harmonics, float tilt) {
  std::vector<float> t(kTableSize + 1);
  for (std::size_t i = 0; i <= kTableSize; ++i) {
    double v = 0.0;
    for (int h = 1; h <= harmonics; ++h)
      v += std::sin(2.0 * std::numbers::pi * h * double(i) / kTableSize) / std::pow(double(h), double(tilt));
    t[i] = float(v);
  }
  float peak = 0.f;
  for (float v : t) peak = std::max(peak, std::abs(v));
  for (float& v : t) v /= peak;
  return t;
}

float Read(const std::vector<float>& table, float phase) {
  const auto i = std::size_t(phase);
  const float frac = phase - float(i);
  return table[i] + frac * (table[i + 1] - table[i]);
}

// A loop under construction: times in beats, everything added wraps round the end.
int BeatSamples(int bpm) { return kRate * 60 / bpm; }
double LoopSeconds(int bpm) { return double(BeatSamples(bpm)) * MusicRecipes::kBeatsPerLoop / kRate; }

class Loop {
 public:
  explicit Loop(int bpm) : beat(BeatSamples(bpm)), buffer(kRate, LoopSeconds(bpm)) {}

  double Seconds(double beats) const { return beats * double(beat) / kRate; }

  // A tone of one timbre (a cycle of its harmonics, read by a phase accumulator), with a linear
  // attack, an exponential fall (time constant `decay` s, 0: none) and a linear release over
  // its last `release` s; `detune` adds a slightly sharp twin for width. A table read per sample
  // rather than a sine per harmonic keeps a few hundred notes in milliseconds.
  void Tone(double atBeat, double beats, float hz, float level, float attack, float decay, float release,
            const std::vector<float>& timbre, float detune = 0.f) {
    const std::size_t size = buffer.Size();
    const std::size_t start = std::size_t(std::llround(atBeat * beat)) % size;
    const std::size_t length = std::min(size, std::size_t(Seconds(beats) * kRate));
    const float fall = decay > 0.f ? float(std::exp(-1.0 / (double(decay) * kRate))) : 1.f;
    const float invRise = 1.f / std::max(1.f, attack * kRate);
    const float invRelease = 1.f / std::max(1.f, release * kRate);
    const float table = float(kTableSize);
    const float step = hz * table / kRate, twinStep = step * (1.f + detune);
    const float twinLevel = detune > 0.f ? 0.5f : 0.f, mainLevel = 1.f - twinLevel;
    float phase = 0.f, twin = 0.25f * table, env = level;
    std::vector<float>& out = buffer.Samples();
    std::size_t at = start;
    for (std::size_t i = 0; i < length; ++i) {
      const float ramp = std::min(1.f, std::min(float(i) * invRise, float(length - i) * invRelease));
      out[at] += env * ramp * (mainLevel * Read(timbre, phase) + twinLevel * Read(timbre, twin));
      phase += step;
      if (phase >= table) phase -= table;
      twin += twinStep;
      if (twin >= table) twin -= table;
      env *= fall;
      if (++at == size) at = 0;
    }
  }

  // A short sound made once, added at each of `beats` (wrapping).
  void Hits(const std::vector<float>& hit, std::initializer_list<double> beats, float gain) {
    for (double b : beats) buffer.Add(hit, Seconds(b), gain, /*wrap=*/true);
  }
  void HitsEvery(const std::vector<float>& hit, double first, double step, float gain) {
    for (double b = first; b < MusicRecipes::kBeatsPerLoop; b += step) buffer.Add(hit, Seconds(b), gain, true);
  }

  // One loudness for every loop (so a change of track does not jump), with the peak capped.
  std::vector<float> Finish() {
    buffer.Loudness(MusicRecipes::kRms, MusicRecipes::kPeak);
    return std::move(buffer.Samples());
  }

 private:
  int beat;  // samples
  SoundBuffer buffer;
};

// Percussion, each made once per loop. --------------------------------------------------------

// A falling sine thump with a soft click on top.
std::vector<float> Kick(float fromHz, float toHz, double seconds, double decay) {
  std::vector<float> s(std::size_t(seconds * kRate));
  double phase = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / kRate;
    const double hz = toHz + (fromHz - toHz) * std::exp(-t / 0.03);
    phase += 2.0 * std::numbers::pi * hz / kRate;
    const double fade = std::min(1.0, double(s.size() - i) / (0.01 * kRate));
    s[i] = float(std::sin(phase) * std::exp(-t / decay) * fade);
  }
  return s;
}

// Filtered noise with an exponential fall.
std::vector<float> Shaped(double seconds, std::uint32_t seed, StateVariableFilter::Pass pass, float cutoff, float q,
                          double decay) {
  std::vector<float> s = SoundBuffer::Noise(kRate, seconds, seed);
  StateVariableFilter::Run(s, kRate, pass, cutoff, q);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / kRate;
    const double fade = std::min({1.0, double(i) / 40.0, double(s.size() - i) / (0.005 * kRate)});
    s[i] = float(s[i] * std::exp(-t / decay) * fade);
  }
  return s;
}

std::vector<float> Snare() {
  std::vector<float> s = Shaped(0.22, 71, Pass::Band, 2400.f, 0.8f, 0.05);
  const std::vector<float> body = Kick(260.f, 180.f, 0.12, 0.03);
  for (std::size_t i = 0; i < body.size(); ++i) s[i] += 0.6f * body[i];
  return s;
}

struct Chord {
  int bass;                  // MIDI note of the bar's root, low
  std::array<int, 4> notes;  // MIDI notes of the pad
};

}  // namespace

std::vector<float> MusicRecipes::Menu() {
  // Cmaj7, Am7, Fmaj7, G6: a slow, open turn-around.
  constexpr std::array<Chord, 4> kBars{{{36, {60, 64, 67, 71}},
                                        {33, {57, 60, 64, 67}},
                                        {29, {57, 60, 64, 65}},
                                        {31, {59, 62, 64, 67}}}};
  Loop loop(kMenuBpm);
  const std::vector<float> pad = Timbre(3, 2.2f), bass = Timbre(4, 1.6f), bell = Timbre(2, 2.5f);
  for (std::size_t bar = 0; bar < kBars.size(); ++bar) {
    const double at = 4.0 * double(bar);
    const Chord& c = kBars[bar];
    for (int n : c.notes) loop.Tone(at, 4.2, Hz(n), 0.16f, 0.6f, 0.f, 0.9f, pad, 0.004f);
    // Root and fifth, then a step toward the next bar's root.
    loop.Tone(at, 1.9, Hz(c.bass + 12), 0.5f, 0.01f, 0.9f, 0.2f, bass);
    loop.Tone(at + 2.0, 1.4, Hz(c.bass + 19), 0.42f, 0.01f, 0.7f, 0.2f, bass);
    loop.Tone(at + 3.5, 0.5, Hz(c.bass + 17), 0.3f, 0.01f, 0.4f, 0.1f, bass);
    // Bell arpeggio up the chord an octave higher, on the beat.
    for (int i = 0; i < 4; ++i)
      loop.Tone(at + i, 1.5, Hz(c.notes[std::size_t(i)] + 12), 0.09f, 0.003f, 0.35f, 0.2f, bell, 0.003f);
  }
  const std::vector<float> brush = Shaped(0.12, 17, Pass::High, 6000.f, 0.7f, 0.035);
  loop.HitsEvery(brush, 0.5, 1.0, 0.12f);
  loop.HitsEvery(Kick(90.f, 48.f, 0.3, 0.09), 0.0, 4.0, 0.35f);
  return loop.Finish();
}

std::vector<float> MusicRecipes::Fight() {
  // Am, F, C, G.
  constexpr std::array<Chord, 4> kBars{{{33, {57, 60, 64, 69}},
                                        {29, {57, 60, 65, 69}},
                                        {36, {55, 60, 64, 67}},
                                        {31, {55, 59, 62, 67}}}};
  Loop loop(kFightBpm);
  const std::vector<float> pad = Timbre(3, 1.8f), stab = Timbre(5, 1.3f), bass = Timbre(6, 1.2f);
  constexpr std::array<int, 8> kBassSteps{0, 0, 12, 0, 0, 7, 12, 0};
  for (std::size_t bar = 0; bar < kBars.size(); ++bar) {
    const double at = 4.0 * double(bar);
    const Chord& c = kBars[bar];
    for (int n : c.notes) {
      loop.Tone(at, 4.0, Hz(n), 0.07f, 0.08f, 0.f, 0.3f, pad, 0.005f);
      // Stabs on the and of two and on four.
      for (double off : {1.5, 3.0}) loop.Tone(at + off, 0.35, Hz(n), 0.12f, 0.004f, 0.12f, 0.05f, stab);
    }
    for (std::size_t i = 0; i < kBassSteps.size(); ++i)
      loop.Tone(at + 0.5 * double(i), 0.45, Hz(c.bass + 12 + kBassSteps[i]), 0.5f, 0.004f, 0.16f, 0.03f, bass);
  }
  loop.HitsEvery(Kick(150.f, 50.f, 0.3, 0.11), 0.0, 2.0, 0.6f);
  loop.Hits(Kick(150.f, 50.f, 0.3, 0.11), {14.5, 15.5}, 0.45f);
  loop.HitsEvery(Snare(), 1.0, 2.0, 0.4f);
  const std::vector<float> hat = Shaped(0.06, 29, Pass::High, 7000.f, 0.7f, 0.015);
  loop.HitsEvery(hat, 0.0, 0.5, 0.22f);
  loop.HitsEvery(hat, 0.5, 1.0, 0.12f);
  return loop.Finish();
}

std::vector<float> MusicRecipes::Boss() {
  // Dm, Bb, Gm, A: the major A pulls back to D each time round.
  constexpr std::array<Chord, 4> kBars{{{26, {50, 53, 57, 62}},
                                        {22, {50, 53, 58, 62}},
                                        {31, {50, 55, 58, 62}},
                                        {33, {49, 52, 57, 61}}}};
  Loop loop(kBossBpm);
  const std::vector<float> pad = Timbre(4, 1.5f), bass = Timbre(8, 1.f), lead = Timbre(3, 1.4f);
  for (std::size_t bar = 0; bar < kBars.size(); ++bar) {
    const double at = 4.0 * double(bar);
    const Chord& c = kBars[bar];
    for (int n : c.notes) loop.Tone(at, 4.0, Hz(n), 0.08f, 0.2f, 0.f, 0.3f, pad, 0.006f);
    // Growling eighths, the octave on the off-beats.
    for (int i = 0; i < 8; ++i)
      loop.Tone(at + 0.5 * i, 0.45, Hz(c.bass + 12 + (i % 2 ? 12 : 0)), 0.5f, 0.003f, 0.14f, 0.03f, bass);
    // A pulsing lead up and down the chord in sixteenths, quiet.
    constexpr std::array<int, 8> kWalk{0, 1, 2, 3, 2, 1, 2, 3};
    for (int i = 0; i < 16; ++i)
      loop.Tone(at + 0.25 * i, 0.22, Hz(c.notes[std::size_t(kWalk[std::size_t(i % 8)])] + 12), 0.07f, 0.003f, 0.08f,
                0.02f, lead);
  }
  const std::vector<float> kick = Kick(140.f, 45.f, 0.28, 0.1);
  loop.HitsEvery(kick, 0.0, 1.0, 0.35f);
  loop.HitsEvery(Snare(), 1.0, 2.0, 0.28f);
  loop.HitsEvery(Shaped(0.05, 31, Pass::High, 8000.f, 0.7f, 0.012), 0.0, 0.25, 0.12f);
  // Toms down the last beat, into the top of the loop.
  for (int i = 0; i < 4; ++i) loop.Hits(Kick(240.f - 40.f * i, 140.f - 25.f * i, 0.18, 0.06), {15.0 + 0.25 * i}, 0.18f);
  return loop.Finish();
}

std::size_t MusicRecipes::LoopSize(int bpm) { return SoundBuffer::SizeFor(kRate, LoopSeconds(bpm)); }

}  // namespace NALVEX::Gumbrawl
