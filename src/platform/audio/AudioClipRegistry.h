#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

/// Sound clips by name, for the whole process (clips outlive scenes and engines). Main thread only.
class AudioClipRegistry {
 public:
  /// Adds `clip` under its own name, replacing a clip of that name; a null clip is ignored.
  static void Add(std::shared_ptr<const AudioClip> clip);
  /// The clip named `name`, or nullptr if none is registered (no log: callers say what was missing).
  static std::shared_ptr<const AudioClip> Find(std::string_view name);
  /// Drops the registry's hold on `name`; players that hold the clip keep it. False if absent.
  static bool Remove(std::string_view name);
  /// Drops every clip (tests).
  static void Clear();
  /// Registered names, sorted.
  static std::vector<std::string> Names();
};

}  // namespace platform
