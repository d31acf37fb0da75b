/*
 * Turns meshes and textures into GL objects on first request and answers later requests from two
 * maps keyed by serial. Each entry holds only a weak_ptr to its asset, so the cache does not keep
 * assets alive, and Collect walks both maps to delete the copies whose asset has expired. Skinned
 * meshes get an extra buffer that WriteSkin must fill before the mesh is drawn. The destructor
 * also deletes GL objects, so it too needs the context current.
 */
#include "platform/backends/desktop/GpuResources.h"

#include <GLES3/gl3.h>

#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace platform {

GpuResources::GpuResources() {
  // Opaque white multiplies any colour by one, so an untextured surface keeps its own colour
  // without a separate shader.
  const std::uint8_t pixel[4] = {255, 255, 255, 255};
  white = UploadRgba(1, 1, pixel);
}

GpuResources::~GpuResources() {
  for (auto& [serial, entry] : meshes) FreeMesh(entry.buffers);
  for (auto& [serial, entry] : textures) Free(entry.id);
  Free(white);
}

const GpuResources::MeshBuffers& GpuResources::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
  auto it = meshes.find(mesh->Serial());
  // A hit returns without touching GL; a miss changes the vertex array and buffer bindings, so
  // callers should bind what they draw with afterwards.
  if (it != meshes.end()) return it->second.buffers;

  const std::size_t n = mesh->VertexCount();
  std::vector<float> interleaved;
  interleaved.reserve(n * 8);
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec3& p = mesh->Positions()[i];
    const glm::vec3& nrm = mesh->Normals()[i];
    const glm::vec2& uv = mesh->Uvs()[i];
    // Eight floats a vertex, 32 bytes: position at byte 0, normal at 12, uv at 24. The attribute
    // offsets below depend on this order.
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, nrm.x, nrm.y, nrm.z, uv.x, uv.y});
  }
  MeshBuffers b;
  glGenVertexArrays(1, &b.vertexArray);
  glBindVertexArray(b.vertexArray);
  glGenBuffers(1, &b.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, b.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
  if (mesh->IsSkinned()) {
    // Bent on the CPU: positions and normals come from a buffer rewritten for every draw.
    glGenBuffers(1, &b.skinBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, b.skinBuffer);
    // Null data only reserves storage, six floats a vertex: 100 vertices take 2400 bytes.
    // WriteSkin later fills it without resizing.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * 6 * sizeof(float)), nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
  } else {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  }
  glGenBuffers(1, &b.indexBuffer);
  // The vertex array records this index binding, so it must be made while the array is bound, and
  // the array unbound before another mesh's index buffer is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(std::uint32_t)),
               mesh->Indices().data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  ++meshUploads;
  // References to unordered_map values survive later insertions, so the returned buffers stay put
  // until the entry is erased.
  return meshes.emplace(mesh->Serial(), MeshEntry{mesh, b}).first->second.buffers;
}

void GpuResources::WriteSkin(const MeshBuffers& buffers, std::span<const glm::vec3> positionsAndNormals) {
  // Needs a skinned mesh's buffers and no more than two vectors per vertex: glBufferSubData cannot
  // grow the storage MeshFor reserved.
  glBindBuffer(GL_ARRAY_BUFFER, buffers.skinBuffer);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(positionsAndNormals.size_bytes()),
                  positionsAndNormals.data());
}

std::uint64_t GpuResources::TextureKey(std::uint64_t serial, Wrap wrap) {
  // Serial 5 gives 10 for Repeat and 11 for Clamp, so the two modes never collide.
  return (serial << 1) | (wrap == Wrap::Clamp ? 1u : 0u);
}

unsigned GpuResources::TextureFor(const std::shared_ptr<const Texture>& texture, Wrap wrap) {
  const std::uint64_t key = TextureKey(texture->Serial(), wrap);
  auto it = textures.find(key);
  if (it != textures.end()) return it->second.id;
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Color32 is four bytes r, g, b, a: the pixel vector is already GL's RGBA layout.
  static_assert(sizeof(Color32) == 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture->Pixels().data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // A texture drawn both ways (an outfit on a fighter and as a wardrobe icon) gets two small
  // copies rather than sampling state switched per draw.
  const GLint mode = wrap == Wrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
  ++textureUploads;
  textures.emplace(key, TextureEntry{texture, id});
  return id;
}

unsigned GpuResources::UploadRgba(int width, int height, const std::uint8_t* rgba) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // No mipmaps are made here, so the minifying filter must be one that does without them, or the
  // texture would be incomplete and sample black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

void GpuResources::Free(unsigned texture) {
  if (texture) glDeleteTextures(1, &texture);
}

void GpuResources::FreeMesh(MeshBuffers& b) {
  glDeleteVertexArrays(1, &b.vertexArray);
  glDeleteBuffers(1, &b.vertexBuffer);
  glDeleteBuffers(1, &b.indexBuffer);
  if (b.skinBuffer) glDeleteBuffers(1, &b.skinBuffer);
  b = {};
}

void GpuResources::Collect() {
  for (auto it = meshes.begin(); it != meshes.end();) {
    if (it->second.asset.expired()) {
      FreeMesh(it->second.buffers);
      // erase returns the next entry, so the walk goes on without using the iterator it just
      // invalidated.
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures.begin(); it != textures.end();) {
    if (it->second.asset.expired()) {
      Free(it->second.id);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
