/*
 * Runs the tweens of a scene: values handed to a callback or a named call, moves, and scale shakes
 * and punches. The factory methods fill a Tween and pass it to Add, which stores it and returns a
 * slot-and-generation handle. In the Tweens step, StepTween checks target, owner and delay, reads
 * the start values once and lets Apply write the frame's value. End only marks a tween and retires
 * its slot; Compact frees it, but not while a step is walking the list, because a callback may
 * kill the very tween that is calling it.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/RecycledBlocks.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Clock.h"

namespace platform {

namespace {
// Frame deltas summed into the clock drift by a few ulps; an end must not slip a frame for that.
constexpr double kTimeEpsilon = 1e-6;
// Any fixed value: shakes repeat run for run, and they never draw from the game's generator.
constexpr std::uint64_t kShakeSeed = 0x5eed7a11c0ffee01ull;
}  // namespace

enum class TweenKind { Value, ValueByName, Float, Move, Shake, Punch };

// Each one lives in its own heap block owned by the tweens list, so references to it and the
// slot's raw pointer stay valid when a callback adds tweens and the list grows.
struct TweenSystem::Tween {
  // Tweens come and go with every hit and every menu move: their blocks are recycled.
  static void* operator new(std::size_t size) { return RecycledBlocks::Take(size); }
  static void operator delete(void* block, std::size_t size) noexcept { RecycledBlocks::Give(block, size); }

  TweenKind kind;
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool ended = false;
  bool begun = false;
  bool reportedNoReceiver = false;
  Ref<SceneObject> target;
  Ref<Component> owner;
  // Tells a tween made without an owner from one whose owner is gone; only the second must end.
  bool hasOwner = false;
  float time = 0.f;
  float delay = 0.f;
  Ease ease = Ease::OutExpo;
  bool ignoreTimeScale = false;
  std::function<void()> onComplete;
  std::uint64_t madeInFrame = 0;
  double madeAt = 0.0;  // scaled or real seconds, by ignoreTimeScale

  // Values from → to (Value, ValueByName, Float).
  float from = 0.f;
  float to = 0.f;
  std::function<void(float)> onStep;
  std::string call;
  std::function<float()> get;
  // Vectors: move from → to, shake or punch amount around the start scale.
  glm::vec3 fromVec{0.f};
  glm::vec3 toVec{0.f};
  glm::vec3 amount{0.f};
  float vibrato = 0.f;
  // Starts at -1 so that the first sample, 0, counts as new and draws an offset.
  long lastSample = -1;
  glm::vec3 offset{0.f};
};

TweenSystem::TweenSystem(Scene& scene) : SceneService(scene), shakeState(kShakeSeed) {}
// Defaulted here because destroying the owned tweens needs the complete Tween type.
TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Of(Scene& scene) { return scene.Service<TweenSystem>(); }

TweenHandle TweenSystem::Add(std::unique_ptr<Tween> tween, SceneObject& target, TweenOptions&& options) {
  PLATFORM_ASSERT(std::isfinite(options.time) && options.time >= 0.f,
                  "tween time must be a finite number of seconds >= 0");
  PLATFORM_ASSERT(std::isfinite(options.delay) && options.delay >= 0.f,
                  "tween delay must be a finite number of seconds >= 0");
  PLATFORM_ASSERT(&target.GetScene() == &scene, "a tween's target must be in the tween system's scene");
  Tween& t = *tween;
  t.target = Ref<SceneObject>(target);
  t.hasOwner = !options.owner.Id().IsEmpty();
  t.owner = options.owner;
  // std::max(NaN, 0) would return NaN, so finiteness is tested first; a non-finite or negative
  // time becomes 0.
  t.time = std::isfinite(options.time) ? std::max(options.time, 0.f) : 0.f;
  t.delay = std::isfinite(options.delay) ? std::max(options.delay, 0.f) : 0.f;
  t.ease = options.ease;
  t.ignoreTimeScale = options.ignoreTimeScale;
  t.onComplete = std::move(options.onComplete);
  const Clock& clock = scene.GetClock();
  t.madeInFrame = clock.FrameCount();
  t.madeAt = t.ignoreTimeScale ? clock.UnscaledTime() : clock.Time();

  std::uint32_t index;
  if (!freeSlots.empty()) {
    index = freeSlots.back();
    freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots.size());
    slots.emplace_back();
  }
  t.index = index;
  // End moved the generation on when the slot's previous tween ended, so handles to that one do
  // not match the new tween.
  t.generation = slots[index].generation;
  slots[index].tween = &t;
  ++alive;
  tweens.push_back(std::move(tween));
  return {index, t.generation};
}

TweenHandle TweenSystem::Value(SceneObject& target, float from, float to,
                               std::function<void(float)> onStep, TweenOptions options) {
  auto t = std::make_unique<Tween>();
  t->kind = TweenKind::Value;
  t->from = from;
  t->to = to;
  t->onStep = std::move(onStep);
  return Add(std::move(t), target, std::move(options));
}

TweenHandle TweenSystem::ValueByName(SceneObject& target, float from, float to, std::string call,
                                     TweenOptions options) {
  auto t = std::make_unique<Tween>();
  t->kind = TweenKind::ValueByName;
  t->from = from;
  t->to = to;
  t->call = std::move(call);
  return Add(std::move(t), target, std::move(options));
}

// The start value is not read here: get is called once the delay has passed, so changes made until
// then count.
TweenHandle TweenSystem::FloatTo(SceneObject& target, std::function<float()> get,
                                 std::function<void(float)> set, float to, TweenOptions options) {
  auto t = std::make_unique<Tween>();
  t->kind = TweenKind::Float;
  t->get = std::move(get);
  t->onStep = std::move(set);
  t->to = to;
  return Add(std::move(t), target, std::move(options));
}

TweenHandle TweenSystem::MoveTo(SceneObject& target, const glm::vec3& worldPosition, TweenOptions options) {
  auto t = std::make_unique<Tween>();
  t->kind = TweenKind::Move;
  t->toVec = worldPosition;
  return Add(std::move(t), target, std::move(options));
}

TweenHandle TweenSystem::ShakeScale(SceneObject& target, const glm::vec3& strength,
                                    TweenOptions options, float vibrato) {
  auto t = std::make_unique<Tween>();
  t->kind = TweenKind::Shake;
  t->amount = strength;
  t->vibrato = std::isfinite(vibrato) ? std::max(vibrato, 0.f) : 0.f;
  return Add(std::move(t), target, std::move(options));
}

TweenHandle TweenSystem::PunchScale(SceneObject& target, const glm::vec3& amount, TweenOptions options,
                                    float vibrato) {
  auto t = std::make_unique<Tween>();
  t->kind = TweenKind::Punch;
  t->amount = amount;
  t->vibrato = std::isfinite(vibrato) ? std::max(vibrato, 0.f) : 0.f;
  return Add(std::move(t), target, std::move(options));
}

bool TweenSystem::IsAlive(TweenHandle handle) const {
  if (handle.IsEmpty() || handle.index >= slots.size()) return false;
  const Slot& s = slots[handle.index];
  return s.generation == handle.generation && s.tween && !s.tween->ended;
}

// Moving the generation on makes existing handles stale at once, and the slot can be reused even
// within the same step. The early return on a second call keeps the slot from entering freeSlots
// twice, which would give two tweens one slot.
void TweenSystem::End(Tween& t) {
  if (t.ended) return;
  t.ended = true;
  Slot& s = slots[t.index];
  s.tween = nullptr;
  if (++s.generation == 0) s.generation = 1;  // 0 is the empty handle's
  freeSlots.push_back(t.index);
  --alive;
}

void TweenSystem::Compact() {
  // Outside a step, so callbacks (which may hold handles into the scene) go at once.
  if (!stepping) std::erase_if(tweens, [](const auto& p) { return p->ended; });
}

bool TweenSystem::Kill(TweenHandle handle) {
  if (!IsAlive(handle)) return false;
  End(*slots[handle.index].tween);
  Compact();
  return true;
}

// Also ends tweens of other targets when their owner component sits on this object. The result
// leaves out tweens that had already ended and only wait for Compact.
int TweenSystem::KillAll(const SceneObject& target) {
  std::vector<Tween*> doomed;
  for (const auto& p : tweens) {
    if (p->ended) continue;
    const Component* owner = p->owner.Get();
    if (p->target.Get() == &target || (owner && &owner->Object() == &target)) doomed.push_back(p.get());
  }
  for (Tween* t : doomed) End(*t);
  Compact();
  return static_cast<int>(doomed.size());
}

// The top 53 bits, as many as a double holds exactly, become a fraction from 0 to 1 that is then
// stretched to -1 to 1. The system's shakes share one state, so the numbers a shake gets depend on
// the draws made before it.
float TweenSystem::NextUnit() {
  // splitmix64: small, seedable and the same on every machine.
  std::uint64_t z = (shakeState += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  z ^= z >> 31;
  return static_cast<float>(static_cast<double>(z >> 11) * 0x1.0p-53 * 2.0 - 1.0);
}

void TweenSystem::Step(FrameStep step) {
  if (step != FrameStep::Tweens) return;
  stepping = true;
  // Index loop over a count taken now: tweens made by callbacks wait for the next frame.
  const std::size_t count = tweens.size();
  // Compact does nothing while stepping, so the entries below count keep their places even when
  // callbacks kill tweens.
  for (std::size_t i = 0; i < count; ++i) {
    Tween& t = *tweens[i];
    if (!t.ended) StepTween(t);
  }
  stepping = false;
  Compact();
}

void TweenSystem::StepTween(Tween& t) {
  const Clock& clock = scene.GetClock();
  // A tween made in frame 7 first steps in frame 8, wherever in the frame it was made.
  if (clock.FrameCount() <= t.madeInFrame) return;
  SceneObject* target = t.target.Get();
  if (!target || target->IsDestroying() || (t.hasOwner && !t.owner)) {
    End(t);
    return;
  }
  const double now = t.ignoreTimeScale ? clock.UnscaledTime() : clock.Time();
  // Made at 10.0 with a delay of 0.5 and a time of 2: at 10.3 run is -0.2 and the tween waits; at
  // 11.5 run is 1.0 and the fraction 0.5.
  const double run = now - t.madeAt - t.delay;
  if (run + kTimeEpsilon < 0.0) return;
  if (!t.begun) {
    t.begun = true;
    Transform& tr = target->GetTransform();
    switch (t.kind) {
      case TweenKind::Float: t.from = t.get ? t.get() : 0.f; break;
      case TweenKind::Move: t.fromVec = tr.Position(); break;
      case TweenKind::Shake:
      case TweenKind::Punch: t.fromVec = tr.LocalScale(); break;
      default: break;
    }
    if (t.ended) return;  // the getter killed it
  }
  // With a time of 0 this is true as soon as the delay is over, so the division below is not
  // reached with a zero divisor.
  const bool last = run + kTimeEpsilon >= t.time;
  const float fraction = last ? 1.f : static_cast<float>(run / t.time);
  Apply(t, fraction, last);
  if (!last || t.ended) return;
  // Ending comes before the callback, so inside it the tween's own handle already reads as dead
  // and a new tween may take the slot.
  auto onComplete = std::move(t.onComplete);
  End(t);
  if (onComplete) onComplete();
}

void TweenSystem::Apply(Tween& t, float fraction, bool last) {
  SceneObject& target = *t.target;
  // Shake and Punch ignore the ease and work from the plain fraction. The last step bypasses the
  // arithmetic and delivers the exact end value, since from + (to - from) can be off by rounding.
  const float p = last ? 1.f : EaseValue(t.ease, fraction);
  switch (t.kind) {
    case TweenKind::Value:
    case TweenKind::Float: {
      const float v = last ? t.to : t.from + (t.to - t.from) * p;
      if (t.onStep) t.onStep(v);
      break;
    }
    case TweenKind::ValueByName: {
      const float v = last ? t.to : t.from + (t.to - t.from) * p;
      // The flag limits the log to one line per tween instead of one per frame; the tween itself
      // keeps running.
      if (target.SendCall(t.call, v) == 0 && !t.reportedNoReceiver) {
        t.reportedNoReceiver = true;
        Log::Write("tween step '" + t.call + "' reached no component of '" + target.Path() +
                   "'; register it with RegisterCall");
      }
      break;
    }
    case TweenKind::Move:
      target.GetTransform().SetPosition(last ? t.toVec : glm::mix(t.fromVec, t.toVec, p));
      break;
    // Vibrato is the number of draws over the whole tween, 0 meaning a new one each step. With
    // vibrato 10, fraction 0.25 gives sample 2, held until 0.3, while the fade has already cut the
    // offset to 0.75 of its size.
    case TweenKind::Shake: {
      if (last) {
        target.GetTransform().SetLocalScale(t.fromVec);
        break;
      }
      // With a vibrato the offset is held between draws, so it jitters at its own rate.
      const long sample = t.vibrato > 0.f ? static_cast<long>(fraction * t.vibrato) : t.lastSample + 1;
      if (sample != t.lastSample) {
        t.lastSample = sample;
        t.offset = glm::vec3(NextUnit(), NextUnit(), NextUnit()) * t.amount;
      }
      target.GetTransform().SetLocalScale(t.fromVec + t.offset * (1.f - fraction));
      break;
    }
    // Vibrato is the number of full swings, so 0 gives no movement. With vibrato 2, fraction 0.125
    // is the first crest: the sine is 1, the fade 0.875, and the scale is the start plus 0.875 of
    // amount.
    case TweenKind::Punch: {
      const float swing = last ? 0.f
                               : std::sin(fraction * t.vibrato * glm::two_pi<float>()) * (1.f - fraction);
      target.GetTransform().SetLocalScale(t.fromVec + t.amount * swing);
      break;
    }
  }
}

}  // namespace platform
