#pragma once
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/nav/NavPath.h"
#include "platform/scene/Component.h"

namespace platform {

class NavMesh;
struct NavAgentState;

/// A path-finding agent: it plans paths over its scene's NavMesh and walks its object along
/// them in the frame's movement step, by scaled time. It moves the object's Transform itself
/// (ground position from the mesh plus `baseOffset`), brakes so it halts `stoppingDistance`
/// short of the end of its path, keeps clear of other agents, and turns the object towards
/// its velocity while `updateRotation` is on.
///
/// Enabled, it is placed on the mesh at its object's position (the object is moved onto the
/// mesh); disabled, it leaves the mesh, forgets its path and no longer moves the object.
/// Moving the object's Transform from outside places the agent again where it was put.
/// A copy (template copy) has the same settings and a life of its own, starting with no path.
/// Distances along paths are measured across the ground plane (X and Z).
class NavMeshAgent : public Component {
 public:
  /// Top speed along the path, world units per scaled second.
  float speed = 3.5f;
  /// Fastest turn towards the direction of travel, degrees per scaled second.
  float angularSpeed = 120.f;
  /// Largest change of velocity, world units per scaled second squared; 0 or less: instant.
  float acceleration = 8.f;
  /// How far short of the end of its path the agent halts, world units.
  float stoppingDistance = 0.f;
  /// Radius of the agent, world units: agents keep this far apart (the mesh's own clearance
  /// from walls comes from its build settings).
  float radius = 0.5f;
  /// Height of the agent, world units.
  float height = 2.f;
  /// Height of the object's origin above the mesh surface, world units.
  float baseOffset = 0.f;
  /// While true the agent turns its object (about the vertical) towards its velocity.
  bool updateRotation = true;
  /// While true the agent brakes to a halt and waits, keeping its path.
  bool isStopped = false;

  NavMeshAgent();
  /// Copies the settings; the copy starts off the mesh, at rest, with no path.
  NavMeshAgent(const NavMeshAgent& other);
  ~NavMeshAgent() override;

  /// Plans a path to `target` (world units) and follows it from the next movement step; a
  /// target that cannot be reached leads to the reachable point nearest it. Returns false,
  /// keeping the current path, if the agent is not on the mesh or the target is not near it.
  bool SetDestination(const glm::vec3& target);
  /// The last target given to SetDestination that was accepted (world units).
  glm::vec3 Destination() const;
  /// Fills `path` with the way from where the agent stands to `target` without following it.
  /// Returns true only if the path is Complete (it reaches the target).
  bool CalculatePath(const glm::vec3& target, NavPath& path) const;
  /// Drops the path; the agent brakes to a halt.
  void ResetPath();
  /// True while the agent has a path to follow (also once it has halted at its end).
  bool HasPath() const;
  /// How far the current path gets: Complete, Partial, or Invalid without a path.
  NavPathStatus PathStatus() const;
  /// Distance left along the path to its end, world units across the ground; 0 without a path.
  float RemainingDistance() const;
  /// Current velocity, world units per scaled second (horizontal).
  glm::vec3 Velocity() const;
  /// Puts the agent (and its object) at the mesh point nearest `position`, at rest, keeping
  /// its destination. Returns false, changing nothing, if the mesh is not near `position`.
  bool Warp(const glm::vec3& position);
  /// True while the agent is enabled and placed on a built mesh.
  bool IsOnNavMesh() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavMesh;

  // Per-agent run-time state; a copy of the component starts with fresh state, off the mesh.
  struct Live {
    Live();
    Live(const Live&);
    Live& operator=(const Live&) = delete;
    ~Live();
    std::unique_ptr<NavAgentState> state;
    NavMesh* mesh = nullptr;  // set while registered
  };

  /// Places the agent at the mesh point nearest `at`; replans to the destination if asked.
  bool Place(const glm::vec3& at, bool keepDestination);
  bool Plan(const glm::vec3& target);
  void LeaveMesh();
  /// Movement step parts, driven by NavMesh::Step in this order.
  void FollowTransform();
  void Steer(float slice);
  /// Towards the next corner at the speed from which the agent can still halt in time.
  glm::vec3 DesiredVelocity(float slice);
  void Settle();
  void ApplyToObject(float deltaTime);
  float FullRemainingDistance() const;

  Live live;
  mutable std::vector<glm::vec3> remainingCorners;  // within FullRemainingDistance
};

}  // namespace platform
