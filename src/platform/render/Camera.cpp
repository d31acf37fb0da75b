/*
 * Picks the camera to draw with and turns its placement and lens fields into matrices. These are
 * rebuilt on every call, so a changed field counts at once. WorldToViewportPoint chains view and
 * projection, so it obeys the same clamps.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/Scene.h"

namespace platform {

Camera* Camera::Main(const Scene& scene) {
  Camera* first = nullptr;
  for (Camera* c : scene.FindComponents<Camera>()) {
    if (!c->Enabled()) continue;
    if (c->isMain) return c;
    if (!first) first = c;
  }
  return first;
}

glm::mat4 Camera::ViewMatrix() const {
  // Scale never reaches the view; our +Z forward becomes GL's −z.
  const Transform& t = GetTransform();
  const glm::mat4 placement = glm::translate(glm::mat4(1.f), t.Position()) * glm::mat4_cast(t.Rotation());
  // The flip has to follow the inverse: a point 5 units ahead is at z = 5 in camera space, then at
  // -5.
  return glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) * glm::inverse(placement);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  aspect = aspect > 0.f ? aspect : 1.f;
  const float nearPlane = std::max(nearClipPlane, 1e-4f);
  // Equal planes would divide by zero in the projection; near 0.3 with far 0.1 gives far 0.3003.
  const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
  if (orthographic) {
    const float h = orthographicSize, w = orthographicSize * aspect;
    return glm::ortho(-w, w, -h, h, nearPlane, farPlane);
  }
  const float fov = std::clamp(fieldOfView, 0.01f, 179.f);
  return glm::perspective(glm::radians(fov), aspect, nearPlane, farPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world, float aspect) const {
  const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.f);
  const glm::vec4 clip = ProjectionMatrix(aspect) * view;
  // Orthographic clip w is 1; a point in the camera's plane has no perspective position.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  // Maps -1..1 to 0..1, so 0.5 after the division becomes 0.75.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

}  // namespace platform
