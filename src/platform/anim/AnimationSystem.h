#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneService.h"

namespace platform {

class AnimationComponent;
class SceneObject;

/// The animation of one scene, made on first use by Scene::Service. At the frame's animation
/// step it advances every active, enabled Animator and ClipPlayer by the frame's scaled delta
/// (so slow motion slows them and time scale 0 holds them), in creation order. One enabled
/// during the step waits for the next frame.
class AnimationSystem : public SceneService {
 public:
  explicit AnimationSystem(Scene& scene);

  void Step(FrameStep step) override;

  /// Writes `line` to the development log the first time `key` is reported for `object`,
  /// so a fault that recurs every frame is logged once.
  void ReportOnce(const SceneObject& object, const std::string& key, const std::string& line);

  /// Animation components being stepped (tests, dumps).
  std::size_t Count() const { return members.size(); }

 private:
  friend class AnimationComponent;
  void Add(AnimationComponent& component);
  void Remove(AnimationComponent& component);

  std::vector<Ref<AnimationComponent>> members;  // in creation order
  std::vector<Ref<AnimationComponent>> stepping;
  std::set<std::pair<std::uint64_t, std::string>, std::less<>> reported;
};

}  // namespace platform
