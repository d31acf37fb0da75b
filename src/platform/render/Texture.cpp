/*
 * Builds immutable images through static factories that check their input and return nullptr, with
 * a log line, when it does not fit. FromRgba8, Solid and Deferred shape their pixels and then go
 * through the bordered Create, so one set of checks covers them. A deferred texture keeps a
 * function in place of pixels until Pixels() calls Render. That first read writes to mutable
 * members of a const object, so it must not run alongside another read of the same texture.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <utility>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
// Counts from 1, so no texture gets serial 0. The counter is a plain static without a lock, so
// textures have to be made on one thread at a time.
std::uint64_t NextSerial() {
  static std::uint64_t last = 0;
  return ++last;
}

bool SizeOk(const std::string& name, int width, int height) {
  if (width >= 1 && height >= 1 && width <= Texture::kMaxSize && height <= Texture::kMaxSize)
    return true;
  Log::Write("Texture '" + name + "': size " + std::to_string(width) + "x" +
             std::to_string(height) + " is outside 1.." + std::to_string(Texture::kMaxSize));
  return false;
}
}  // namespace

Texture::Texture(std::string name, int width, int height, std::vector<Color32> pixels, Border border)
    : name(std::move(name)),
      width(width),
      height(height),
      pixels(std::move(pixels)),
      border(border),
      serial(NextSerial()) {}

std::shared_ptr<const Texture> Texture::Create(std::string name, int width, int height,
                                               std::vector<Color32> pixels) {
  return Create(std::move(name), width, height, std::move(pixels), Border{});
}

std::shared_ptr<const Texture> Texture::Create(std::string name, int width, int height,
                                               std::vector<Color32> pixels, Border border) {
  if (!SizeOk(name, width, height)) return nullptr;
  const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (pixels.size() != expected) {
    Log::Write("Texture '" + name + "': " + std::to_string(pixels.size()) + " pixels given, " +
               std::to_string(expected) + " expected");
    return nullptr;
  }
  // Strips that meet are allowed (a sprite that is all corners); strips that overlap are not.
  const bool borderOk = border.left >= 0 && border.bottom >= 0 && border.right >= 0 && border.top >= 0 &&
                        border.left + border.right <= width && border.bottom + border.top <= height;
  // Opposite strips are compared by their sum: on an image 10 wide, left 4 and right 6 pass, while
  // 5 and 6 make 11 and fail.
  if (!borderOk) {
    Log::Write("Texture '" + name + "': border (left " + std::to_string(border.left) + ", bottom " +
               std::to_string(border.bottom) + ", right " + std::to_string(border.right) + ", top " +
               std::to_string(border.top) + ") does not fit " + std::to_string(width) + "x" + std::to_string(height));
    return nullptr;
  }
  // The constructor is private, which std::make_shared could not reach, hence the plain new.
  return std::shared_ptr<const Texture>(new Texture(std::move(name), width, height, std::move(pixels), border));
}

// Clamping at 0 keeps a negative size from turning into a huge unsigned pixel count, so it reaches
// Create and is refused there.
std::shared_ptr<const Texture> Texture::Deferred(std::string name, int width, int height, Border border,
                                                std::function<std::vector<Color32>()> render) {
  // Checked on a stand-in of the right size, so a bad size or border fails now, as Create's.
  std::shared_ptr<const Texture> made = Create(std::move(name), width, height,
                                               std::vector<Color32>(static_cast<std::size_t>(std::max(width, 0)) *
                                                                    static_cast<std::size_t>(std::max(height, 0))),
                                               border);
  if (made) {
    made->pixels = {};
    made->render = std::move(render);
  }
  return made;
}

void Texture::Render() const {
  // The function is taken out before it is called, so it runs once even if its result is rejected,
  // and a read of this texture from inside it does not recurse.
  std::vector<Color32> made = std::exchange(render, nullptr)();
  const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (made.size() != expected) {
    Log::Write("Texture '" + name + "': " + std::to_string(made.size()) + " pixels made, " +
               std::to_string(expected) + " expected; left transparent");
    // Filling to the full count keeps Pixel's index within the vector.
    made.assign(expected, Color32{0, 0, 0, 0});
  }
  pixels = std::move(made);
}

std::shared_ptr<const Texture> Texture::FromRgba8(std::string name, int width, int height,
                                                  std::span<const std::uint8_t> bytes) {
  // 10 bytes are refused here; 12 bytes become 3 pixels, which Create then compares with width ×
  // height.
  if (bytes.size() % 4 != 0) {
    Log::Write("Texture '" + name + "': " + std::to_string(bytes.size()) +
               " bytes is not a whole number of RGBA pixels");
    return nullptr;
  }
  std::vector<Color32> pixels(bytes.size() / 4);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = {bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]};
  return Create(std::move(name), width, height, std::move(pixels));
}

std::shared_ptr<const Texture> Texture::Solid(std::string name, int width, int height,
                                              Color32 color) {
  // Checked ahead of Create because the vector's count is computed first, and a negative width
  // would convert to an enormous one.
  if (!SizeOk(name, width, height)) return nullptr;
  return Create(std::move(name), width, height,
                std::vector<Color32>(static_cast<std::size_t>(width) * height, color));
}

Color32 Texture::Pixel(int x, int y) const {
  PLATFORM_ASSERT(x >= 0 && y >= 0 && x < width && y < height, "Texture::Pixel outside the image");
  // With width 4, column 1 of row 2 is index 2 × 4 + 1 = 9.
  return Pixels()[static_cast<std::size_t>(y) * width + x];
}

}  // namespace platform
