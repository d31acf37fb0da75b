#pragma once
#include <cstddef>
#include <vector>

namespace NALVEX::Gumbrawl {

/// A two-pole state-variable filter (trapezoidal, so its cutoff may move every sample without
/// blowing up) giving low-, band- and high-pass outputs at once. Cutoffs in Hz.
class StateVariableFilter {
 public:
  struct Out {
    float low;
    /// Band-pass scaled to unity gain at the centre, whatever the resonance.
    float band;
    float high;
  };

  /// `q` 0.5 (soft) .. ~10 (ringing); the cutoff is held inside 10 Hz .. 0.45 x `sampleRate`.
  StateVariableFilter(int sampleRate, float cutoff, float q);
  /// Moves the cutoff and resonance; the filter's state carries over, so sweeps stay smooth.
  void Set(float cutoff, float q);
  Out Process(float in);

  enum class Pass { Low, Band, High };
  static float Pick(const Out& out, Pass pass) {
    return pass == Pass::Low ? out.low : pass == Pass::Band ? out.band : out.high;
  }
  /// Filters `s` in place at a fixed cutoff.
  static void Run(std::vector<float>& s, int sampleRate, Pass pass, float cutoff, float q);
  /// Filters a loop in place twice round: the second lap starts from the state the first lap
  /// ended in, so the output is periodic and its seam as smooth as any other sample pair. The
  /// cutoff is `cutoffAt(sample index)`, retuned every kRetune samples (smooth sweeps, tan()
  /// off the hot path).
  static constexpr std::size_t kRetune = 16;
  template <typename CutoffAt>
  static void RunLoop(std::vector<float>& s, int sampleRate, Pass pass, CutoffAt cutoffAt, float q) {
    StateVariableFilter f(sampleRate, cutoffAt(0), q);
    const std::vector<float> in = s;
    for (int lap = 0; lap < 2; ++lap)
      for (std::size_t i = 0; i < in.size(); ++i) {
        if (i % kRetune == 0) f.Set(cutoffAt(i), q);
        s[i] = Pick(f.Process(in[i]), pass);
      }
  }

 private:
  float sampleRate;
  float k = 1.f;
  float a1 = 0.f, a2 = 0.f, a3 = 0.f;
  float s1 = 0.f, s2 = 0.f;
};

}  // namespace NALVEX::Gumbrawl
