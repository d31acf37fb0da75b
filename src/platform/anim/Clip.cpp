/*
 * Turns a clip definition into an immutable shared clip and maps playback time to sample time.
 * Create runs its checks before it moves anything out of the definition, so a bad definition
 * yields a logged error instead of a clip. It then sorts the events, normalizes rotation keys and
 * gives tracks with equal paths one shared index. Players rely on that prepared data and use
 * SampleTime to turn an unwrapped playhead into a place among the keys.
 */
#include "platform/anim/Clip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace platform {

namespace {

bool Finite(const glm::vec4& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

const char* PropertyName(AnimProperty p) {
  switch (p) {
    case AnimProperty::LocalPosition: return "local position";
    case AnimProperty::LocalRotation: return "local rotation";
    case AnimProperty::LocalScale: return "local scale";
    case AnimProperty::Float: return "float";
  }
  return "?";
}

AnimResult<Clip> Fail(const std::string& clipName, const std::string& what) {
  AnimResult<Clip> r;
  r.error = "Clip '" + clipName + "': " + what;
  Log::Write(r.error);
  return r;
}

std::string TrackLabel(std::size_t index, const ClipTrack& t) {
  std::string label = "track " + std::to_string(index) + " (" + PropertyName(t.Property());
  if (!t.FloatName().empty()) label += " '" + t.FloatName() + "'";
  return label + " of '" + t.Path() + "')";
}

}  // namespace

AnimResult<Clip> Clip::Create(Def def) {
  const std::string& n = def.name;
  if (n.empty()) return Fail(n, "name is empty; clips are looked up by name");
  // NaN fails every comparison, so the `<= 0` test alone would let it through. Loop playback later
  // divides by this length.
  if (!std::isfinite(def.length) || def.length <= 0.f)
    return Fail(n, "length must be a positive number of seconds (got " + std::to_string(def.length) + ")");

  for (std::size_t i = 0; i < def.tracks.size(); ++i) {
    const ClipTrack& t = def.tracks[i];
    const std::string label = TrackLabel(i, t);
    if (t.KeyCount() == 0) return Fail(n, label + " has no keys");
    if (t.Property() == AnimProperty::Float && t.FloatName().empty())
      return Fail(n, label + " needs a property name");
    if (!t.Path().empty() && (t.Path().front() == '/' || t.Path().back() == '/'))
      return Fail(n, label + ": a path is relative, without a leading or trailing '/'");
    for (std::size_t k = 0; k < t.KeyCount(); ++k) {
      const float time = t.KeyTime(k);
      if (!std::isfinite(time) || time < 0.f || time > def.length)
        return Fail(n, label + " key " + std::to_string(k) + " at " + std::to_string(time) +
                           " s lies outside 0.." + std::to_string(def.length) + " s");
      // Equal times are accepted: keys at 1.0 and 1.0 pass, while 1.0 followed by 0.9 is refused.
      if (k > 0 && time < t.KeyTime(k - 1))
        return Fail(n, label + " key " + std::to_string(k) + " comes before the key ahead of it");
      if (!Finite(t.KeyValue(k))) return Fail(n, label + " key " + std::to_string(k) + " is not a number");
      // A quaternion this short has no usable direction, and rotation keys are normalized further
      // down.
      if (t.Property() == AnimProperty::LocalRotation && glm::length(t.KeyValue(k)) < 1e-6f)
        return Fail(n, label + " key " + std::to_string(k) + " is a zero quaternion");
    }
    // Looking back at earlier tracks covers each pair once. ClipPlayer writes tracks in turn, so
    // of two on one property the later would win.
    for (std::size_t j = 0; j < i; ++j) {
      const ClipTrack& o = def.tracks[j];
      if (o.Path() == t.Path() && o.Property() == t.Property() && o.FloatName() == t.FloatName())
        return Fail(n, label + " animates the same property as track " + std::to_string(j));
    }
  }
  for (std::size_t i = 0; i < def.events.size(); ++i) {
    const ClipEvent& e = def.events[i];
    if (e.name.empty()) return Fail(n, "event " + std::to_string(i) + " has no name");
    if (!std::isfinite(e.time) || e.time < 0.f || e.time > def.length)
      return Fail(n, "event " + std::to_string(i) + " '" + e.name + "' at " + std::to_string(e.time) +
                         " s lies outside 0.." + std::to_string(def.length) + " s");
  }

  // The constructor is private, so std::make_shared could not call it.
  auto clip = std::shared_ptr<Clip>(new Clip());
  clip->name = std::move(def.name);
  clip->length = def.length;
  clip->loop = def.loop;
  clip->events = std::move(def.events);
  // ForEachPassedEvent walks this list by index, backwards in reverse play, so its firing order
  // depends on this sort.
  std::stable_sort(clip->events.begin(), clip->events.end(),
                   [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  clip->tracks = std::move(def.tracks);
  for (ClipTrack& t : clip->tracks) {
    if (t.Property() == AnimProperty::LocalRotation)
      for (glm::vec4& v : t.values) v = ClipTrack::FromQuat(glm::normalize(ClipTrack::ToQuat(v)));
    // For a new path `it` is the end, whose offset equals the index push_back is about to assign.
    // The offset is taken first because push_back can invalidate `it`. Tracks on A, B, A give
    // paths A, B and indices 0, 1, 0.
    const auto it = std::find(clip->paths.begin(), clip->paths.end(), t.Path());
    clip->trackPath.push_back(static_cast<std::size_t>(it - clip->paths.begin()));
    if (it == clip->paths.end()) clip->paths.push_back(t.Path());
  }
  AnimResult<Clip> r;
  r.value = std::move(clip);
  return r;
}

float Clip::SampleTime(double time, bool looping) const {
  if (looping) {
    // fmod keeps the sign of `time`, so a negative playhead needs the shift: with length 2, -0.5
    // stays -0.5 and becomes 1.5.
    double t = std::fmod(time, static_cast<double>(length));
    if (t < 0.0) t += length;
    const float wrapped = static_cast<float>(t);
    // Narrowing to float can round a value just under the length up to it; that case becomes 0,
    // keeping the range half-open.
    return wrapped < length ? wrapped : 0.f;
  }
  return static_cast<float>(std::clamp(time, 0.0, static_cast<double>(length)));
}

}  // namespace platform
