#include "platform/fx/ParticleSimulation.h"

#include <algorithm>

#include "platform/fx/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/time/Clock.h"

namespace platform {

std::size_t ParticleSimulation::SystemCount() const {
  return static_cast<std::size_t>(std::count_if(systems.begin(), systems.end(),
                                                [](const Ref<ParticleSystem>& s) { return bool(s); }));
}

void ParticleSimulation::Add(ParticleSystem& system) {
  for (const auto& s : systems)
    if (s.Get() == &system) return;
  systems.emplace_back(system);
}

void ParticleSimulation::Remove(ParticleSystem& system) {
  // Emptied, not erased: a stop action may disable an effect while the step walks the list.
  for (auto& s : systems)
    if (s.Get() == &system) s = nullptr;
}

void ParticleSimulation::Step(FrameStep step) {
  if (step != FrameStep::Movement) return;
  std::erase_if(systems, [](const Ref<ParticleSystem>& s) { return !s; });
  const Clock& clock = scene.GetClock();
  const std::uint64_t frame = clock.FrameCount();
  const float dt = clock.DeltaTime();
  const std::size_t count = systems.size();
  // Awake plays first, so a parent's play reaches children that were enabled after it.
  for (std::size_t i = 0; i < count; ++i) {
    ParticleSystem* ps = systems[i].Get();
    if (!ps || !ps->runtime.awakePending) continue;
    ps->runtime.awakePending = false;
    if (ps->settings.playOnAwake) ps->Play(true);
  }
  for (std::size_t i = 0; i < count; ++i)
    if (ParticleSystem* ps = systems[i].Get()) ps->Simulate(dt, frame);
  for (std::size_t i = 0; i < count; ++i)
    if (ParticleSystem* ps = systems[i].Get()) ps->RunStopAction();
}

}  // namespace platform
