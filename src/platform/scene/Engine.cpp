#include "platform/scene/Engine.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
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
  scene.reset();
  if (settings) settings->Save();
  Clock::SetCurrent(nullptr);
  gEngine = nullptr;
}

Engine& Engine::Current() {
  PLATFORM_ASSERT(gEngine != nullptr, "no engine is running: create a platform::Engine first");
  return *gEngine;
}

bool Engine::LoadScene(std::string_view name) {
  if (!SceneRegistry::Find(name)) {
    Log::Write("LoadScene: no scene named '" + std::string(name) + "'");
    return false;
  }
  pendingScene = std::string(name);
  if (!scene) SwitchScene();
  return true;
}

Scene& Engine::LoadScene(std::string name, const std::function<void(Scene&)>& builder) {
  scene.reset();
  scene = std::make_unique<Scene>(std::move(name), clock);
  builder(*scene);
  return *scene;
}

void Engine::SwitchScene() {
  const SceneRegistry::Builder* builder = SceneRegistry::Find(pendingScene);
  std::string name = std::move(pendingScene);
  pendingScene.clear();
  if (builder) LoadScene(std::move(name), *builder);
}

void Engine::AddFrameHook(FrameStep step, std::function<void()> hook) {
  hooks.emplace_back(step, std::move(hook));
}

void Engine::RunHooks(FrameStep step) {
  for (auto& [s, hook] : hooks)
    if (s == step) hook();
  if (scene) scene->RunServices(step);
}

// The frame, in the one order both front ends share.
void Engine::Frame(double unscaledDelta) {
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
  if (!pendingScene.empty()) SwitchScene();  // ... and the scene change
  RunHooks(FrameStep::Render);            // 11. render (desktop)
}

}  // namespace platform
