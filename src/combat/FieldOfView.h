#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Routine.h"

/// The player fighter's target finder: a view cone with its apex at this object's position and
/// its axis along this object's forward direction. Every 0.2 scaled seconds from its first frame
/// it collects the colliders of `targetMask` inside `viewRadius`, keeps those strictly within
/// half of `viewAngle` of the forward direction that no collider of `obstacleMask` hides, and
/// makes the first of them, in the overlap query's order, the `target`.
class FieldOfView : public platform::Component {
 public:
  /// Radius of the search sphere, world units. Scene value.
  float viewRadius = 0.f;
  /// Full opening angle of the cone, degrees. Scene value.
  float viewAngle = 0.f;
  /// Layers of the possible targets (the enemy fighters). Scene value.
  platform::LayerMask targetMask;
  /// Layers that block sight. Scene value.
  platform::LayerMask obstacleMask;
  /// The chosen target, or none; changes only at a search, and reads as none once destroyed.
  platform::Ref<platform::SceneObject> target;
  /// Every target the last search found visible, in the order found (one entry per collider).
  std::vector<platform::Ref<platform::SceneObject>> visibleTargets;

  FieldOfView() = default;

  /// The search routine: forever, wait `delay` scaled seconds, then search once.
  platform::Routine FindTargetsWithDelay(float delay);
  /// One search: refills `visibleTargets` and sets `target` to its first entry, or none.
  void FindVisibleTargets();
  /// The horizontal unit direction `angleInDegrees` clockwise from +Z seen from above; unless
  /// `angleIsGlobal`, measured from this object's yaw instead.
  glm::vec3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;

 protected:
  /// Starts the search routine; the first search comes 0.2 scaled seconds later.
  void OnStart() override;

 private:
  // The overlap query's answer, kept so a search every few frames allocates nothing.
  std::vector<platform::Collider*> overlaps;
};
