#pragma once
#include "platform/scene/FrameStep.h"

namespace platform {

class Scene;

/// A per-scene system (physics world, animation, navigation, ...) that lives and dies with
/// its scene and is stepped by the frame loop. Made on first use by Scene::Service<T>().
class SceneService {
 public:
  explicit SceneService(Scene& scene) : scene(scene) {}
  virtual ~SceneService() = default;
  SceneService(const SceneService&) = delete;
  SceneService& operator=(const SceneService&) = delete;

  /// Called for every step of every frame; services react to the steps they care about.
  virtual void Step(FrameStep step) { (void)step; }

 protected:
  Scene& scene;
};

}  // namespace platform
