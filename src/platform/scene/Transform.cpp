/*
 * Stores placement relative to the parent and works out world values by walking up the parent
 * chain on each call, so moving a parent needs no update of its descendants' values. World setters
 * convert through the parent and store a local value. Sibling order lives in the parent's child
 * list or, for roots, in the scene's list, and SiblingList hides the difference from the code that
 * reorders or reparents. SetParent ties these together and finishes by passing the new ancestors'
 * active state down.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace platform {

// Angles are in degrees. The rightmost factor acts first: roll about Z, then pitch about X, then
// yaw about Y. EulerFromQuat relies on this order.
glm::quat QuatFromEuler(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

namespace {
float Wrap360(float deg) {
  // fmod keeps the sign of its input: -90 stays -90 and becomes 270 below, while 720 gives 0.
  float w = std::fmod(deg, 360.f);
  if (w < 0.f) w += 360.f;
  // Keep tiny negatives from becoming 360 after rounding.
  if (w >= 360.f - 1e-4f) w = 0.f;
  return w;
}
}  // namespace

glm::vec3 EulerFromQuat(const glm::quat& qIn) {
  // Inverse of R = Ry * Rx * Rz: the matrix row of the third column gives the pitch.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // m[col][row]
  const float sx = -m[2][1];
  float x, y, z;
  // The third column is (cos x * sin y, -sin x, cos x * cos y). Within about 0.26 degrees of
  // vertical cos x nearly vanishes, and atan2 would work on rounding noise.
  if (std::abs(sx) < 0.99999f) {
    x = std::asin(std::clamp(sx, -1.f, 1.f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: roll and yaw share an axis; put it all in yaw.
    x = sx > 0.f ? glm::half_pi<float>() : -glm::half_pi<float>();
    // At pitch 90 only yaw minus roll can be recovered: pitch 90, yaw 50, roll 20 reads back as
    // (90, 30, 0), the same orientation.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.f;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::mat4 Transform::LocalMatrix() const {
  // Applied to a point, the scale acts first, then the rotation, then the translation.
  glm::mat4 m = glm::translate(glm::mat4(1.f), localPosition) * glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

glm::mat4 Transform::WorldMatrix() const {
  return parent ? parent->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::Position() const {
  // An object's own rotation and scale do not move its origin, so the parent's matrix is enough.
  return parent ? glm::vec3(parent->WorldMatrix() * glm::vec4(localPosition, 1.f)) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
  SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

void Transform::LayoutMoved(const glm::vec3& p) {
  // Bit for bit: a zero turned negative is a change the layout pass would have overwritten.
  if (std::memcmp(&p, &localPosition, sizeof p) != 0) MarkLayoutStale();
}

glm::quat Transform::Rotation() const {
  return parent ? glm::normalize(parent->Rotation() * localRotation) : localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
  // World rotation is parent * local, so the parent's inverse goes on the left.
  localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * world : world);
}

glm::vec3 Transform::EulerAngles() const { return EulerFromQuat(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
glm::vec3 Transform::LocalEulerAngles() const { return EulerFromQuat(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  localRotation = QuatFromEuler(degrees);
}

glm::vec3 Transform::LossyScale() const {
  // Multiplies axis by axis and ignores rotation: under a parent scaled (2, 1, 1), a unit child
  // turned 90 degrees about Z still reports (2, 1, 1).
  return parent ? parent->LossyScale() * localScale : localScale;
}

glm::vec3 Transform::Forward() const { return glm::normalize(Rotation() * glm::vec3(0, 0, 1)); }
glm::vec3 Transform::Right() const { return glm::normalize(Rotation() * glm::vec3(1, 0, 0)); }
glm::vec3 Transform::Up() const { return glm::normalize(Rotation() * glm::vec3(0, 1, 0)); }

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& up) {
  const glm::vec3 dir = worldTarget - Position();
  // A target within a millionth of a unit gives no usable direction, so the rotation stays as it
  // is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  // quatLookAt looks down -Z; our forward is +Z, so look away from the target's mirror.
  glm::vec3 f = glm::normalize(dir);
  glm::vec3 u = up;
  // An up vector almost parallel to the view direction cannot fix the roll. Looking straight up
  // with up (0, 1, 0) gives a dot of 1, so Z takes its place.
  if (std::abs(glm::dot(f, glm::normalize(u))) > 0.9999f) u = glm::vec3(0, 0, 1);
  SetRotation(glm::quatLookAtLH(f, u));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(WorldMatrix() * glm::vec4(local, 1.f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1.f));
}

// A transform counts as its own child here, which makes SetParent refuse an object as its own
// parent too.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent)
    if (t == &ancestor) return true;
  return false;
}

std::vector<Transform*>* Transform::SiblingList() const {
  return parent ? &parent->children : &owner->GetScene().roots;
}

void Transform::DetachFromParent() {
  // The list is chosen by the current parent, so it must be fetched before parent is cleared.
  auto* list = SiblingList();
  list->erase(std::remove(list->begin(), list->end(), this), list->end());
  parent = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent) return;
  if (newParent && newParent->IsChildOf(*this)) {
    Log::Write("SetParent refused: '" + owner->Name() + "' cannot go under its own descendant");
    return;
  }
  if (newParent && &newParent->owner->GetScene() != &owner->GetScene()) {
    Log::Write("SetParent refused: '" + owner->Name() + "' and its new parent are in different scenes");
    return;
  }
  // Read before detaching, because these values are derived through the old parent.
  const glm::vec3 worldPos = Position();
  const glm::quat worldRot = Rotation();
  const glm::vec3 worldScale = LossyScale();
  DetachFromParent();
  parent = newParent;
  SiblingList()->push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const glm::vec3 ps = parent ? parent->LossyScale() : glm::vec3(1.f);
    // A world scale of 2 under a parent scale of 4 becomes a local 0.5. The lower bound keeps a
    // zero parent axis from causing a division by zero.
    localScale = worldScale / glm::max(ps, glm::vec3(1e-6f));
  }
  MarkLayoutStale();
  // Must follow the parent change, since it reads the new parent's flag: moving an active object
  // under an inactive one sends OnDisable here.
  owner->PropagateActive();
}

Transform* Transform::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* c : children) {
    if (c->owner->Name() != head) continue;
    if (slash == std::string_view::npos) return c;
    // A miss below one match moves on to the next sibling of the same name, so "a/b" is found even
    // if only the second "a" has a "b".
    if (Transform* t = c->Find(path.substr(slash + 1))) return t;
  }
  return nullptr;
}

std::size_t Transform::SiblingIndex() const {
  const auto* list = SiblingList();
  return static_cast<std::size_t>(std::find(list->begin(), list->end(), this) - list->begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
  auto* list = SiblingList();
  list->erase(std::remove(list->begin(), list->end(), this), list->end());
  // The index counts positions with this transform already taken out: in A, B, C, moving A to 1
  // gives B, A, C. Larger values mean the end.
  index = std::min(index, list->size());
  list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), this);
}

// The size still includes this transform, so it is one past the last valid index after removal,
// and the clamp turns it into the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(SiblingList()->size()); }

}  // namespace platform
