/*
 * Reads the direction from the object's transform on each call.
 */
#include "platform/render/Light.h"

#include "platform/scene/Transform.h"

namespace platform {

glm::vec3 Light::Direction() const { return GetTransform().Forward(); }

}  // namespace platform
