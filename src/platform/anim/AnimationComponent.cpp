#include "platform/anim/AnimationComponent.h"

#include <algorithm>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/TrackBinding.h"
#include "platform/core/InsertionSort.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {
// Components are registered with their scene right after they are constructed (added or
// copied), so numbering them at construction follows the scene's creation order.
std::uint64_t gNextSequence = 0;
}  // namespace

AnimationComponent::AnimationComponent() : sequence(gNextSequence++) {}

AnimationComponent::AnimationComponent(const AnimationComponent& other)
    : Component(other), sequence(gNextSequence++) {}

void AnimationComponent::OnEnable() {
  // Room for a few events a step in both buffers now (a fighter is enabled as it comes), not
  // at its first strike.
  queued.reserve(kEventRoom);
  firing.reserve(kEventRoom);
  GetScene().Service<AnimationSystem>().Add(*this);
}

void AnimationComponent::OnDisable() {
  // The scene may be tearing down; never make the service just to leave it.
  if (auto* system = GetScene().FindService<AnimationSystem>()) system->Remove(*this);
}

void AnimationComponent::QueueEvent(const std::shared_ptr<const Clip>& clip, std::size_t eventIndex,
                                    double fraction) {
  queued.push_back({fraction, clip, eventIndex});
}

void AnimationComponent::FireEvents() {
  if (queued.empty()) return;
  // A receiver may make this component advance again (never within one step) or queue more:
  // fire from a second buffer so the queue stays usable.
  firing.swap(queued);
  queued.clear();
  InsertionSort(firing.begin(), firing.end(),
                   [](const QueuedEvent& a, const QueuedEvent& b) { return a.fraction < b.fraction; });
  for (const QueuedEvent& q : firing) {
    const ClipEvent& e = q.clip->Events()[q.index];
    if (Object().SendCall(e.name, e.arg) == 0)
      GetScene().Service<AnimationSystem>().ReportOnce(Object(), "event:" + e.name,
                                                       "animation event '" + e.name + "' of clip '" +
                                                           q.clip->Name() + "' on '" + Object().Name() +
                                                           "' has no receiver; register it with RegisterCall");
  }
  firing.clear();
}

void AnimationComponent::ResetParts(std::size_t pathCount) {
  parts.assign(pathCount, nullptr);
  partLooked.assign(pathCount, 0);
}

SceneObject* AnimationComponent::Part(std::size_t slot, const std::string& path) {
  if (partLooked[slot]) return parts[slot];
  partLooked[slot] = 1;
  parts[slot] = TrackBinding::Resolve(Object(), path);
  if (!parts[slot])
    GetScene().Service<AnimationSystem>().ReportOnce(
        Object(), "path:" + path, "animation path '" + path + "' not found under '" + Object().Name() + "'");
  return parts[slot];
}

void AnimationComponent::WriteValue(SceneObject& part, AnimProperty property, const std::string& floatName,
                                    const glm::vec4& value) {
  if (!TrackBinding::Write(part, property, floatName, value))
    GetScene().Service<AnimationSystem>().ReportOnce(
        part, "float:" + floatName,
        "animated float '" + floatName + "' of '" + part.Name() + "' has no receiver; implement AnimatedFloatTarget");
}

}  // namespace platform
