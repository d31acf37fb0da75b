#pragma once
#include <vector>

#include <glm/vec3.hpp>

namespace platform {

/// How far a computed path gets.
enum class NavPathStatus {
  /// Reaches the target (within the mesh's snapping tolerance).
  Complete,
  /// Ends at the reachable point nearest the target; the target itself cannot be reached.
  Partial,
  /// No path: the start or the target is not near the mesh, or the mesh is not built.
  Invalid,
};

/// A path over the navigation mesh as its corners, start first and end last. Made to be kept
/// and refilled (NavMesh::CalculatePath, NavMeshAgent::CalculatePath) without reallocating.
class NavPath {
 public:
  /// How far the path gets; Invalid until a query fills it.
  NavPathStatus Status() const { return status; }
  /// Corner points in world units, from the start to the end; empty when Invalid.
  const std::vector<glm::vec3>& Corners() const { return corners; }
  /// Length along the corners, in world units.
  float Length() const;
  /// Back to Invalid with no corners; the storage is kept for the next query.
  void Clear();

 private:
  friend class NavMesh;
  std::vector<glm::vec3> corners;
  NavPathStatus status = NavPathStatus::Invalid;
};

}  // namespace platform
