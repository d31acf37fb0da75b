/*
 * Keeps a playback state per clip name and moves the playing one along at each animation step.
 * Play and Stop change flags and times; Advance does the rest, queueing passed events, writing the
 * pose and firing the events after the states are stepped. States are created on first request and
 * look their clip up by name again, so a replaced clip keeps its time and speed.
 */
#include "platform/anim/ClipPlayer.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

namespace platform {

ClipPlayer::ClipPlayer(const ClipPlayer& other)
    : AnimationComponent(other), clip(other.clip), clips(other.clips), playAutomatically(other.playAutomatically) {}

// The default clip is tried first, so it hides a listed clip of the same name.
std::shared_ptr<const Clip> ClipPlayer::FindClip(std::string_view clipName) const {
  if (clip && clip->Name() == clipName) return clip;
  for (const auto& c : clips)
    if (c && c->Name() == clipName) return c;
  return nullptr;
}

ClipState* ClipPlayer::StateOf(std::string_view clipName) {
  std::shared_ptr<const Clip> found = FindClip(clipName);
  auto it = states.find(clipName);
  // A state whose clip is gone stays in the map, so pointers handed out earlier remain valid.
  if (!found) return nullptr;
  if (it == states.end()) return &states.emplace(std::string(clipName), ClipState(found)).first->second;
  // The clip of that name may have been replaced since; the state keeps its time and speed.
  it->second.clip = std::move(found);
  return &it->second;
}

ClipState* ClipPlayer::State(std::string_view clipName) {
  ClipState* s = StateOf(clipName);
  if (!s) Log::Write("ClipPlayer on '" + Object().Name() + "': no clip named '" + std::string(clipName) + "'");
  return s;
}

bool ClipPlayer::Play() {
  if (!clip) {
    Log::Write("ClipPlayer on '" + Object().Name() + "': Play without a default clip");
    return false;
  }
  return Play(clip->Name());
}

bool ClipPlayer::Play(std::string_view clipName) {
  ClipState* s = State(clipName);
  if (!s) return false;
  for (auto& [name, other] : states)
    if (&other != s && other.playing) {
      other.playing = false;
      other.time = 0.f;
    }
  // Repeating Play on a running clip must not set this, or an event at its current time would fire
  // twice.
  if (!s->playing) s->justPlaced = true;
  s->playing = true;
  return true;
}

void ClipPlayer::Stop() {
  for (auto& [name, s] : states) {
    s.playing = false;
    s.time = 0.f;
  }
}

void ClipPlayer::Stop(std::string_view clipName) {
  auto it = states.find(clipName);
  if (it == states.end()) return;
  it->second.playing = false;
  it->second.time = 0.f;
}

bool ClipPlayer::IsPlaying() const {
  return std::any_of(states.begin(), states.end(), [](const auto& kv) { return kv.second.playing; });
}

bool ClipPlayer::IsPlaying(std::string_view clipName) const {
  auto it = states.find(clipName);
  return it != states.end() && it->second.playing;
}

void ClipPlayer::OnEnable() {
  AnimationComponent::OnEnable();
  // A default clip that was still playing when disabled resumes from its held time, since Play
  // does not rewind it.
  if (playAutomatically && clip) Play();
}

void ClipPlayer::Advance(float scaledDelta) {
  for (auto& [name, s] : states) {
    if (!s.playing) continue;
    // If the name no longer resolves, the state plays on with its old clip.
    if (std::shared_ptr<const Clip> current = FindClip(name)) s.clip = std::move(current);
    const float length = s.Length();
    // Float arithmetic, so the next step starts exactly where this one ended and no event on
    // the seam is fired twice or missed.
    const float from = s.loop ? s.time : std::clamp(s.time, 0.f, length);
    // Left unwrapped for loops, so passes can be counted: with length 1, time 0.9 and a move of
    // 0.2 give 1.1, crossing an event at 0.05 of the next pass.
    float to = from + scaledDelta * s.speed;
    bool ended = false;
    // Float frame deltas drift by a few ulps; an end missed by less than this is reached, so
    // a 0.5 s clip at 1/60 s frames takes 30 frames, not 31.
    constexpr float kReachSlack = 1e-5f;
    // Each end is tested for its own direction, so speed 0 does not end a clip. At speed -1 from
    // time 0 the clip ends in its first step; set `time` to the length first to play it backwards.
    if (!s.loop && s.speed > 0.f && to >= length - kReachSlack) {
      to = length;
      ended = true;
    } else if (!s.loop && s.speed < 0.f && to <= kReachSlack) {
      to = 0.f;
      ended = true;
    }
    // A `time` that differs from the last step's end was written from outside.
    const bool placed = s.justPlaced || s.time != s.stepEnd;
    s.justPlaced = false;
    const std::shared_ptr<const Clip> playing = s.clip;
    playing->ForEachPassedEvent(from, to, placed, s.loop,
                                [&](std::size_t index, double fraction) { QueueEvent(playing, index, fraction); });
    // Samples before the rewind below, so a finished clip stays posed at its end.
    ApplyPose(s, playing->SampleTime(to, s.loop));
    if (ended) {
      s.playing = false;
      s.time = 0.f;
    } else {
      s.time = s.loop ? playing->SampleTime(to, true) : to;
    }
    // Stored after wrapping or rewinding, which the next step would otherwise mistake for an
    // outside write.
    s.stepEnd = s.time;
  }
  FireEvents();
}

void ClipPlayer::ApplyPose(const ClipState& state, float sampleTime) {
  const Clip& c = *state.clip;
  ResetParts(c.Paths().size());
  for (std::size_t i = 0; i < c.Tracks().size(); ++i) {
    // Tracks with equal paths share a slot; a track without a part is skipped and the others still
    // apply.
    const std::size_t slot = c.TrackPath(i);
    SceneObject* part = Part(slot, c.Paths()[slot]);
    if (!part) continue;
    const ClipTrack& track = c.Tracks()[i];
    WriteValue(*part, track.Property(), track.FloatName(), track.Sample(sampleTime));
  }
}

}  // namespace platform
