#pragma once
#include <array>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace platform {

/// Textured, coloured quads gathered and drawn in one call: UI rectangles, text blocks,
/// particles, shadows. Attributes: position (0), uv (1), colour (2); the caller binds the
/// program and its uniforms. Lives inside one GL context.
class QuadBatch {
 public:
  struct Vertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
  };

  QuadBatch();
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  /// Adds a quad; corners and uvs go bottom-left, bottom-right, top-right, top-left.
  void Add(const std::array<glm::vec3, 4>& corners, const std::array<glm::vec2, 4>& uvs, const glm::vec4& color);
  /// The same with a colour for each corner, blended across the quad.
  void Add(const std::array<glm::vec3, 4>& corners, const std::array<glm::vec2, 4>& uvs,
           const std::array<glm::vec4, 4>& colors);
  /// Draws every quad added since the last flush with `texture` bound to unit 0, then
  /// empties the batch. Returns the quads drawn.
  int Flush(unsigned texture);
  bool Empty() const { return vertices.empty(); }

 private:
  std::vector<Vertex> vertices;
  std::vector<unsigned> indices;
  unsigned vertexArray = 0;
  unsigned vertexBuffer = 0;
  unsigned indexBuffer = 0;
};

}  // namespace platform
