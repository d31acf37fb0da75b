#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Color32.h"

namespace platform {

/// A named, immutable RGBA8 image shared by every material that holds it. Pixel (0, 0) is
/// the corner at uv (0, 0); rows run along +v. Lives while a material or the registry holds it.
/// A texture used as an interface sprite may carry a border: the widths of the strips along
/// its edges that a sliced image keeps unstretched (corners) or stretches one way (edges).
class Texture {
 public:
  /// Largest accepted width or height, in pixels.
  static constexpr int kMaxSize = 8192;

  /// Widths of the edge strips, in texture pixels; all zero: no border.
  struct Border {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
    bool operator==(const Border&) const = default;
    bool Empty() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
  };

  /// A texture of `width` × `height` pixels given row by row; nullptr (logged, naming the
  /// texture) for a size outside 1..kMaxSize or a pixel count that does not match.
  static std::shared_ptr<const Texture> Create(std::string name, int width, int height,
                                               std::vector<Color32> pixels);
  /// Like Create, for a sprite with a `border`; also nullptr (logged) for a negative strip or
  /// opposite strips wider together than the image.
  static std::shared_ptr<const Texture> Create(std::string name, int width, int height,
                                               std::vector<Color32> pixels, Border border);
  /// Like Create, from 4 bytes a pixel (r, g, b, a).
  static std::shared_ptr<const Texture> FromRgba8(std::string name, int width, int height,
                                                  std::span<const std::uint8_t> bytes);
  /// A texture whose pixels are made when first read (Pixels, Pixel): a run that draws
  /// nothing (headless) never makes them. Size and border are checked now, as Create does;
  /// pixels that come out the wrong count are logged and the texture reads transparent.
  static std::shared_ptr<const Texture> Deferred(std::string name, int width, int height, Border border,
                                                 std::function<std::vector<Color32>()> render);
  /// A texture of one colour.
  static std::shared_ptr<const Texture> Solid(std::string name, int width, int height,
                                              Color32 color);

  /// The name it is registered and logged under.
  const std::string& Name() const { return name; }
  /// Size in pixels.
  int Width() const { return width; }
  int Height() const { return height; }
  /// The sprite border in texture pixels (empty for most textures).
  const Border& SpriteBorder() const { return border; }
  /// Row-major pixels, Width() × Height(); made now if deferred and never read.
  const std::vector<Color32>& Pixels() const {
    if (render) Render();
    return pixels;
  }
  /// The pixel at column x, row y; both must be inside the image (asserted).
  Color32 Pixel(int x, int y) const;
  /// Unique for the process's life; renderers key their uploaded copies by it.
  std::uint64_t Serial() const { return serial; }

  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

 private:
  Texture(std::string name, int width, int height, std::vector<Color32> pixels, Border border);
  void Render() const;

  std::string name;
  int width;
  int height;
  mutable std::vector<Color32> pixels;
  mutable std::function<std::vector<Color32>()> render;  // set while deferred pixels are unmade
  Border border;
  std::uint64_t serial;
};

}  // namespace platform
