/*
 * Shared helpers for animation tests: components that record events or hold an animatable value,
 * and a fixture that builds clips and controllers. EventProbe registers its handlers by name, and
 * an event whose name matches reaches the handler with its argument. The builders turn definitions
 * into shared, constant objects and report a rejected definition as a test failure.
 */
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "EngineFixture.h"
#include "platform/anim/AnimParamId.h"
#include "platform/anim/AnimatedFloatTarget.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Clip.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/time/Clock.h"

// Records every animation event it receives as "name(arg)@frame".
class EventProbe : public platform::Component {
 public:
  std::vector<std::string> got;

  // The strings are what clip events are matched against, so they must equal the event names used
  // in the tests; an event with another name does not reach the probe.
  EventProbe() {
    RegisterCall("Step", &EventProbe::Step);
    RegisterCall("Attack", &EventProbe::Attack);
    RegisterCall("PunchFx", &EventProbe::PunchFx);
    RegisterCall("PlayRandomAnimation", &EventProbe::PlayRandomAnimation);
  }
  void Step() { Note("Step()"); }
  void Attack(std::string text) { Note("Attack(" + text + ")"); }
  void PunchFx(int index) { Note("PunchFx(" + std::to_string(index) + ")"); }
  void PlayRandomAnimation() { Note("PlayRandomAnimation()"); }

 private:
  // The frame is read on receipt, so an entry shows in which step the event was delivered.
  void Note(const std::string& s) { got.push_back(s + "@" + std::to_string(platform::Time::frameCount())); }
};

// A component with an animatable "alpha", like an opacity group.
class AlphaTarget : public platform::Component, public platform::AnimatedFloatTarget {
 public:
  float alpha = 1.f;
  // Returns false for another property name and leaves alpha unchanged, so a caller can tell that
  // nothing was set.
  bool SetAnimatedFloat(std::string_view property, float value) override {
    if (property != "alpha") return false;
    alpha = value;
    return true;
  }
  std::optional<float> GetAnimatedFloat(std::string_view property) const override {
    if (property != "alpha") return std::nullopt;
    return alpha;
  }
};

class AnimFixture : public EngineFixture {
 protected:
  using Keys = std::vector<platform::ClipTrack::Vec3Key>;

  static std::shared_ptr<const platform::Clip> MakeClip(platform::Clip::Def def) {
    // Failures are reported with EXPECT because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    auto r = platform::Clip::Create(std::move(def));
    EXPECT_TRUE(r.Ok()) << r.error;
    return r.value;
  }
  // A clip that moves the object itself along x from 0 to `length` (x reads as clip time).
  static std::shared_ptr<const platform::Clip> Ramp(std::string name, float length, bool loop = false,
                                                    std::vector<platform::ClipEvent> events = {}) {
    // The second key sits at `length` with x equal to `length`, so a 1 s clip reaches x = 1 at its
    // end.
    return MakeClip({.name = std::move(name),
                     .length = length,
                     .loop = loop,
                     .tracks = {platform::ClipTrack::LocalPosition("", {{0.f, {0, 0, 0}}, {length, {length, 0, 0}}})},
                     .events = std::move(events)});
  }
  static std::shared_ptr<const platform::AnimatorController> MakeController(platform::AnimatorController::Def def) {
    auto r = platform::AnimatorController::Create(std::move(def));
    EXPECT_TRUE(r.Ok()) << r.error;
    return r.value;
  }
  // Reads the local position, which is what Ramp animates, so a parent's offset does not enter.
  static float X(const platform::SceneObject& o) { return o.GetTransform().LocalPosition().x; }
};
