#pragma once
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/anim/AnimResult.h"
#include "platform/anim/ClipEvent.h"
#include "platform/anim/ClipTrack.h"

namespace platform {

/// A named animation: keyframed tracks on the parts of an animated object, a length, a loop
/// flag and timed events. Immutable once made and shared (shared_ptr<const Clip>): a copy of an
/// animated object shares its clips. Played by an Animator's states or by a ClipPlayer.
class Clip {
 public:
  struct Def {
    std::string name{};
    /// Seconds; must be positive.
    float length = 1.f;
    bool loop = false;
    std::vector<ClipTrack> tracks{};
    /// Any order; kept sorted by time (events at one time keep their order).
    std::vector<ClipEvent> events{};
  };

  /// At most this many passes of a looping clip have their events fired in one step, the last
  /// ones; a clip far shorter than a frame would otherwise flood its receivers.
  static constexpr int kMaxLoopPassesPerStep = 64;

  /// Checks `def` and makes the clip, or says (and logs) what is wrong: keys out of order or
  /// outside [0, length], an empty track, two tracks on one property, a bad event.
  static AnimResult<Clip> Create(Def def);

  /// The name a ClipPlayer finds the clip by.
  const std::string& Name() const { return name; }
  /// Seconds.
  float Length() const { return length; }
  /// Whether the clip repeats (a controller state may override it).
  bool Loop() const { return loop; }
  /// The tracks, in the order given.
  const std::vector<ClipTrack>& Tracks() const { return tracks; }
  /// The events, sorted by time.
  const std::vector<ClipEvent>& Events() const { return events; }
  /// The distinct part paths of the tracks, in first-use order.
  const std::vector<std::string>& Paths() const { return paths; }
  /// Index into Paths() of track `track`.
  std::size_t TrackPath(std::size_t track) const { return trackPath[track]; }

  /// Where in the clip a playhead at `time` seconds samples: wrapped into [0, length) when
  /// looping, else clamped into [0, length].
  float SampleTime(double time, bool looping) const;

  /// Calls `f(eventIndex, fraction)` for every event the playhead passes moving from `from`
  /// to `to` seconds (either direction; times not wrapped), in the order it passes them;
  /// `fraction` in [0, 1] says how far into the move. An event exactly at `from` counts only
  /// with `includeFrom` (the first step after the playhead was placed).
  template <class F>
  void ForEachPassedEvent(double from, double to, bool includeFrom, bool looping, F&& f) const;

 private:
  Clip() = default;

  std::string name;
  float length = 1.f;
  bool loop = false;
  std::vector<ClipTrack> tracks;
  std::vector<ClipEvent> events;
  std::vector<std::string> paths;
  std::vector<std::size_t> trackPath;
};

template <class F>
void Clip::ForEachPassedEvent(double from, double to, bool includeFrom, bool looping, F&& f) const {
  if (events.empty()) return;
  const double span = to - from;
  const auto fraction = [&](double at) { return span != 0.0 ? (at - from) / span : 0.0; };
  const auto passed = [&](double at) {
    // A playhead placed from float arithmetic may sit a hair off an event meant to be at it.
    if (includeFrom && std::abs(at - from) <= 1e-6) return true;
    if (at == from) return false;
    return span >= 0.0 ? (at > from && at <= to) : (at < from && at >= to);
  };
  const double len = length;
  if (!looping) {
    if (span >= 0.0) {
      for (std::size_t i = 0; i < events.size(); ++i)
        if (passed(events[i].time)) f(i, fraction(events[i].time));
    } else {
      for (std::size_t i = events.size(); i-- > 0;)
        if (passed(events[i].time)) f(i, fraction(events[i].time));
    }
    return;
  }
  // Pass k of a loop covers [k * length, (k + 1) * length]; an event lies in every pass.
  if (span >= 0.0) {
    const double last = std::floor(to / len);
    const double first = std::max(std::floor(from / len), last - (kMaxLoopPassesPerStep - 1));
    for (double k = first; k <= last; k += 1.0)
      for (std::size_t i = 0; i < events.size(); ++i) {
        const double at = k * len + events[i].time;
        if (passed(at)) f(i, fraction(at));
      }
  } else {
    const double last = std::floor(to / len);
    const double first = std::min(std::floor(from / len), last + (kMaxLoopPassesPerStep - 1));
    for (double k = first; k >= last; k -= 1.0)
      for (std::size_t i = events.size(); i-- > 0;) {
        const double at = k * len + events[i].time;
        if (passed(at)) f(i, fraction(at));
      }
  }
}

}  // namespace platform
