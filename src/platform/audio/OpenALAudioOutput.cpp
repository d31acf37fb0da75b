#include "platform/audio/OpenALAudioOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#else
// The browser's OpenAL ships no extension header; the device pause is asked for by name all the same.
using LPALCDEVICEPAUSESOFT = void (*)(ALCdevice* device);
using LPALCDEVICERESUMESOFT = void (*)(ALCdevice* device);
#endif
#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Log.h"

namespace platform {

// A source name sits either in `live` or in `spare`, never in both, so Stop can delete the two
// lists without deleting a name twice.
struct OpenALAudioOutput::Impl {
  struct Source {
    ALuint name = 0;
    // Tells ReleaseUnusedBuffers which buffer this source still has attached.
    std::uint64_t clipSerial = 0;
    // The voice's own pause as last applied. It is kept apart from the global pause so that
    // lifting that one does not resume a sound its player had paused.
    bool ownPause = false;
  };
  struct Buffer {
    ALuint name = 0;
    // Weak, so the cache does not keep a clip alive; its expiry is the signal that the buffer may
    // go.
    std::weak_ptr<const AudioClip> clip;
  };

  std::string deviceName;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  // Set as a pair or both null; null means the global pause works source by source.
  LPALCDEVICEPAUSESOFT pauseDevice = nullptr;
  LPALCDEVICERESUMESOFT resumeDevice = nullptr;
  bool paused = false;
  bool loggedFull = false;
  std::size_t capacity = 0;
  std::unordered_map<std::uint64_t, Source> live;  // by voice id
  std::vector<ALuint> spare;
  std::unordered_map<std::uint64_t, Buffer> buffers;  // by clip serial

  template <class Fn>
  static Fn Proc(ALCdevice* d, const char* name) {
    // alcGetProcAddress hands functions back as data pointers; memcpy is the portable cast.
    void* p = alcGetProcAddress(d, name);
    Fn fn = nullptr;
    // The copy below reads sizeof(fn) bytes out of p, so the two sizes must match.
    static_assert(sizeof(fn) == sizeof(p));
    std::memcpy(&fn, &p, sizeof(fn));
    return fn;
  }

  // With no device pause, the global pause has to be applied source by source.
  bool HoldsSourcesPaused() const { return paused && !pauseDevice; }

  ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers.find(clip->Serial());
    if (it != buffers.end()) return it->second.name;
    std::vector<ALshort> pcm(clip->SampleCount());
    // Clamping first keeps loud samples from overflowing 16 bits: 1.5 becomes 32767, 0.5 becomes
    // 16384 and -1 becomes -32767.
    for (std::size_t i = 0; i < pcm.size(); ++i)
      pcm[i] = static_cast<ALshort>(std::lround(std::clamp(clip->Samples()[i], -1.f, 1.f) * 32767.f));
    // Clears an error left by earlier calls, so the check below speaks for this upload alone.
    alGetError();
    ALuint name = 0;
    alGenBuffers(1, &name);
    alBufferData(name, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(ALshort)),
                 clip->SampleRate());
    if (alGetError() != AL_NO_ERROR) {
      Log::Write("OpenAL: clip '" + clip->Name() + "' could not be uploaded; it stays silent");
      if (alIsBuffer(name)) alDeleteBuffers(1, &name);
      // Nothing is cached for the clip, and the 0 makes Begin give up before it takes a source.
      return 0;
    }
    buffers.emplace(clip->Serial(), Buffer{name, clip});
    return name;
  }

  // Reuses a released source before asking the driver for another. On failure it lowers
  // `capacity`, which the loop in Submit reads again on every turn.
  bool TakeSource(ALuint& out) {
    if (!spare.empty()) {
      out = spare.back();
      spare.pop_back();
      return true;
    }
    alGetError();
    alGenSources(1, &out);
    if (alGetError() == AL_NO_ERROR) return true;
    // The driver has fewer sources than it reported: hold to what we have.
    capacity = live.size();
    if (!loggedFull) {
      Log::Write("OpenAL: no more sources after " + std::to_string(capacity) +
                 "; less important voices stay silent");
      loggedFull = true;
    }
    return false;
  }

  // A voice that gets no buffer or source is not entered in `live`, so a later Submit sees it as
  // new and begins it at the position the model has reached by then.
  void Begin(const AudioVoice& v) {
    const ALuint buffer = BufferFor(v.clip);
    ALuint src = 0;
    if (buffer == 0 || !TakeSource(src)) return;
    // Every sound is heard as-is: no placement in space, no distance fall-off.
    alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(src, AL_POSITION, 0.f, 0.f, 0.f);
    alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer));
    // A spare source still carries its last voice's settings, so each one is written again.
    alSourcef(src, AL_GAIN, v.gain);
    alSourcef(src, AL_PITCH, std::max(0.f, v.pitch));
    alSourcei(src, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
    // The model may already be into the clip (a voice that had no source, a seek).
    alSourcef(src, AL_SEC_OFFSET, static_cast<ALfloat>(v.position));
    alSourcePlay(src);
    // Played first and then paused, because Resume acts only on a source in the paused state; one
    // that had never played would stay silent.
    if (v.paused || HoldsSourcesPaused()) alSourcePause(src);
    live.emplace(v.id, Source{src, v.clip->Serial(), v.paused});
  }

  // Position is not sent here: the source runs by itself, and a seek arrives as a new id and goes
  // through Begin.
  void Update(Source& s, const AudioVoice& v) {
    alSourcef(s.name, AL_GAIN, v.gain);
    alSourcef(s.name, AL_PITCH, std::max(0.f, v.pitch));
    alSourcei(s.name, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
    // While sources are held by the global pause, a lifted own pause is only recorded;
    // SetPaused(false) resumes the source later.
    if (v.paused == s.ownPause) return;
    s.ownPause = v.paused;
    if (v.paused)
      alSourcePause(s.name);
    else if (!HoldsSourcesPaused())
      Resume(s.name);
  }

  static void Resume(ALuint src) {
    // Playing a source that has run out would start it over; only a paused one resumes.
    ALint state = 0;
    alGetSourcei(src, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED) alSourcePlay(src);
  }

  // The stop must come first, as OpenAL refuses to change the buffer of a playing source.
  // Detaching it then allows the buffer to be deleted.
  void Release(const Source& s) {
    alSourceStop(s.name);
    alSourcei(s.name, AL_BUFFER, 0);
    spare.push_back(s.name);
  }

  // A buffer goes only when its clip has expired and no live source uses it. A clip that is merely
  // silent keeps its buffer and can play again without an upload.
  void ReleaseUnusedBuffers() {
    for (auto it = buffers.begin(); it != buffers.end();) {
      const std::uint64_t serial = it->first;
      const bool used = std::any_of(live.begin(), live.end(),
                                    [&](const auto& e) { return e.second.clipSerial == serial; });
      if (it->second.clip.expired() && !used) {
        alDeleteBuffers(1, &it->second.name);
        it = buffers.erase(it);
      } else {
        ++it;
      }
    }
  }
};

namespace {

#if !defined(__EMSCRIPTEN__)
// ALSA's messages (a machine without a sound card prints a dozen lines while OpenAL probes it)
// become development notes: in the log, on the terminal only when verbose.
void AlsaToLog(const char* file, int line, const char* function, int, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  Log::Info(std::string("ALSA: ") + text + " (" + (function ? function : "?") + ", " + (file ? file : "?") + ":" +
            std::to_string(line) + ")");
}
#endif

// The sound library's start-up chatter ("AL lib: (EE) ..." and ALSA's lines) stays off the
// terminal unless the player asked for it: --verbose, or a log level of their own for OpenAL Soft.
void QuietSoundLibraries() {
  static bool done = false;
  if (done) return;
  done = true;
  if (Log::Verbose() || std::getenv("ALSOFT_LOGLEVEL")) return;
  setenv("ALSOFT_LOGLEVEL", "0", 0);
#if !defined(__EMSCRIPTEN__)
  // OpenAL Soft loads ALSA itself; the same library, opened here first, takes the handler.
  using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
    if (auto* setHandler = reinterpret_cast<int (*)(ErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler")))
      setHandler(&AlsaToLog);
    // Kept open: the handler must outlive every ALSA call.
  }
#endif
}

}  // namespace

OpenALAudioOutput::OpenALAudioOutput(std::string deviceName) : impl(std::make_unique<Impl>()) {
  impl->deviceName = std::move(deviceName);
}

OpenALAudioOutput::~OpenALAudioOutput() { Stop(); }

bool OpenALAudioOutput::Start() {
  Impl& m = *impl;
  if (m.device) return true;
  QuietSoundLibraries();
  m.device = alcOpenDevice(m.deviceName.empty() ? nullptr : m.deviceName.c_str());
  if (!m.device) {
    Log::Write("audio off: no sound device" +
               (m.deviceName.empty() ? std::string() : " named '" + m.deviceName + "'") + " could be opened");
    return false;
  }
  m.context = alcCreateContext(m.device, nullptr);
  if (!m.context || !alcMakeContextCurrent(m.context)) {
    Log::Write("audio off: the sound device opened but gave no context");
    if (m.context) alcDestroyContext(m.context);
    alcCloseDevice(m.device);
    m.context = nullptr;
    m.device = nullptr;
    return false;
  }
  if (alcIsExtensionPresent(m.device, "ALC_SOFT_pause_device")) {
    m.pauseDevice = Impl::Proc<LPALCDEVICEPAUSESOFT>(m.device, "alcDevicePauseSOFT");
    m.resumeDevice = Impl::Proc<LPALCDEVICERESUMESOFT>(m.device, "alcDeviceResumeSOFT");
    if (!m.pauseDevice || !m.resumeDevice) {
      m.pauseDevice = nullptr;
      m.resumeDevice = nullptr;
    }
  }
  ALCint mono = 0;
  alcGetIntegerv(m.device, ALC_MONO_SOURCES, 1, &mono);
  m.capacity = mono > 0 ? static_cast<std::size_t>(mono) : 32;
  m.loggedFull = false;
  alDistanceModel(AL_NONE);
  if (m.paused && m.pauseDevice) m.pauseDevice(m.device);
  return true;
}

// Sources go before buffers, since OpenAL will not delete a buffer that is still attached, and
// both go while the context is current. `paused` is left as it was, so a later Start takes it up
// again.
void OpenALAudioOutput::Stop() {
  Impl& m = *impl;
  if (!m.device) return;
  for (auto& [id, s] : m.live) {
    alSourceStop(s.name);
    alDeleteSources(1, &s.name);
  }
  m.live.clear();
  if (!m.spare.empty()) alDeleteSources(static_cast<ALsizei>(m.spare.size()), m.spare.data());
  m.spare.clear();
  for (auto& [serial, b] : m.buffers) alDeleteBuffers(1, &b.name);
  m.buffers.clear();
  if (m.paused && m.resumeDevice) m.resumeDevice(m.device);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(m.context);
  alcCloseDevice(m.device);
  m.context = nullptr;
  m.device = nullptr;
  m.pauseDevice = nullptr;
  m.resumeDevice = nullptr;
  m.capacity = 0;
}

bool OpenALAudioOutput::IsOn() const { return impl->device != nullptr; }

void OpenALAudioOutput::Submit(std::span<const AudioVoice> voices) {
  Impl& m = *impl;
  if (!m.device) return;
  // The list arrives most important first, so cutting its tail drops the least important: with 32
  // sources and 40 voices, the last 8 get none.
  const std::size_t count = std::min(m.capacity, voices.size());
  std::unordered_set<std::uint64_t> wanted;
  for (std::size_t i = 0; i < count; ++i) wanted.insert(voices[i].id);
  // Free the sources of ended (or outranked) voices first, so newcomers can take them.
  for (auto it = m.live.begin(); it != m.live.end();) {
    if (wanted.count(it->first)) {
      ++it;
      continue;
    }
    m.Release(it->second);
    it = m.live.erase(it);
  }
  // `capacity` is tested again because a failed TakeSource inside Begin can lower it during the
  // loop.
  for (std::size_t i = 0; i < count && i < m.capacity; ++i) {
    const AudioVoice& v = voices[i];
    if (auto it = m.live.find(v.id); it != m.live.end())
      m.Update(it->second, v);
    else
      m.Begin(v);
  }
  // Comes last, when dropped voices have let go of their buffers.
  m.ReleaseUnusedBuffers();
}

void OpenALAudioOutput::SetPaused(bool paused) {
  Impl& m = *impl;
  if (m.paused == paused) return;
  // Recorded before the device check, so that a pause set while closed is not lost.
  m.paused = paused;
  if (!m.device) return;
  if (m.pauseDevice) {
    if (paused)
      m.pauseDevice(m.device);
    else
      m.resumeDevice(m.device);
    return;
  }
  for (auto& [id, s] : m.live) {
    if (paused)
      alSourcePause(s.name);
    else if (!s.ownPause)
      Impl::Resume(s.name);
  }
}

std::optional<OpenALAudioOutput::VoiceState> OpenALAudioOutput::Inspect(std::uint64_t id) const {
  auto it = impl->live.find(id);
  if (!impl->device || it == impl->live.end()) return std::nullopt;
  const ALuint src = it->second.name;
  VoiceState s;
  ALint state = 0, looping = 0;
  alGetSourcei(src, AL_SOURCE_STATE, &state);
  alGetSourcei(src, AL_LOOPING, &looping);
  alGetSourcef(src, AL_GAIN, &s.gain);
  alGetSourcef(src, AL_PITCH, &s.pitch);
  alGetSourcef(src, AL_SEC_OFFSET, &s.offset);
  s.playing = state == AL_PLAYING;
  s.paused = state == AL_PAUSED;
  s.loop = looping == AL_TRUE;
  return s;
}

std::size_t OpenALAudioOutput::VoiceCount() const { return impl->live.size(); }
std::size_t OpenALAudioOutput::BufferCount() const { return impl->buffers.size(); }
std::size_t OpenALAudioOutput::Capacity() const { return impl->capacity; }
bool OpenALAudioOutput::IsDevicePaused() const { return impl->device && impl->paused; }
bool OpenALAudioOutput::PausesWholeDevice() const { return impl->pauseDevice != nullptr; }

}  // namespace platform
