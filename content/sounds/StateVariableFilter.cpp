#include "sounds/StateVariableFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace NALVEX::Gumbrawl {

StateVariableFilter::StateVariableFilter(int sampleRate, float cutoff, float q)
    : sampleRate(static_cast<float>(sampleRate)) {
  Set(cutoff, q);
}

void StateVariableFilter::Set(float cutoff, float q) {
  // Past ~0.45 of the rate the prewarped tan() explodes; below 10 Hz the filter is useless here.
  const float fc = std::clamp(cutoff, 10.f, 0.45f * sampleRate);
  const float g = std::tan(std::numbers::pi_v<float> * fc / sampleRate);
  k = 1.f / std::max(q, 0.5f);
  a1 = 1.f / (1.f + g * (g + k));
  a2 = g * a1;
  a3 = g * a2;
}

StateVariableFilter::Out StateVariableFilter::Process(float in) {
  const float v3 = in - s2;
  const float v1 = a1 * s1 + a2 * v3;
  const float v2 = s2 + a2 * s1 + a3 * v3;
  s1 = 2.f * v1 - s1;
  s2 = 2.f * v2 - s2;
  // The raw band output peaks at 1/k (the resonance); k * v1 keeps every band-pass at unity.
  return {v2, k * v1, in - k * v1 - v2};
}

void StateVariableFilter::Run(std::vector<float>& s, int sampleRate, Pass pass, float cutoff, float q) {
  StateVariableFilter f(sampleRate, cutoff, q);
  for (float& x : s) x = Pick(f.Process(x), pass);
}

}  // namespace NALVEX::Gumbrawl
