/*
 * Reads the bound GL framebuffer back into memory and stores pixel rows as a PNG. Capture chains
 * the two: ReadPixels yields packed RGBA rows, and WritePng compares their byte count with the
 * dimensions before stb_image_write sees them. A size below 1 passes through the first step as an
 * empty vector and becomes an error message in the second.
 */
#include "platform/backends/desktop/Screenshot.h"

#include <GLES3/gl3.h>

#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace platform {

std::vector<std::uint8_t> Screenshot::ReadPixels(glm::ivec2 size) {
  if (size.x < 1 || size.y < 1) return {};
  const std::size_t row = static_cast<std::size_t>(size.x) * 4;
  std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(size.y));
  // An alignment of 8 set elsewhere would pad a 3-pixel row from 12 to 16 bytes and overrun the
  // buffer; 1 keeps rows exactly `row` bytes long.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // GL counts rows from the bottom; image files start at the top.
  std::vector<std::uint8_t> topDown(bottomUp.size());
  for (int y = 0; y < size.y; ++y)
    std::memcpy(&topDown[static_cast<std::size_t>(y) * row],
                &bottomUp[static_cast<std::size_t>(size.y - 1 - y) * row], row);
  // A framebuffer without an alpha channel may read back any alpha; the picture is opaque.
  for (std::size_t i = 3; i < topDown.size(); i += 4) topDown[i] = 255;
  return topDown;
}

bool Screenshot::WritePng(const std::filesystem::path& file, int width, int height,
                          std::span<const std::uint8_t> rgba, std::string& error) {
  // Sizes below 1 are refused before the casts, which would turn a negative number into a huge
  // one.
  if (width < 1 || height < 1 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = "screenshot '" + file.string() + "': " + std::to_string(rgba.size()) +
            " bytes do not make a " + std::to_string(width) + "x" + std::to_string(height) + " picture";
    return false;
  }
  if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
    error = "screenshot '" + file.string() + "': cannot write the file: " + std::strerror(errno);
    return false;
  }
  return true;
}

bool Screenshot::Capture(const std::filesystem::path& file, glm::ivec2 size, std::string& error) {
  const std::vector<std::uint8_t> pixels = ReadPixels(size);
  return WritePng(file, size.x, size.y, pixels, error);
}

}  // namespace platform
