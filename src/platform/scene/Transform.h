#pragma once
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace platform {

class SceneObject;

/// Placement of a scene object: local position, rotation and scale under its parent.
/// Axes: +Y up, +Z forward, +X right; rotations are quaternions, Euler angles are degrees
/// applied Z first, then X, then Y (roll, pitch, yaw). World values are derived on demand.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Object() const { return *owner; }

  /// World position in world units.
  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& world);
  glm::vec3 LocalPosition() const { return localPosition; }
  void SetLocalPosition(const glm::vec3& p) {
    if (layoutWatched) LayoutMoved(p);
    localPosition = p;
  }

  /// World rotation.
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& world);
  glm::quat LocalRotation() const { return localRotation; }
  void SetLocalRotation(const glm::quat& q) { localRotation = glm::normalize(q); }

  /// World rotation as Euler angles in degrees, each in [0, 360).
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 LocalScale() const { return localScale; }
  void SetLocalScale(const glm::vec3& s) { localScale = s; }
  /// Scale in world space, ignoring any shear from rotated parents.
  glm::vec3 LossyScale() const;

  /// Unit axes of the world rotation.
  glm::vec3 Forward() const;
  glm::vec3 Right() const;
  glm::vec3 Up() const;

  /// Turns the object so that Forward points at `worldTarget`; `up` fixes the roll.
  void LookAt(const glm::vec3& worldTarget, const glm::vec3& up = {0, 1, 0});
  void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }

  glm::mat4 LocalMatrix() const;
  glm::mat4 WorldMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

  Transform* Parent() const { return parent; }
  /// Moves under `newParent` (nullptr: the scene root), at the end of its children. With
  /// `worldPositionStays` the world placement is kept, else the local values are kept.
  /// Refused (logged) if it would make the object its own ancestor or cross scenes.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  bool IsChildOf(const Transform& ancestor) const;

  std::size_t ChildCount() const { return children.size(); }
  Transform& Child(std::size_t index) const { return *children.at(index); }
  const std::vector<Transform*>& Children() const { return children; }
  /// Direct child by name, or a path of names separated by '/'; nullptr if none.
  Transform* Find(std::string_view path) const;

  std::size_t SiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  /// Interface layout bookkeeping (platform/ui). Stale: the next layout pass must look at this
  /// object or something under it. Set on every object made, moved under another parent or
  /// activated, and on a watched one (a layout pass has placed it) whose position changes.
  bool LayoutStale() const { return layoutStale; }
  /// Marks this object stale, and its ancestors up to one already stale, so a pass reaches it.
  void MarkLayoutStale() {
    layoutStale = true;
    for (Transform* t = parent; t && !t->layoutStale; t = t->parent) t->layoutStale = true;
  }
  /// The pass's own: after placing this object, whether it still needs a look next time.
  void SetLayoutStale(bool stale) { layoutStale = stale; }
  /// From now on a change of position marks this object stale.
  void WatchForLayout() { layoutWatched = true; }

 private:
  friend class SceneObject;
  friend class Scene;
  void DetachFromParent();
  std::vector<Transform*>* SiblingList() const;
  void LayoutMoved(const glm::vec3& p);

  SceneObject* owner;
  Transform* parent = nullptr;
  std::vector<Transform*> children;
  glm::vec3 localPosition{0.f};
  glm::quat localRotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 localScale{1.f};
  bool layoutStale = true;
  bool layoutWatched = false;
};

/// Euler angles (degrees, applied Z, X, Y) to a rotation and back.
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);

}  // namespace platform
