#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {

/// Pictures of what the renderer drew: the current framebuffer read back, and PNG files.
class Screenshot {
 public:
  /// The current GL framebuffer's `size` pixels (before the swap) as RGBA rows, top row
  /// first, alpha forced opaque. Needs a current GL context; empty for a size below 1.
  static std::vector<std::uint8_t> ReadPixels(glm::ivec2 size);
  /// Writes `rgba` (width × height pixels, top row first) as a PNG file; false with `error`
  /// naming the file when the size does not match or the file cannot be written.
  static bool WritePng(const std::filesystem::path& file, int width, int height,
                       std::span<const std::uint8_t> rgba, std::string& error);
  /// ReadPixels then WritePng.
  static bool Capture(const std::filesystem::path& file, glm::ivec2 size, std::string& error);
};

}  // namespace platform
