/*
 * Keeps one process-wide map from clip name to shared clip, which all the functions here reach
 * through Clips(). The map is created on first use, and its transparent comparator lets lookups
 * take a string_view without building a string.
 */
#include "platform/audio/AudioClipRegistry.h"

#include <map>

namespace platform {

namespace {
std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& Clips() {
  static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
  return clips;
}
}  // namespace

void AudioClipRegistry::Add(std::shared_ptr<const AudioClip> clip) {
  if (!clip) return;
  // Copied out first, because the next line moves `clip` away and the key must not be read through
  // an emptied pointer.
  const std::string name = clip->Name();
  Clips()[name] = std::move(clip);
}

std::shared_ptr<const AudioClip> AudioClipRegistry::Find(std::string_view name) {
  auto it = Clips().find(name);
  return it == Clips().end() ? nullptr : it->second;
}

bool AudioClipRegistry::Remove(std::string_view name) {
  auto it = Clips().find(name);
  if (it == Clips().end()) return false;
  Clips().erase(it);
  return true;
}

void AudioClipRegistry::Clear() { Clips().clear(); }

std::vector<std::string> AudioClipRegistry::Names() {
  std::vector<std::string> out;
  for (const auto& [name, clip] : Clips()) out.push_back(name);
  return out;
}

}  // namespace platform
