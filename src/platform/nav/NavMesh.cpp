/*
 * Keeps a scene's walkable surface and moves the agents on it. Boxes and triangles collect in the
 * geometry, Build turns them into the runtime mesh, and the point, ray and path queries then read
 * that mesh. Once a frame, in the movement step, the registered agents are steered, pushed apart
 * and settled in short slices, and their objects are updated at the end. Changing the geometry
 * alone leaves the mesh in use as it is until the next Build.
 */
#include "platform/nav/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "platform/core/Log.h"
#include "platform/nav/NavAgentState.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavRuntime.h"
#include "platform/scene/Scene.h"
#include "platform/time/Clock.h"

namespace platform {

// The header declares pathPolys and CalculatePathFrom with std::uint32_t, while the code here
// binds them to NavPolyRef; the vector reference in CalculatePathFrom needs the two to be the same
// type.
static_assert(std::is_same_v<NavPolyRef, std::uint32_t>, "NavMesh passes poly refs as 32-bit ids");

// The runtime exists from construction on, so IsBuilt, Settings and the queries can dereference it
// before any Build.
NavMesh::NavMesh(Scene& scene) : SceneService(scene), runtime(std::make_unique<NavRuntime>()) {}

NavMesh::~NavMesh() {
  // Agents outliving their mesh (a scene torn down without their hooks) must not call back.
  for (const Ref<NavMeshAgent>& ref : agents)
    if (NavMeshAgent* agent = ref.Get()) agent->live.mesh = nullptr;
}

void NavMesh::AddWalkableBox(const glm::vec3& center, const glm::vec3& size, const glm::quat& rotation) {
  geometry.AddBox(center, size, rotation, true);
}

void NavMesh::AddObstacleBox(const glm::vec3& center, const glm::vec3& size, const glm::quat& rotation) {
  geometry.AddBox(center, size, rotation, false);
}

int NavMesh::AddTriangles(std::span<const glm::vec3> vertices, std::span<const int> indices, bool walkable) {
  return geometry.AddTriangles(vertices, indices, walkable);
}

void NavMesh::ClearGeometry() { geometry.Clear(); }

NavMeshBuildResult NavMesh::Bake(const NavMeshBuildSettings& settings, std::vector<unsigned char>& file) const {
  NavPackedMesh packed;
  NavMeshBuildResult result = NavMeshBuilder::Pack(geometry, settings, packed);
  // On failure `file` keeps whatever the caller had in it.
  if (result) file = NavMeshData::Write(packed);
  return result;
}

std::string NavMesh::OfferBaked(std::span<const unsigned char> file) {
  std::string error;
  std::optional<NavPackedMesh> packed = NavMeshData::Read(file, error);
  if (packed) NavMeshData::Offer(std::move(*packed));
  return error;
}

bool NavMesh::IsBuilt() const { return runtime->Built(); }
const NavMeshBuildSettings& NavMesh::Settings() const { return runtime->settings; }
// A view into the runtime's tile, not a copy: don't hold it across a Build.
std::span<const unsigned char> NavMesh::PackedTile() const { return runtime->tile; }

NavMeshBuildResult NavMesh::Build(const NavMeshBuildSettings& settings) {
  NavMeshBuildResult result = NavMeshBuilder::Build(geometry, settings, *runtime);
  // Returning here leaves the polygon count and the agents' places matching the old mesh.
  if (!result) {
    Log::Write(result.error);
    return result;
  }
  polygonCount = result.polygonCount;
  // Poly refs of the old mesh mean nothing now: every agent finds its place again.
  const auto placed = agents;
  // Walks a copy of the list, so the loop stays valid even if placing an agent changes `agents`.
  for (const Ref<NavMeshAgent>& ref : placed) {
    NavMeshAgent* agent = ref.Get();
    if (!agent) continue;
    // The object sits baseOffset above the agent's ground point: at y = 1.2 with an offset of 0.2,
    // the search starts from y = 1.0.
    const glm::vec3 at = agent->GetTransform().Position() - glm::vec3(0.f, agent->baseOffset, 0.f);
    if (!agent->Place(at, true)) agent->LeaveMesh();
  }
  return result;
}

std::optional<glm::vec3> NavMesh::FindNearest(const glm::vec3& point, const glm::vec3& halfExtents) const {
  glm::vec3 nearest;
  if (!runtime->FindNearest(point, halfExtents, nearest)) return std::nullopt;
  return runtime->OnGround(nearest);
}

std::optional<glm::vec3> NavMesh::FindNearest(const glm::vec3& point) const {
  return FindNearest(point, runtime->settings.queryExtents);
}

bool NavMesh::Raycast(const glm::vec3& from, const glm::vec3& to, NavHit& hit) const {
  hit = NavHit{};
  hit.position = from;
  const NavRuntime& rt = *runtime;
  glm::vec3 start;
  const NavPolyRef startRef = rt.FindNearest(from, rt.settings.queryExtents, start);
  if (!startRef) return false;
  float t = 0.f;
  glm::vec3 normal{0.f};
  if (!rt.query.Raycast(startRef, start, to, t, normal)) return false;
  // No wall comes back as t = FLT_MAX: the walk reached `to`.
  hit.hit = t <= 1.f;
  // `t` is a fraction of the way from `start` to `to`: over 10 units, t = 0.25 puts the wall 2.5
  // units along.
  const glm::vec3 end = hit.hit ? start + (to - start) * t : to;
  hit.position = end;
  // The walk does not say which polygon it ended on: the height comes from the mesh nearest
  // the end, within a cell across (the end lies on the mesh or its edge) and the query's height.
  const glm::vec3 box{rt.settings.cellSize, rt.settings.queryExtents.y, rt.settings.cellSize};
  glm::vec3 onMesh;
  // Only the height is taken from the mesh; x and z stay where the ray ended. If nothing is found
  // in the box, the point on the straight line stands.
  if (rt.FindNearest(end, box, onMesh)) hit.position = rt.OnGround({end.x, onMesh.y, end.z});
  hit.normal = hit.hit ? normal : glm::vec3(0.f);
  // Measured from the snapped start, not from `from`, so the snap itself adds no distance.
  hit.distance = LengthAcross(hit.position.x - start.x, hit.position.z - start.z);
  return hit.hit;
}

bool NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path) const {
  path.Clear();
  glm::vec3 start;
  const NavPolyRef startRef = runtime->FindNearest(from, runtime->settings.queryExtents, start);
  if (!startRef) return false;
  return CalculatePathFrom(startRef, start, to, path);
}

bool NavMesh::CalculatePathFrom(std::uint32_t startRef, const glm::vec3& start, const glm::vec3& to,
                                NavPath& path) const {
  path.Clear();
  // All path queries on this mesh share this buffer, even though the method is const, so two must
  // not run at once.
  std::vector<NavPolyRef>& polys = pathPolys;  // kept with its room between queries
  glm::vec3 end;
  const NavPathStatus status = runtime->FindPolyPath(startRef, start, to, polys, end);
  if (status == NavPathStatus::Invalid) return false;
  runtime->StraightPath(start, end, polys, path.corners);
  if (path.corners.empty()) return false;
  // Set only once there are corners. A Partial path is filled in as well, yet returns false.
  path.status = status;
  return status == NavPathStatus::Complete;
}

void NavMesh::Register(NavMeshAgent& agent) {
  // Registering twice is a no-op; a second entry would make Step move the agent twice.
  for (const Ref<NavMeshAgent>& ref : agents)
    if (ref.Id() == agent.Id()) return;
  agents.emplace_back(agent);
}

void NavMesh::Unregister(NavMeshAgent& agent) {
  // By id, not by resolving: a component being destroyed no longer resolves.
  std::erase_if(agents, [&](const Ref<NavMeshAgent>& ref) { return ref.Id() == agent.Id(); });
}

// One pass over each pair, moving only `next` and only across the ground. Later pairs see the
// shifts of earlier ones, so in a crowd some overlap can remain for the next slice.
void NavMesh::Separate(const std::vector<NavMeshAgent*>& moving) {
  for (std::size_t i = 0; i < moving.size(); ++i) {
    NavAgentState& a = *moving[i]->live.state;
    const float ra = moving[i]->radius;
    if (!a.onMesh || ra <= 0.f) continue;
    for (std::size_t j = i + 1; j < moving.size(); ++j) {
      NavAgentState& b = *moving[j]->live.state;
      const float rb = moving[j]->radius;
      if (!b.onMesh || rb <= 0.f) continue;
      // Agents on different levels don't push each other: with heights of 2 and 2, a gap of more
      // than 2 skips the pair.
      if (std::fabs(a.next.y - b.next.y) > 0.5f * (moving[i]->height + moving[j]->height)) continue;
      glm::vec3 apart{a.next.x - b.next.x, 0.f, a.next.z - b.next.z};
      const float distance = glm::length(apart);
      const float overlap = ra + rb - distance;
      if (overlap <= 0.f) continue;
      // Agents on the very same spot split along X, the earlier-enabled one to +X.
      apart = distance > 1e-4f ? apart / distance : glm::vec3(1.f, 0.f, 0.f);
      // Each takes half the overlap: radii of 0.5 at x = 0 and 0.6 overlap by 0.4 and end at -0.2
      // and 0.8, just touching.
      a.next += apart * (0.5f * overlap);
      b.next -= apart * (0.5f * overlap);
    }
  }
}

void NavMesh::Step(FrameStep step) {
  if (step != FrameStep::Movement) return;
  // Must come before `moving` is filled, since the loops below use its pointers without a null
  // check.
  std::erase_if(agents, [](const Ref<NavMeshAgent>& ref) { return !ref; });
  const float dt = scene.GetClock().DeltaTime();
  // Written as a negated test so that a NaN delta stops here too, along with a paused clock's
  // zero.
  if (!(dt > 0.f) || agents.empty() || !runtime->Built()) return;

  moving.clear();  // kept with its room; emptied again below
  for (const Ref<NavMeshAgent>& ref : agents) moving.push_back(ref.Get());
  for (NavMeshAgent* agent : moving) agent->FollowTransform();
  // A delta of 0.05 s gives 2 slices of 0.025 s. The small subtraction keeps rounding from adding
  // a slice when the delta is a whole multiple of kMaxSlice, so 0.1 s gives 3, not 4.
  const int slices = std::max(1, static_cast<int>(std::ceil(dt / kMaxSlice - 1e-3f)));
  const float slice = dt / static_cast<float>(slices);
  for (int i = 0; i < slices; ++i) {
    // Each stage finishes for all agents before the next begins: Separate compares the `next`
    // positions of this slice, and Settle must come after its pushes.
    for (NavMeshAgent* agent : moving) agent->Steer(slice);
    Separate(moving);
    for (NavMeshAgent* agent : moving) agent->Settle();
  }
  // Objects are written once a frame, after the last slice, with the whole delta.
  for (NavMeshAgent* agent : moving) agent->ApplyToObject(dt);
  moving.clear();
}

}  // namespace platform
