#pragma once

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

 private:
  float sampleRate;
  float k = 1.f;
  float a1 = 0.f, a2 = 0.f, a3 = 0.f;
  float s1 = 0.f, s2 = 0.f;
};

}  // namespace NALVEX::Gumbrawl
