#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/InsertionSort.h"
#include "platform/scene/Scene.h"
#include "platform/time/Clock.h"

namespace platform {

namespace {
struct Global {
  bool paused = false;
  std::unique_ptr<AudioOutput> output;
  std::uint64_t lastVoiceId = 0;
  const AudioSystem* submitter = nullptr;  // whose voices the device holds
  bool deviceHeld = false;                 // paused for held frames, whatever `paused` says
};
Global& State() {
  static Global global;
  return global;
}
}  // namespace

AudioSystem::AudioSystem(Scene& scene) : SceneService(scene) {}

AudioSystem::~AudioSystem() {
  // Scenes that never ran (one loading, the resource store) must not silence the running one.
  if (State().submitter != this) return;
  State().submitter = nullptr;
  // Letting go of the voices first lets the device release clips nobody else holds.
  voices.clear();
  if (AudioOutput* out = Output()) out->Submit({});
}

void AudioSystem::SetPaused(bool paused) {
  State().paused = paused;
  if (AudioOutput* out = Output()) out->SetPaused(paused);
}

bool AudioSystem::IsPaused() { return State().paused; }

void AudioSystem::HoldDevice() {
  Global& global = State();
  if (!global.deviceHeld)
    if (AudioOutput* out = Output()) out->SetPaused(true);
  global.deviceHeld = true;
}

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
  if (State().output) State().output->Stop();
  State().output = std::move(output);
  if (AudioOutput* out = Output()) {
    out->Start();
    out->SetPaused(State().paused);
  }
}

AudioOutput* AudioSystem::Output() { return State().output.get(); }

std::uint64_t AudioSystem::NextVoiceId() { return ++State().lastVoiceId; }

void AudioSystem::SetBusVolume(AudioBus bus, float volume) {
  busVolumes[static_cast<int>(bus)] = std::clamp(volume, 0.f, 1.f);
}

void AudioSystem::Add(AudioSource& source) {
  for (const auto& s : sources)
    if (s.Get() == &source) return;
  sources.emplace_back(source);
}

void AudioSystem::Remove(AudioSource& source) {
  std::erase_if(sources, [&](const Ref<AudioSource>& s) { return s.Get() == &source; });
}

void AudioSystem::Step(FrameStep step) {
  Global& global = State();
  if (step == FrameStep::Held) {
    // Held frames are the app under a full-screen advertisement: the device goes quiet and
    // every sound keeps its place, to go on where it was when the frames resume.
    HoldDevice();
    return;
  }
  if (step == FrameStep::PlatformEvents) {
    if (global.deviceHeld) {
      global.deviceHeld = false;
      if (AudioOutput* out = Output()) out->SetPaused(global.paused);
    }
    // Positions advance at the start of the frame, so every update of the frame sees the
    // same playing state; the pause holds them like the paused device holds its sources.
    if (IsPaused()) return;
    const Clock& clock = scene.GetClock();
    const double delta = clock.UnscaledDeltaTime();
    for (const auto& s : sources)
      if (AudioSource* source = s.Get()) source->Advance(delta, clock.FrameCount());
    return;
  }
  if (step != FrameStep::Render) return;
  // Last step of the frame: whatever the frame's code started reaches the device this frame.
  std::erase_if(sources, [](const Ref<AudioSource>& s) { return !s; });
  voices.clear();
  for (const auto& s : sources) s->AppendVoices(voices, BusVolume(s->bus));
  InsertionSort(voices.begin(), voices.end(), [](const AudioVoice& a, const AudioVoice& b) {
    return a.priority != b.priority ? a.priority < b.priority : a.id < b.id;
  });
  State().submitter = this;
  if (AudioOutput* out = Output()) out->Submit(voices);
}

}  // namespace platform
