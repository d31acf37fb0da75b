/*
 * Builds keyframe tracks and evaluates them at a given time. The factories split typed keys into
 * two parallel arrays, times and values, and widen each value to a vec4, so that one sampler
 * serves positions, rotations, scales and floats. Sample finds the keys on either side of the time
 * and hands them to Blend, which chooses lerp or slerp by property. Nothing here sorts the keys,
 * yet Sample relies on ascending times and at least one key.
 */
#include "platform/anim/ClipTrack.h"

#include <algorithm>

#include "platform/scene/Transform.h"

namespace platform {

ClipTrack::ClipTrack(std::string path, AnimProperty property, std::string floatName,
                     Interpolation interpolation)
    : path(std::move(path)), property(property), floatName(std::move(floatName)), interpolation(interpolation) {}

ClipTrack ClipTrack::LocalPosition(std::string path, const std::vector<Vec3Key>& keys,
                                   Interpolation interpolation) {
  ClipTrack t(std::move(path), AnimProperty::LocalPosition, {}, interpolation);
  for (const auto& k : keys) {
    t.times.push_back(k.time);
    t.values.emplace_back(k.value, 0.f);
  }
  return t;
}

ClipTrack ClipTrack::LocalRotation(std::string path, const std::vector<QuatKey>& keys,
                                   Interpolation interpolation) {
  ClipTrack t(std::move(path), AnimProperty::LocalRotation, {}, interpolation);
  for (const auto& k : keys) {
    t.times.push_back(k.time);
    // Left unnormalised here so Clip::Create can refuse a zero quaternion by name.
    t.values.push_back(FromQuat(k.value));
  }
  return t;
}

ClipTrack ClipTrack::LocalEulerAngles(std::string path, const std::vector<Vec3Key>& degreeKeys,
                                      Interpolation interpolation) {
  std::vector<QuatKey> keys;
  keys.reserve(degreeKeys.size());
  // Converted before storing, so Sample slerps between whole rotations, not angle by angle: keys
  // at 0 and 270 degrees about one axis turn 90 degrees the other way.
  for (const auto& k : degreeKeys) keys.push_back({k.time, QuatFromEuler(k.value)});
  return LocalRotation(std::move(path), keys, interpolation);
}

ClipTrack ClipTrack::LocalScale(std::string path, const std::vector<Vec3Key>& keys,
                                Interpolation interpolation) {
  ClipTrack t = LocalPosition(std::move(path), keys, interpolation);
  t.property = AnimProperty::LocalScale;
  return t;
}

ClipTrack ClipTrack::Float(std::string path, std::string property, const std::vector<FloatKey>& keys,
                           Interpolation interpolation) {
  ClipTrack t(std::move(path), AnimProperty::Float, std::move(property), interpolation);
  for (const auto& k : keys) {
    t.times.push_back(k.time);
    t.values.emplace_back(k.value, 0.f, 0.f, 0.f);
  }
  return t;
}

glm::vec4 ClipTrack::Sample(float time) const {
  // upper_bound: at a key's exact time the later segment wins, so two keys at one time make a jump.
  const auto it = std::upper_bound(times.begin(), times.end(), time);
  if (it == times.begin()) return values.front();
  // Reached from the last key's own time onwards. Past this line both b and b - 1 are valid
  // indices.
  if (it == times.end()) return values.back();
  const auto b = static_cast<std::size_t>(it - times.begin());
  const std::size_t a = b - 1;
  if (interpolation == Interpolation::Step) return values[a];
  const float span = times[b] - times[a];
  // Keys at 1 s and 3 s sampled at 1.5 s give a span of 2 and a weight of 0.25.
  const float w = span > 0.f ? (time - times[a]) / span : 1.f;
  return Blend(property, values[a], values[b], w);
}

glm::vec4 ClipTrack::Blend(AnimProperty property, const glm::vec4& from, const glm::vec4& to, float weight) {
  // Weights outside [0, 1] give an end value exactly, never an extrapolated one.
  if (weight <= 0.f) return from;
  if (weight >= 1.f) return to;
  if (property == AnimProperty::LocalRotation)
    return FromQuat(glm::slerp(ToQuat(from), ToQuat(to), weight));
  return from + (to - from) * weight;
}

}  // namespace platform
