#pragma once
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace NALVEX::Gumbrawl {

/// On the match camera: while on, each late step turns the camera to look at the player's
/// fighter and glides it towards a target position, closing the fraction
/// (scaled delta × damping, at most 1) of the remaining distance each frame.
class RageCam : public platform::Component {
 public:
  /// Whether the camera follows; while false this component leaves the camera alone.
  bool isOn = false;
  /// Added to the player fighter's position to give the look-at point, world units. Scene value.
  glm::vec3 lookAtOffset{0.f};

  RageCam() = default;

  /// The rate of the glide, per scaled second.
  void PositionDamping(float value) { positionDamping = value; }
  /// The world position the camera glides towards.
  void SetTarget(glm::vec3 newTargetPos) { targetPos = newTargetPos; }
  /// Read back for state dumps and tests.
  glm::vec3 Target() const { return targetPos; }
  float Damping() const { return positionDamping; }

 protected:
  /// The follow step, after everything has moved this frame.
  void OnLateUpdate() override;

 private:
  glm::vec3 targetPos{0.f};
  float positionDamping = 2.f;
};

}  // namespace NALVEX::Gumbrawl
