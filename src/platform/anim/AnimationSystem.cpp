/*
 * Keeps a scene's enabled animation components sorted by sequence and advances them at the
 * animation step. Components add and remove themselves as they are enabled and disabled; Step
 * works on a copy of that list, so such changes leave its loop intact. ReportOnce remembers pairs
 * of object and key to keep repeated faults out of the log.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/AnimationComponent.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/time/Clock.h"

namespace platform {

AnimationSystem::AnimationSystem(Scene& scene) : SceneService(scene) {}

void AnimationSystem::Add(AnimationComponent& component) {
  std::erase_if(members, [](const Ref<AnimationComponent>& m) { return !m; });
  const auto at = std::lower_bound(members.begin(), members.end(), component.sequence,
                                   [](const Ref<AnimationComponent>& m, std::uint64_t seq) {
                                     return m->sequence < seq;
                                   });
  // A component already listed is found at its own sequence; a second entry would advance it twice
  // a frame.
  if (at != members.end() && at->Get() == &component) return;
  members.insert(at, Ref<AnimationComponent>(component));
}

void AnimationSystem::Remove(AnimationComponent& component) {
  std::erase_if(members, [&](const Ref<AnimationComponent>& m) { return m.Get() == &component; });
}

void AnimationSystem::Step(FrameStep step) {
  if (step != FrameStep::Animation) return;
  // Dead handles would break the sorted search in Add.
  std::erase_if(members, [](const Ref<AnimationComponent>& m) { return !m; });
  const float delta = scene.GetClock().DeltaTime();
  // Event receivers may enable, disable or add animated components: step a snapshot and
  // skip whatever stopped being active on the way.
  stepping = members;
  for (const Ref<AnimationComponent>& m : stepping)
    if (AnimationComponent* c = m.Get(); c && c->IsActiveAndEnabled()) c->Advance(delta);
  stepping.clear();
}

void AnimationSystem::ReportOnce(const SceneObject& object, const std::string& key, const std::string& line) {
  if (reported.emplace(object.Id().Key(), key).second) Log::Write(line);
}

}  // namespace platform
