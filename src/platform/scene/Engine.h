#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/FrameStep.h"
#include "platform/storage/Settings.h"
#include "platform/time/Clock.h"

namespace platform {

class Scene;

/// The running game: its clock, the active scene, the stored settings, and the frame loop
/// that both front ends drive. One engine exists at a time (Engine::Current()).
class Engine {
 public:
  struct Def {
    /// Seed of the one random generator.
    std::uint64_t seed = 0;
    /// Stored settings to use; nullptr: an in-memory store that keeps nothing.
    std::unique_ptr<Settings> settings;
  };

  explicit Engine(Def def);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();

  Clock& GetClock() { return clock; }
  Settings& GetSettings() { return *settings; }
  /// nullptr before the first scene is loaded.
  Scene* ActiveScene() { return scene.get(); }

  /// Loads `name` from the scene registry: at once if no scene runs, else at the end of
  /// this frame. Returns false (and logs) if no scene has that name.
  bool LoadScene(std::string_view name);
  /// Replaces the active scene with an empty one built by `builder` right now (fixtures).
  Scene& LoadScene(std::string name, const std::function<void(Scene&)>& builder);

  /// A hook of the front end (input devices, renderer) run at `step` of every frame.
  void AddFrameHook(FrameStep step, std::function<void()> hook);

  /// Runs one frame that began `unscaledDelta` real seconds after the previous one.
  void Frame(double unscaledDelta);

 private:
  void RunHooks(FrameStep step);
  void SwitchScene();

  Clock clock;
  std::unique_ptr<Settings> settings;
  std::unique_ptr<Scene> scene;
  std::string pendingScene;
  std::vector<std::pair<FrameStep, std::function<void()>>> hooks;
};

}  // namespace platform
