#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Texture.h"

namespace platform {

/// Textures by name, for the whole process (textures outlive scenes and engines). Main thread only.
class TextureRegistry {
 public:
  /// Adds `texture` under its own name, replacing a texture of that name; null is ignored.
  static void Add(std::shared_ptr<const Texture> texture);
  /// The texture named `name`, or nullptr if none is registered (no log: callers say what was missing).
  static std::shared_ptr<const Texture> Find(std::string_view name);
  /// Drops the registry's hold on `name`; materials that hold the texture keep it. False if absent.
  static bool Remove(std::string_view name);
  /// Drops every texture (tests).
  static void Clear();
  /// Registered names, sorted.
  static std::vector<std::string> Names();
};

}  // namespace platform
