#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavHit.h"
#include "platform/nav/NavMeshBuildResult.h"
#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavPath.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneService.h"

namespace platform {

class NavMeshAgent;
class NavRuntime;

/// The scene's navigation mesh (`scene.Service<NavMesh>()`): the scene hands it ground and
/// obstacles, builds it, and then its agents walk it. It moves every enabled NavMeshAgent in
/// the movement step of the frame, by the scaled delta. Lives and dies with its scene.
class NavMesh : public SceneService {
 public:
  /// Made by Scene::Service<NavMesh>() on first use; lives as long as its scene.
  explicit NavMesh(Scene& scene);
  ~NavMesh() override;

  /// Adds a box of full `size` centred on `center` (world units) whose top is walkable ground.
  /// Geometry is kept until ClearGeometry; it takes effect at the next Build.
  void AddWalkableBox(const glm::vec3& center, const glm::vec3& size, const glm::quat& rotation = glm::quat(1.f, 0.f, 0.f, 0.f));
  /// Adds a box that is never walkable and blocks the ground it covers (walls, props).
  void AddObstacleBox(const glm::vec3& center, const glm::vec3& size, const glm::quat& rotation = glm::quat(1.f, 0.f, 0.f, 0.f));
  /// Adds triangles by index triples into `vertices` (world units); ground triangles count
  /// only where cross(b - a, c - a) points up and the slope allows. Returns how many were added
  /// (triples with an index out of range are dropped).
  int AddTriangles(std::span<const glm::vec3> vertices, std::span<const int> indices, bool walkable = true);
  /// Drops all input geometry; the built mesh stays in use until the next Build.
  void ClearGeometry();
  /// The input geometry kept for the next Build.
  const NavGeometry& Geometry() const { return geometry; }

  /// Builds the mesh from the geometry. On success the old mesh is replaced and every agent is
  /// placed again where it stands (keeping its destination); on failure the old mesh stays,
  /// the result says which step failed and a line goes to the log.
  NavMeshBuildResult Build(const NavMeshBuildSettings& settings);
  /// Build with the default settings.
  NavMeshBuildResult Build() { return Build(NavMeshBuildSettings{}); }
  /// Runs the whole voxel pipeline on the geometry (whatever was built or offered before) and
  /// fills `file` with the packed mesh in the form OfferBaked reads; the mesh in use is kept.
  NavMeshBuildResult Bake(const NavMeshBuildSettings& settings, std::vector<unsigned char>& file) const;
  /// Makes a baked mesh known to the process: a later Build whose geometry and settings are
  /// the ones it was baked from loads its bytes (`reused`) instead of voxelising, and any other
  /// input builds as ever. Returns what is wrong with `file`, or empty.
  static std::string OfferBaked(std::span<const unsigned char> file);

  /// True once a build has succeeded (queries and agents need a built mesh).
  bool IsBuilt() const;
  /// The settings of the mesh in use (defaults before the first successful build).
  const NavMeshBuildSettings& Settings() const;
  /// Polygons of the mesh in use.
  int PolygonCount() const { return polygonCount; }
  /// The mesh in use as one packed Detour tile (empty before the first build): the same bytes
  /// load into either implementation of the searches.
  std::span<const unsigned char> PackedTile() const;

  /// The point of the mesh nearest `point` within the box of `halfExtents` around it (world
  /// units); nothing if the mesh is not built or nothing is that near.
  std::optional<glm::vec3> FindNearest(const glm::vec3& point, const glm::vec3& halfExtents) const;
  /// As above, within the build settings' query extents.
  std::optional<glm::vec3> FindNearest(const glm::vec3& point) const;

  /// Walks the mesh surface in a straight line from the mesh point nearest `from` towards `to`.
  /// Returns true if the edge of the mesh stopped it; `hit` says where. False with
  /// `hit.position` at `from` if `from` is not near the mesh.
  bool Raycast(const glm::vec3& from, const glm::vec3& to, NavHit& hit) const;

  /// Fills `path` with the way from `from` to `to` (both snapped to the mesh within the query
  /// extents). Returns true only if the path is Complete; Partial paths still carry corners.
  bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path) const;

  /// Enabled agents on this scene's mesh, placed or not.
  std::size_t AgentCount() const { return agents.size(); }

  /// Moves the agents in the movement step; nothing in the other steps.
  void Step(FrameStep step) override;

 private:
  friend class NavMeshAgent;

  /// Longest slice of one frame's movement, in scaled seconds: longer frames take several
  /// slices so braking and separation stay as at 60 frames a second.
  static constexpr float kMaxSlice = 1.f / 30.f;

  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  /// Pushes apart agents whose circles overlap at their next positions.
  void Separate(const std::vector<NavMeshAgent*>& moving);
  /// The same search as CalculatePath from a known polygon (an agent's own).
  bool CalculatePathFrom(std::uint32_t startRef, const glm::vec3& start, const glm::vec3& to, NavPath& path) const;
  NavRuntime& Runtime() const { return *runtime; }

  NavGeometry geometry;
  std::unique_ptr<NavRuntime> runtime;
  std::vector<Ref<NavMeshAgent>> agents;  // in the order they were enabled
  std::vector<NavMeshAgent*> moving;      // within Step
  mutable std::vector<std::uint32_t> pathPolys;  // within CalculatePathFrom
  int polygonCount = 0;
};

}  // namespace platform
