/*
 * Builds a canvas of labelled objects, where small components write their state as text, so the
 * scene's progress can be read as strings. Register hands Build to the scene registry, and Build
 * adds the labels before the components that update them. The ticker, heartbeat, run counter and
 * key watcher find the Text on their own object through SetLabel, while the slow motion switch
 * holds a reference to a label on a child. That switch changes the engine's time scale, which also
 * stretches the ticker's and the heartbeat's waits.
 */
#include "scenes/DemoScene.h"

#include <string>

#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/time/Clock.h"
#include "platform/time/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace NALVEX::Gumbrawl {

namespace {

using platform::Component;
using platform::Routine;

// Looks the Text up at every call and does nothing when the object has none, so the counters keep
// running without a label.
void SetLabel(const Component& component, std::string text) {
  if (auto* label = component.Object().GetComponent<platform::Text>()) label->SetText(std::move(text));
}

// A timed routine on the scaled clock, so slow motion visibly slows it.
class DemoTicker : public Component {
 public:
  float interval = 0.5f;  // scaled seconds
  int ticks = 0;

 protected:
  // Deactivation ends routines, so each activation starts the count-down again.
  void OnEnable() override { StartRoutine(Tick()); }

 private:
  Routine Tick() {
    for (;;) {
      // The wait comes before the count, so "Ticks: 0" stands for one whole interval. The count
      // itself is not reset when the object is activated again.
      co_await platform::WaitSeconds{interval};
      ++ticks;
      SetLabel(*this, "Ticks: " + std::to_string(ticks));
    }
  }
};

// A repeating delayed call by name; each beat draws from the seeded generator.
class DemoHeartbeat : public Component {
 public:
  float rate = 1.f;  // scaled seconds
  int beats = 0;

  // InvokeRepeating finds the method by this string, so it must match the one used in OnStart.
  DemoHeartbeat() { RegisterCall("Beat", &DemoHeartbeat::Beat); }

 protected:
  void OnStart() override { InvokeRepeating("Beat", rate, rate); }

 private:
  void Beat() {
    ++beats;
    // Drawn before the label is looked up, so the generator advances on every beat, whether or not
    // the roll is shown.
    const int roll = platform::Random::Range(1, 7);
    SetLabel(*this, "Beats: " + std::to_string(beats) + ", rolled " + std::to_string(roll));
  }
};

// A stored setting that outlives the run: flushed at once, so even a killed run counts.
class DemoRunCounter : public Component {
 protected:
  void OnStart() override {
    platform::Settings& settings = platform::Engine::Current().GetSettings();
    // A missing setting reads as 0, so the first run shows "Run 1"; a stored 4 becomes 5.
    const int runs = settings.GetInt(DemoScene::kRunsKey, 0) + 1;
    settings.SetInt(DemoScene::kRunsKey, runs);
    settings.Save();
    SetLabel(*this, "Run " + std::to_string(runs));
  }
};

class DemoSlowMotion : public Component {
 public:
  platform::Ref<platform::Text> label;

  bool slow = false;

  void Toggle() {
    slow = !slow;
    // At scale 0.25 a tick of 0.5 scaled seconds takes 2 real seconds. The scale changes even if
    // the label is gone.
    platform::Time::SetTimeScale(slow ? DemoScene::kSlowTimeScale : 1.f);
    if (label) label->SetText(slow ? "Slow motion: on" : "Slow motion: off");
  }

 protected:
  // The time scale belongs to the engine, not the scene: leave it as this scene found it.
  void OnDestroy() override { platform::Time::SetTimeScale(1.f); }
};

class DemoKeyWatcher : public Component {
 public:
  int presses = 0;

 protected:
  void OnUpdate() override {
    using platform::Input;
    // Counted before the label is written, so a press shows in the same frame.
    if (Input::GetKeyDown(platform::Key::Space)) ++presses;
    SetLabel(*this, std::string("space: ") + (Input::GetKey(platform::Key::Space) ? "down" : "up") +
                        ", presses: " + std::to_string(presses));
  }
};

platform::Text& AddLabel(platform::SceneObject& object, std::string text) {
  auto& label = object.AddComponent<platform::Text>();
  label.SetText(std::move(text));
  return label;
}

}  // namespace

void DemoScene::Register() { platform::SceneRegistry::Register(kName, &DemoScene::Build); }

void DemoScene::Build(platform::Scene& scene) {
  platform::SceneObject& canvas = scene.CreateObject("Canvas");
  platform::Transform* root = &canvas.GetTransform();

  AddLabel(scene.CreateObject("Title", root), "Gumbrawl demo");

  platform::SceneObject& ticker = scene.CreateObject("Ticker", root);
  AddLabel(ticker, "Ticks: 0");
  ticker.AddComponent<DemoTicker>();

  platform::SceneObject& heartbeat = scene.CreateObject("Heartbeat", root);
  AddLabel(heartbeat, "Beats: 0");
  heartbeat.AddComponent<DemoHeartbeat>();

  platform::SceneObject& runs = scene.CreateObject("Runs", root);
  AddLabel(runs, "Run ?");
  runs.AddComponent<DemoRunCounter>();

  platform::SceneObject& slowButton = scene.CreateObject("SlowButton", root);
  auto& button = slowButton.AddComponent<platform::Button>();
  auto& slowMotion = slowButton.AddComponent<DemoSlowMotion>();
  slowMotion.label = &AddLabel(scene.CreateObject("Label", &slowButton.GetTransform()), "Slow motion: off");
  // The listener holds a Ref and tests it, so a click after the component is destroyed does
  // nothing.
  button.onClick.AddListener([target = platform::Ref<DemoSlowMotion>(slowMotion)] {
    if (target) target->Toggle();
  });

  platform::SceneObject& keys = scene.CreateObject("Keys", root);
  AddLabel(keys, "space: up, presses: 0");
  keys.AddComponent<DemoKeyWatcher>();
}

}  // namespace NALVEX::Gumbrawl
