#pragma once
#include <cstddef>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneService.h"

namespace platform {

class ParticleSystem;

/// Steps every enabled ParticleSystem of one scene at the frame's movement step, on scaled
/// time (slow motion slows particles, a time scale of 0 freezes them). Made on first use by
/// Scene::Service and gone with its scene.
///
/// Within a step: pending play-on-awake effects start (with their children), then each system
/// ages, moves and emits, then systems that have finished run their stop action.
class ParticleSimulation : public SceneService {
 public:
  explicit ParticleSimulation(Scene& scene) : SceneService(scene) {}

  /// Enabled systems the simulation steps.
  std::size_t SystemCount() const;

  void Step(FrameStep step) override;

 private:
  friend class ParticleSystem;
  void Add(ParticleSystem& system);
  void Remove(ParticleSystem& system);

  std::vector<Ref<ParticleSystem>> systems;  // enable order; emptied entries pruned each step
};

}  // namespace platform
