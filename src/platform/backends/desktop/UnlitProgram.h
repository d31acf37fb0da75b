#pragma once
#include <string>

#include <glm/mat4x4.hpp>

#include "platform/backends/desktop/GlProgram.h"

namespace platform {

class QuadBatch;

/// The program of unlit quads (interface, shadows, particles, the ad overlay) in two builds:
/// one reads its texture per pixel, the other draws the plain colour of quads given the white
/// texture. A software rasteriser shades a plain pixel at about a third of a textured one's
/// cost, and most interface rectangles are plain.
class UnlitProgram {
 public:
  bool Build(std::string& error);
  /// The texture that stands for "no texture": flushes with it draw plain.
  void SetWhite(unsigned texture) { white = texture; }
  /// Starts a run of flushes drawn through `matrix`.
  void Begin(const glm::mat4& matrix);
  /// Draws and empties `quads` with `texture` in the build it needs; returns the quads drawn.
  int Flush(QuadBatch& quads, unsigned texture);

 private:
  GlProgram textured;
  GlProgram plain;
  const GlProgram* current = nullptr;
  unsigned white = 0;
};

}  // namespace platform
