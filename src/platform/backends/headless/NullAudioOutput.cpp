#include "platform/backends/headless/NullAudioOutput.h"

#include <algorithm>

namespace platform {

NullAudioOutput::NullAudioOutput(std::size_t capacity) : capacity(capacity) {}

bool NullAudioOutput::Start() {
  on = true;
  return true;
}

void NullAudioOutput::Stop() {
  on = false;
  held.clear();
  uploads.clear();
}

void NullAudioOutput::SetPaused(bool value) {
  if (on) paused = value;
}

void NullAudioOutput::Submit(std::span<const AudioVoice> voices) {
  if (!on) return;
  std::vector<AudioVoice>& next = incoming;  // keeps its room between frames
  next.assign(voices.begin(), voices.begin() + std::min(capacity, voices.size()));
  for (const AudioVoice& v : next) {
    const bool known = std::any_of(held.begin(), held.end(), [&](const AudioVoice& h) { return h.id == v.id; });
    if (known) continue;
    ++started;
    const bool uploaded = std::any_of(uploads.begin(), uploads.end(),
                                      [&](const Upload& u) { return u.serial == v.clip->Serial(); });
    if (!uploaded) {
      uploads.push_back({v.clip->Serial(), v.clip});
      ++uploadCount;
    }
  }
  held.swap(next);
  next.clear();
  // Held voices keep their clips alive, so an expired clip has no voice left on the device.
  std::erase_if(uploads, [](const Upload& u) { return u.clip.expired(); });
}

}  // namespace platform
