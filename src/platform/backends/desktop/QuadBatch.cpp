/*
 * Gathers quads in CPU memory and draws them as indexed triangles in a single call. Add appends
 * four vertices and six indices; Flush uploads both lists, draws them with one texture and empties
 * them for the next round. Quads that need another texture or other program state must therefore
 * wait until the batch has been flushed.
 */
#include "platform/backends/desktop/QuadBatch.h"

#include <GLES3/gl3.h>

#include <cstddef>

#include "platform/backends/desktop/DriverAllocationScope.h"

namespace platform {

QuadBatch::QuadBatch() {
  glGenVertexArrays(1, &vertexArray);
  glBindVertexArray(vertexArray);
  glGenBuffers(1, &vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glGenBuffers(1, &indexBuffer);
  // The vertex array remembers this index buffer binding but not the GL_ARRAY_BUFFER one, which is
  // why Flush binds only the vertex buffer again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
  // Unbound so that later index buffer binds elsewhere cannot alter this vertex array.
  glBindVertexArray(0);
}

QuadBatch::~QuadBatch() {
  glDeleteVertexArrays(1, &vertexArray);
  glDeleteBuffers(1, &vertexBuffer);
  glDeleteBuffers(1, &indexBuffer);
}

void QuadBatch::Add(const std::array<glm::vec3, 4>& corners, const std::array<glm::vec2, 4>& uvs,
                    const glm::vec4& color) {
  Add(corners, uvs, std::array<glm::vec4, 4>{color, color, color, color});
}

void QuadBatch::Add(const std::array<glm::vec3, 4>& corners, const std::array<glm::vec2, 4>& uvs,
                    const std::array<glm::vec4, 4>& colors) {
  // Indices count from the quad's first vertex: the second quad has base 4 and adds 4, 5, 6 and 4,
  // 6, 7, two triangles sharing a diagonal.
  const auto base = static_cast<unsigned>(vertices.size());
  for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], uvs[i], colors[i]});
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

int QuadBatch::Flush(unsigned texture) {
  if (vertices.empty()) return 0;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(vertexArray);
  // Orphaning the buffers each flush keeps the driver from waiting on the previous draw.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
               GL_STREAM_DRAW);
  {
    const DriverAllocationScope driver;
    // With an index buffer bound, the null pointer means offset 0 into it.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
  }
  glBindVertexArray(0);
  // Counted before the lists are cleared, which keeps their capacity for the next batch.
  const int quads = static_cast<int>(vertices.size() / 4);
  vertices.clear();
  indices.clear();
  return quads;
}

}  // namespace platform
