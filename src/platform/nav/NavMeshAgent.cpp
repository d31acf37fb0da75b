#include "platform/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Log.h"
#include "platform/nav/NavAgentState.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavRuntime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {

// Enough corners that the end of the path is nearly always among them, so braking rarely
// needs the whole corridor walked.
constexpr int kMaxCorners = 8;
// Object moves smaller than this are our own writes coming back through float rounding.
constexpr float kMovedTolerance = 1e-4f;
// Below this speed the direction of travel is noise, not something to turn towards.
constexpr float kMinTurnSpeed = 0.1f;
// Agents halt this far inside their stopping distance, so "within stopping distance" tests
// made by game code hold despite float rounding.
constexpr float kStopInside = 0.005f;

float Across(const glm::vec3& a, const glm::vec3& b) { return LengthAcross(b.x - a.x, b.z - a.z); }

// The fastest speed from which the agent still halts within `distance` braking at `accel`,
// counting the slice it moves before the next chance to brake. Holding to it never overshoots.
float BrakeSpeed(float distance, float accel, float slice) {
  if (distance <= 0.f) return 0.f;
  if (accel <= 0.f) return distance / slice;
  const float ah = accel * slice;
  return std::sqrt(ah * ah + 2.f * accel * distance) - ah;
}

std::string Describe(const glm::vec3& p) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return text;
}

}  // namespace

NavMeshAgent::Live::Live() : state(std::make_unique<NavAgentState>()) {}
NavMeshAgent::Live::Live(const Live&) : Live() {}
NavMeshAgent::Live::~Live() = default;

NavMeshAgent::NavMeshAgent() = default;
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other) = default;

NavMeshAgent::~NavMeshAgent() {
  // Normally OnDisable has left the mesh; this covers an agent destroyed without its hooks.
  if (live.mesh) live.mesh->Unregister(*this);
}

void NavMeshAgent::OnEnable() {
  NavMesh& mesh = GetScene().Service<NavMesh>();
  live.mesh = &mesh;
  mesh.Register(*this);
  NavAgentState& s = *live.state;
  LeaveMesh();
  s.written = GetTransform().Position();
  // Before the first build the agent waits; the build places it.
  if (mesh.IsBuilt() && !Place(s.written - glm::vec3(0.f, baseOffset, 0.f), false)) {
    Log::Write("NavMeshAgent on '" + Object().Name() + "': no navigation mesh near " + Describe(s.written) +
               "; it stays off the mesh until moved onto it");
    s.warnedOffMesh = true;
  }
}

void NavMeshAgent::OnDisable() {
  LeaveMesh();
  if (live.mesh) live.mesh->Unregister(*this);
  live.mesh = nullptr;
}

void NavMeshAgent::LeaveMesh() {
  NavAgentState& s = *live.state;
  s.onMesh = false;
  s.hasPath = false;
  s.pathStatus = NavPathStatus::Invalid;
  s.velocity = glm::vec3(0.f);
  s.corridor.Reset(0, s.corridor.Position());
}

bool NavMeshAgent::Place(const glm::vec3& at, bool keepDestination) {
  NavAgentState& s = *live.state;
  if (!live.mesh || !live.mesh->IsBuilt()) return false;
  const NavRuntime& rt = live.mesh->Runtime();
  glm::vec3 ground;
  const NavPolyRef ref = rt.FindNearest(at, rt.settings.queryExtents, ground);
  if (!ref) return false;
  const bool replan = keepDestination && s.hasPath;
  s.corridor.Reset(ref, ground);
  s.onMesh = true;
  s.warnedOffMesh = false;
  s.velocity = glm::vec3(0.f);
  s.hasPath = false;
  s.pathStatus = NavPathStatus::Invalid;
  Transform& t = GetTransform();
  t.SetPosition(rt.OnGround(ground) + glm::vec3(0.f, baseOffset, 0.f));
  s.written = t.Position();
  if (replan) Plan(s.destination);
  return true;
}

bool NavMeshAgent::Plan(const glm::vec3& target) {
  NavAgentState& s = *live.state;
  const NavRuntime& rt = live.mesh->Runtime();
  glm::vec3 end;
  const NavPathStatus status =
      rt.FindPolyPath(s.corridor.FirstPoly(), s.corridor.Position(), target, s.scratch, end);
  if (status == NavPathStatus::Invalid) return false;
  s.corridor.SetPath(end, s.scratch);
  s.destination = target;
  s.hasPath = true;
  s.pathStatus = status;
  return true;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
  NavAgentState& s = *live.state;
  if (!IsOnNavMesh()) {
    if (!s.warnedOffMesh)
      Log::Write("NavMeshAgent.SetDestination on '" + Object().Name() +
                 "': the agent is not on a navigation mesh (disabled, not built, or placed away from it)");
    s.warnedOffMesh = true;
    return false;
  }
  return Plan(target);
}

glm::vec3 NavMeshAgent::Destination() const { return live.state->destination; }

bool NavMeshAgent::CalculatePath(const glm::vec3& target, NavPath& path) const {
  if (!IsOnNavMesh()) {
    path.Clear();
    return false;
  }
  const NavAgentState& s = *live.state;
  return live.mesh->CalculatePathFrom(s.corridor.FirstPoly(), s.corridor.Position(), target, path);
}

void NavMeshAgent::ResetPath() {
  NavAgentState& s = *live.state;
  s.hasPath = false;
  s.pathStatus = NavPathStatus::Invalid;
  if (s.onMesh) s.corridor.Reset(s.corridor.FirstPoly(), s.corridor.Position());
}

bool NavMeshAgent::HasPath() const { return live.state->hasPath; }
NavPathStatus NavMeshAgent::PathStatus() const { return live.state->pathStatus; }
glm::vec3 NavMeshAgent::Velocity() const { return live.state->velocity; }

bool NavMeshAgent::IsOnNavMesh() const { return live.mesh && live.mesh->IsBuilt() && live.state->onMesh; }

float NavMeshAgent::RemainingDistance() const {
  if (!live.state->hasPath || !IsOnNavMesh()) return 0.f;
  return FullRemainingDistance();
}

float NavMeshAgent::FullRemainingDistance() const {
  const NavAgentState& s = *live.state;
  std::vector<glm::vec3>& corners = remainingCorners;  // kept with its room between calls
  live.mesh->Runtime().StraightPath(s.corridor.Position(), s.corridor.Target(), s.corridor.Path(), corners);
  float length = 0.f;
  for (std::size_t i = 1; i < corners.size(); ++i) length += Across(corners[i - 1], corners[i]);
  return length;
}

bool NavMeshAgent::Warp(const glm::vec3& position) { return IsActiveAndEnabled() && Place(position, true); }

void NavMeshAgent::FollowTransform() {
  NavAgentState& s = *live.state;
  const glm::vec3 at = GetTransform().Position();
  if (glm::distance(at, s.written) <= kMovedTolerance) return;
  const glm::vec3 ground = at - glm::vec3(0.f, baseOffset, 0.f);
  // A nudge (another system settling the object) slides the agent along the ground and keeps
  // it going; anything larger is a teleport: placed afresh, at rest, replanned.
  if (s.onMesh && Across(at, s.written) <= std::max(radius, 0.1f) && std::fabs(at.y - s.written.y) <= height * 0.5f) {
    if (s.corridor.MovePosition(ground, live.mesh->Runtime().query)) {
      if (!s.hasPath) s.corridor.Reset(s.corridor.FirstPoly(), s.corridor.Position());
      s.written = at;
      return;
    }
  }
  s.written = at;
  if (Place(ground, true)) return;
  LeaveMesh();
  if (!s.warnedOffMesh)
    Log::Write("NavMeshAgent on '" + Object().Name() + "': moved to " + Describe(at) +
               ", away from the navigation mesh; it stays off the mesh until moved onto it");
  s.warnedOffMesh = true;
}

glm::vec3 NavMeshAgent::DesiredVelocity(float slice) {
  NavAgentState& s = *live.state;
  const glm::vec3 pos = s.corridor.Position();
  std::vector<glm::vec3>& corners = s.corners;  // kept with its room between slices
  bool toEnd = s.corridor.Corners(live.mesh->Runtime().query, kMaxCorners, corners);
  if (corners.empty()) {
    // Corners within a centimetre count as reached; the end still counts for braking home.
    corners.push_back(s.corridor.Target());
    toEnd = true;
  }
  float remaining = Across(pos, corners.front());
  for (std::size_t i = 1; i < corners.size(); ++i) remaining += Across(corners[i - 1], corners[i]);
  const float top = std::max(speed, 0.f);
  const float fastest = std::max(top, glm::length(s.velocity));
  const float reach = fastest * slice + (acceleration > 0.f ? fastest * fastest / (2.f * acceleration) : 0.f);
  // The end is beyond the corners seen, but maybe not beyond braking reach: measure it all.
  if (!toEnd && remaining - stoppingDistance <= reach + kStopInside) remaining = FullRemainingDistance();
  const float stopAt = std::max(stoppingDistance - kStopInside, 0.f);
  const float limit = std::min(top, BrakeSpeed(remaining - stopAt, acceleration, slice));
  const glm::vec3 toward{corners.front().x - pos.x, 0.f, corners.front().z - pos.z};
  const float length = glm::length(toward);
  return length > 1e-6f ? toward * (limit / length) : glm::vec3(0.f);
}

void NavMeshAgent::Steer(float slice) {
  NavAgentState& s = *live.state;
  if (!s.onMesh) return;
  const glm::vec3 desired = s.hasPath && !isStopped ? DesiredVelocity(slice) : glm::vec3(0.f);
  glm::vec3 change = desired - s.velocity;
  change.y = 0.f;
  const float most = acceleration > 0.f ? acceleration * slice : std::numeric_limits<float>::infinity();
  const float size = glm::length(change);
  if (size > most) change *= most / size;
  s.velocity += change;
  s.next = s.corridor.Position() + s.velocity * slice;
}

void NavMeshAgent::Settle() {
  NavAgentState& s = *live.state;
  if (!s.onMesh) return;
  const NavRuntime& rt = live.mesh->Runtime();
  if (!s.corridor.MovePosition(s.next, rt.query)) {
    // The polygon under the agent is gone: find the mesh again where it stands.
    if (!Place(s.corridor.Position(), true)) LeaveMesh();
    return;
  }
  // Without a path the corridor is only the polygon underfoot.
  if (!s.hasPath) s.corridor.Reset(s.corridor.FirstPoly(), s.corridor.Position());
}

void NavMeshAgent::ApplyToObject(float deltaTime) {
  NavAgentState& s = *live.state;
  if (!s.onMesh) return;
  Transform& t = GetTransform();
  t.SetPosition(live.mesh->Runtime().OnGround(s.corridor.Position()) + glm::vec3(0.f, baseOffset, 0.f));
  s.written = t.Position();
  if (!updateRotation) return;
  const float speedAcross = LengthAcross(s.velocity.x, s.velocity.z);
  const glm::vec3 forward = t.Forward();
  if (speedAcross < kMinTurnSpeed || LengthAcross(forward.x, forward.z) < 1e-4f) return;
  constexpr float kPi = std::numbers::pi_v<float>;
  float turn = std::atan2(s.velocity.x, s.velocity.z) - std::atan2(forward.x, forward.z);
  if (turn > kPi) turn -= 2.f * kPi;
  if (turn < -kPi) turn += 2.f * kPi;
  const float most = std::max(angularSpeed, 0.f) * deltaTime * kPi / 180.f;
  turn = std::clamp(turn, -most, most);
  // About the world vertical, so any tilt the object has is kept.
  t.SetRotation(glm::angleAxis(turn, glm::vec3(0.f, 1.f, 0.f)) * t.Rotation());
}

}  // namespace platform
