#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>

#include <glm/vec3.hpp>

namespace platform {

class Mesh;
class Texture;

/// The GL copies of meshes and textures, uploaded once and found again by the asset's
/// serial. A copy is freed once its asset has gone (Collect). Lives inside one GL context.
class GpuResources {
 public:
  /// How a texture samples past its edges: meshes repeat, interface sprites clamp (so linear
  /// filtering never pulls the opposite edge into a border).
  enum class Wrap { Repeat, Clamp };

  /// A mesh's vertex array: positions (0), normals (1), uvs (2); 32-bit indices.
  struct MeshBuffers {
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    /// Skinned meshes: positions and normals written on the CPU each draw (attributes 0, 1).
    unsigned skinBuffer = 0;
  };

  GpuResources();
  ~GpuResources();
  GpuResources(const GpuResources&) = delete;
  GpuResources& operator=(const GpuResources&) = delete;

  /// The GL buffers of `mesh`, uploaded on first use; valid until Collect finds it gone.
  const MeshBuffers& MeshFor(const std::shared_ptr<const Mesh>& mesh);
  /// Writes bent positions and normals (one each per vertex) into the mesh's skin buffer.
  void WriteSkin(const MeshBuffers& buffers, std::span<const glm::vec3> positionsAndNormals);
  /// The GL texture of `texture` (mipmapped, wrapped as asked), uploaded on first use for each
  /// wrap mode; valid until Collect finds the texture gone.
  unsigned TextureFor(const std::shared_ptr<const Texture>& texture, Wrap wrap = Wrap::Repeat);
  /// A 1 × 1 white texture, for surfaces without one.
  unsigned White() const { return white; }

  /// A new clamped, linearly filtered texture of `width` × `height` RGBA pixels (first row at
  /// v = 0); the caller frees it with Free.
  static unsigned UploadRgba(int width, int height, const std::uint8_t* rgba);
  static void Free(unsigned texture);

  /// Frees the copies of meshes and textures nobody holds any more.
  void Collect();

  std::size_t MeshCount() const { return meshes.size(); }
  std::size_t TextureCount() const { return textures.size(); }
  /// Uploads since this object was made (a second upload of one asset in one wrap mode would
  /// be a fault).
  std::uint64_t MeshUploads() const { return meshUploads; }
  std::uint64_t TextureUploads() const { return textureUploads; }

 private:
  struct MeshEntry {
    std::weak_ptr<const Mesh> asset;
    MeshBuffers buffers;
  };
  struct TextureEntry {
    std::weak_ptr<const Texture> asset;
    unsigned id = 0;
  };
  static void FreeMesh(MeshBuffers& buffers);
  /// One entry per texture and wrap mode: the serial shifted up one bit, the mode in bit 0.
  static std::uint64_t TextureKey(std::uint64_t serial, Wrap wrap);

  std::unordered_map<std::uint64_t, MeshEntry> meshes;
  std::unordered_map<std::uint64_t, TextureEntry> textures;
  unsigned white = 0;
  std::uint64_t meshUploads = 0;
  std::uint64_t textureUploads = 0;
};

}  // namespace platform
