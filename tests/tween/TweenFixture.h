#pragma once
#include <vector>

#include "EngineFixture.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenSystem.h"

// An empty scene with one target object and its tween system, on the 1/60 s headless clock.
class TweenFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    target = &scene->CreateObject("Target");
    tweens = &platform::TweenSystem::Of(*scene);
  }

  // Frames until `handle` ends (at most `limit`); returns how many it took.
  int FramesUntilEnded(platform::TweenHandle handle, int limit = 1000) {
    int n = 0;
    while (tweens->IsAlive(handle) && n < limit) {
      Frames(1);
      ++n;
    }
    return n;
  }

  platform::SceneObject* target = nullptr;
  platform::TweenSystem* tweens = nullptr;
};

// Receives value-tween steps by name, as a pop-up's fade or a balance count-up does.
class StepProbe : public platform::Component {
 public:
  StepProbe() { RegisterCall("FadeValue", &StepProbe::FadeValue); }
  StepProbe(const StepProbe&) = default;

  std::vector<float> values;
  bool destroyAtZero = false;

 private:
  void FadeValue(float v) {
    values.push_back(v);
    if (destroyAtZero && v <= 0.f) GetScene().Destroy(Object());
  }
};
