#include "platform/scene/Engine.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/ResourceRegistry.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/storage/Settings.h"

namespace platform {

namespace {
Engine* gEngine = nullptr;
}

Engine::Engine(Def def) : settings(std::move(def.settings)) {
  PLATFORM_ASSERT(gEngine == nullptr, "only one platform::Engine may exist at a time");
  gEngine = this;
  Clock::SetCurrent(&clock);
  Random::Seed(def.seed);
  if (!settings) settings = Settings::InMemory();
}

Engine::~Engine() {
  staged.reset();
  scene.reset();
  resources.reset();
  if (settings) settings->Save();
  Clock::SetCurrent(nullptr);
  gEngine = nullptr;
}

Engine& Engine::Current() {
  PLATFORM_ASSERT(gEngine != nullptr, "no engine is running: create a platform::Engine first");
  return *gEngine;
}

bool Engine::LoadScene(std::string_view name) {
  auto request = LoadSceneAsync(name);
  if (!request) return false;
  buildAtOnce = true;
  if (!scene) return AdvanceLoad();  // nothing runs yet: no frame to wait for
  return true;
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(std::string_view name) {
  if (!SceneRegistry::Find(name)) {
    Log::Write("LoadScene: no scene named '" + std::string(name) + "'");
    return nullptr;
  }
  staged.reset();
  buildAtOnce = false;
  load = std::make_shared<SceneLoad>();
  load->sceneName = std::string(name);
  return load;
}

Scene& Engine::LoadScene(std::string name, const std::function<void(Scene&)>& builder) {
  load.reset();
  staged.reset();
  scene.reset();
  scene = std::make_unique<Scene>(std::move(name), clock);
  builder(*scene);
  scene->FinishBuild();
  return *scene;
}

bool Engine::AdvanceLoad() {
  if (!load) return true;
  if (!staged) {
    const SceneRegistry::Builder* builder = SceneRegistry::Find(load->sceneName);
    staged = std::make_unique<Scene>(load->sceneName, clock, /*dormant=*/true);
    if (builder) (*builder)(*staged);
    stagesBuilt = 1;
  } else {
    stagesBuilt += staged->RunBuildStage() ? 1 : 0;
  }
  if (buildAtOnce) staged->FinishBuild();
  if (!staged->BuildError().empty()) {
    // A half-built scene must never run; the one running (if any) goes on.
    Log::Write("LoadScene: '" + load->sceneName + "' was not built: " + staged->BuildError());
    load->failed = true;
    staged.reset();
    load.reset();
    return false;
  }
  // Each frame of a background load builds one stage; the last one leaves it at 0.9. A stage
  // that adds stages of its own never sets the progress back.
  const std::size_t left = staged->BuildStagesLeft();
  const float share = static_cast<float>(stagesBuilt) / static_cast<float>(stagesBuilt + left);
  load->progress = std::max(load->progress, 0.9f * share);
  if (left > 0) return true;
  load->progress = 0.9f;
  if (!load->allowSceneActivation) return true;
  // The old scene goes first, so its managers are gone before the new ones register.
  scene.reset();
  scene = std::move(staged);
  scene->Wake();
  load->progress = 1.f;
  load->isDone = true;
  load.reset();
  return true;
}

SceneObject* Engine::LoadResource(std::string_view name) {
  if (!resources) resources = std::make_unique<Scene>("Resources", clock, /*dormant=*/true);
  if (SceneObject* existing = resources->FindIncludingInactive(name)) return existing;
  const ResourceRegistry::Builder* builder = ResourceRegistry::Find(name);
  if (!builder) {
    Log::Write("LoadResource: no resource named '" + std::string(name) + "'");
    return nullptr;
  }
  SceneObject& made = (*builder)(*resources);
  made.SetName(std::string(name));
  return &made;
}

void Engine::AddFrameHook(FrameStep step, std::function<void()> hook) {
  hooks.emplace_back(step, std::move(hook));
}

void Engine::RunHooks(FrameStep step) {
  // By index: a hook may add hooks (they run from the next pass of their step); the deque
  // keeps the running one in place meanwhile, so it is called where it stands.
  const std::size_t count = hooks.size();
  for (std::size_t i = 0; i < count; ++i)
    if (hooks[i].first == step) hooks[i].second();
  if (scene) scene->RunServices(step);
}

void Engine::AddFrameHold(std::function<bool()> holding) { holds.push_back(std::move(holding)); }

// The frame, in the one order both front ends share.
void Engine::Frame(double unscaledDelta) {
  frameRealDelta = std::clamp(unscaledDelta, 0.0, Clock::kMaxFrameDelta);
  held = std::any_of(holds.begin(), holds.end(), [](const auto& holding) { return holding(); });
  if (held) {
    RunHooks(FrameStep::Held);
    return;
  }
  clock.Advance(unscaledDelta);           // 1. clock
  RunHooks(FrameStep::PlatformEvents);    // 2. input devices, queued notifications
  RunHooks(FrameStep::UiDispatch);        // 3. pointer dispatch
  if (scene) {
    scene->StartPending();                // 4. OnStart
    scene->UpdateAll();                   // 5. OnUpdate
    scene->RunDelayedCallsAndRoutines();  // 6. delayed calls, then routines ...
  }
  RunHooks(FrameStep::Tweens);            //    ... then tweens
  RunHooks(FrameStep::Animation);         // 7. animation and clip events
  RunHooks(FrameStep::Movement);          // 8. agents, capsules, particles
  if (scene) scene->LateUpdateAll();      // 9. late step: components, then camera services
  RunHooks(FrameStep::Late);
  if (scene) scene->EndOfFrame();         // 10. deferred destroys ...
  AdvanceLoad();                          //     ... and the scene change
  RunHooks(FrameStep::Render);            // 11. render (desktop)
}

}  // namespace platform
