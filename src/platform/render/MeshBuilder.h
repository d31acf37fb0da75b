#pragma once
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "platform/render/Mesh.h"

namespace platform {

/// Procedural meshes centred on the origin, with outward normals and uvs in [0, 1] laid so
/// a texture reads the right way round from outside (u to the viewer's right, v up; on the
/// plane v runs along +Z). Round shapes stand along +Y; their u starts at +Z. Each returns
/// nullptr (logged) for a size that is not positive or too few segments.
class MeshBuilder {
 public:
  /// Most segments or rings any builder takes.
  static constexpr int kMaxSegments = 512;

  /// A box of `size` world units, 4 vertices a face.
  static std::shared_ptr<const Mesh> Box(std::string name, glm::vec3 size = glm::vec3(1.f));
  /// A sphere of `radius` world units: `segments` (≥ 3) around, `rings` (≥ 2) pole to pole.
  static std::shared_ptr<const Mesh> Sphere(std::string name, float radius = 0.5f,
                                            int segments = 24, int rings = 16);
  /// A capsule `height` world units tall overall (at least 2 × `radius`), `segments` (≥ 3)
  /// around and `capRings` (≥ 1) rings in each half-sphere end.
  static std::shared_ptr<const Mesh> Capsule(std::string name, float radius = 0.5f,
                                             float height = 2.f, int segments = 24,
                                             int capRings = 8);
  /// A closed cylinder of `radius` and `height` world units, `segments` (≥ 3) around.
  static std::shared_ptr<const Mesh> Cylinder(std::string name, float radius = 0.5f,
                                              float height = 2.f, int segments = 24);
  /// A flat `width` (along X) × `depth` (along Z) world-unit plane facing +Y, cut into
  /// `subdivisions` (≥ 1) squares along each side.
  static std::shared_ptr<const Mesh> Plane(std::string name, float width = 10.f,
                                           float depth = 10.f, int subdivisions = 1);
};

}  // namespace platform
