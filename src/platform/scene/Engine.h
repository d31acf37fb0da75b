#pragma once
#include <cstdint>
#include <deque>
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
class SceneObject;

/// A scene being loaded in the background. The new scene is built dormant, starting at the end
/// of the frame that asked for it and going on one build stage a frame (Scene::AddBuildStage);
/// `progress` climbs with the stages built and stands at 0.9 until activation is allowed. At
/// the end of a frame in which it is allowed, the new scene replaces the old one (whose
/// objects are destroyed), wakes up, and `isDone` turns true with `progress` 1.
struct SceneLoad {
  std::string sceneName;
  float progress = 0.f;
  bool allowSceneActivation = true;
  bool isDone = false;
  /// The builder refused the scene (Scene::FailBuild): the load ended with no scene change.
  bool failed = false;
};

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
  /// this frame. Returns false (and logs) if no scene has that name, or if no scene ran and
  /// the builder refused to make this one (Scene::FailBuild).
  bool LoadScene(std::string_view name);
  /// Starts a background load of `name`; nullptr (and a log line) if no scene has that name.
  /// A later request replaces an earlier one that has not activated yet.
  std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);

  /// The template registered under `name` in the resource store (built on first use, kept
  /// dormant outside every scene); nullptr and a log line if there is none.
  SceneObject* LoadResource(std::string_view name);

  /// Replaces the active scene with an empty one built by `builder` right now (fixtures).
  Scene& LoadScene(std::string name, const std::function<void(Scene&)>& builder);

  /// A hook of the front end (input devices, renderer) run at `step` of every frame.
  void AddFrameHook(FrameStep step, std::function<void()> hook);

  /// Holds frames while `holding` says so: a frame that starts with any hold answering true
  /// runs only the FrameStep::Held hooks; the clock stands still and the scene does not run
  /// (a phone app under a full-screen advertisement). The frame after the hold runs with its
  /// own delta, so game time does not jump. Holds live as long as the engine.
  void AddFrameHold(std::function<bool()> holding);
  /// True while the frame under way is held.
  bool FrameHeld() const { return held; }
  /// Real seconds of the frame under way, held or not (clamped as the clock clamps them).
  double FrameRealDelta() const { return frameRealDelta; }

  /// Runs one frame that began `unscaledDelta` real seconds after the previous one.
  void Frame(double unscaledDelta);

 private:
  void RunHooks(FrameStep step);
  /// False when the staged scene's builder failed; the request is then dropped.
  bool AdvanceLoad();

  Clock clock;
  std::unique_ptr<Settings> settings;
  std::unique_ptr<Scene> scene;
  std::shared_ptr<SceneLoad> load;
  std::unique_ptr<Scene> staged;  // the scene `load` built, waiting for activation
  std::size_t stagesBuilt = 0;     // of `staged`, the builder counting as one
  bool buildAtOnce = false;        // LoadScene: every stage in one go, no frame to wait for
  std::unique_ptr<Scene> resources;
  std::deque<std::pair<FrameStep, std::function<void()>>> hooks;
  std::vector<std::function<bool()>> holds;
  bool held = false;
  double frameRealDelta = 0.0;
};

}  // namespace platform
