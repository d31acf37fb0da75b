/*
 * Keeps the playing state of one sound player: at most one main voice and a list of one-shots,
 * sharing a single pause flag. Play and PlayOneShot build voices through NewVoice once CanPlay
 * agrees, and Advance moves their positions and drops the ended ones. AppendVoices then turns what
 * is left into AudioVoice records for the output. AudioSystem calls both each frame, Advance
 * first, for the players that OnEnable registered.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/time/Clock.h"

namespace platform {

namespace {
// Frame deltas are floats; without a little slack a clip of exactly N frames would need N + 1.
constexpr double kEndSlack = 1e-6;
}  // namespace

bool AudioSource::CanPlay(const char* operation, const AudioClip* withClip) const {
  if (!IsActiveAndEnabled()) {
    Log::Write(std::string("AudioSource.") + operation + " on '" + Object().Path() +
               "' ignored: the player is not active and enabled");
    return false;
  }
  if (!withClip) {
    Log::Write(std::string("AudioSource.") + operation + " on '" + Object().Path() +
               "' ignored: no clip");
    return false;
  }
  return true;
}

AudioSource::Voice AudioSource::NewVoice(std::shared_ptr<const AudioClip> voiceClip,
                                         float volumeScale) const {
  Voice v;
  v.id = AudioSystem::NextVoiceId();
  v.clip = std::move(voiceClip);
  v.volumeScale = std::max(0.f, volumeScale);
  // Advance compares this with the current frame, so a voice begun earlier in the same frame is
  // not moved by time that passed before it started.
  v.startFrame = GetScene().GetClock().FrameCount();
  return v;
}

void AudioSource::Play() {
  if (!CanPlay("Play", clip.get())) return;
  playback.main = NewVoice(clip, 1.f);
  // The pause flag covers the whole player, so lifting it here also lets held one-shots go on.
  playback.paused = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
  if (!CanPlay("PlayOneShot", oneShot.get())) return;
  // The pause flag is left alone: a one-shot added while paused waits at position 0.
  playback.oneShots.push_back(NewVoice(std::move(oneShot), volumeScale));
}

void AudioSource::Stop() {
  playback.main.reset();
  playback.oneShots.clear();
  playback.paused = false;
}

void AudioSource::Pause() { playback.paused = true; }
void AudioSource::UnPause() { playback.paused = false; }

bool AudioSource::IsPlaying() const {
  return !playback.paused && (playback.main.has_value() || !playback.oneShots.empty());
}

float AudioSource::Time() const {
  return playback.main ? static_cast<float>(playback.main->position) : 0.f;
}

void AudioSource::SetTime(float seconds) {
  if (!playback.main) return;
  Voice& v = *playback.main;
  // A seek past the end lands exactly on the limit Advance tests, so the next Advance that moves
  // this voice ends it, or wraps it when looping.
  v.position = std::clamp(double(seconds), 0.0, std::max(0.0, v.clip->Length() - kEndSlack));
  // A new id tells the device to start over at the new place.
  v.id = AudioSystem::NextVoiceId();
}

void AudioSource::Advance(double realSeconds, std::uint64_t frame) {
  if (playback.paused) return;
  const double step = realSeconds * std::max(0.f, pitch);
  if (playback.main && playback.main->startFrame != frame) {
    Voice& v = *playback.main;
    const double length = v.clip->Length();
    v.position += step;
    if (v.position >= length - kEndSlack) {
      if (loop) {
        // Keeps the overshoot so the loop stays in time: in a 2 s clip, 1.95 plus a step of 0.1
        // gives 2.05 and wraps to 0.05.
        v.position = std::fmod(v.position, length);
        // A position within the slack but still below the length passes through fmod unchanged, so
        // it is set to the start here.
        if (v.position >= length - kEndSlack) v.position = 0.0;
      } else {
        playback.main.reset();
      }
    }
  }
  std::erase_if(playback.oneShots, [&](Voice& v) {
    if (v.startFrame == frame) return false;
    v.position += step;
    return v.position >= v.clip->Length() - kEndSlack;
  });
}

void AudioSource::AppendVoices(std::vector<AudioVoice>& out, float busVolume) const {
  // Muted players still hand over their voices, at gain 0, so unmuting finds them at their current
  // position.
  const float gain = mute ? 0.f : std::clamp(volume, 0.f, 1.f) * busVolume;
  const auto add = [&](const Voice& v, bool repeats) {
    AudioVoice a;
    a.id = v.id;
    a.clip = v.clip;
    a.position = v.position;
    a.gain = gain * v.volumeScale;
    a.pitch = std::max(0.f, pitch);
    a.loop = repeats;
    a.paused = playback.paused;
    a.priority = std::clamp(priority, 0, 256);
    out.push_back(std::move(a));
  };
  if (playback.main) add(*playback.main, loop);
  for (const Voice& v : playback.oneShots) add(v, false);
}

void AudioSource::OnEnable() {
  // Room for a few overlapping one-shots now (an object is enabled as it comes), so the
  // first hit's sound does not allocate in a fight frame.
  playback.oneShots.reserve(kOneShotRoom);
  GetScene().Service<AudioSystem>().Add(*this);
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  GetScene().Service<AudioSystem>().Remove(*this);
}

}  // namespace platform
