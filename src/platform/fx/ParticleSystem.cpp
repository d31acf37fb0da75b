/*
 * Emits, moves and retires the particles of one effect. OnEnable registers it with the scene's
 * ParticleSimulation, which in each movement step starts pending effects, calls Simulate and
 * lastly RunStopAction. Play and Stop only change the runtime state; timed emission happens in
 * Simulate through AdvanceEmission, while Emit spawns at once. Both ways end in Spawn, which holds
 * the particle limit. In the shared state, emitting says that the cycle runs, awakePending that a
 * start may be due, and played that a stop action is owed.
 */
#include "platform/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/fx/ParticleSimulation.h"
#include "platform/scene/Scene.h"
#include "platform/time/Clock.h"

namespace platform {

namespace {

// Frame deltas are floats: without slack, a 0.5 s lifetime at 1/60 s frames could need 31
// frames. Ages are float sums, so they get a wider margin than the double emission clock.
constexpr double kSlack = 1e-6;
constexpr float kAgeSlack = 1e-4f;
// A step never runs more cycles than this, however short the cycle.
constexpr int kMaxCyclesPerStep = 100;

bool RangeOk(const ParticleSystem::Range& r) { return r.min <= r.max; }

// A replaced assert hook may return, so refused settings can still reach the code below; emission
// therefore clamps duration, rate, lifetime and particle limit for itself.
void CheckDef(const ParticleSystem::Def& d) {
  PLATFORM_ASSERT(d.duration > 0.f, "ParticleSystem: duration must be above 0 scaled seconds");
  PLATFORM_ASSERT(d.maxParticles >= 0, "ParticleSystem: maxParticles must not be negative");
  PLATFORM_ASSERT(d.rateOverTime >= 0.f, "ParticleSystem: rateOverTime must not be negative");
  PLATFORM_ASSERT(d.startLifetime.min > 0.f, "ParticleSystem: startLifetime must be above 0 scaled seconds");
  PLATFORM_ASSERT(RangeOk(d.startLifetime) && RangeOk(d.startSpeed) && RangeOk(d.startSize) &&
                      RangeOk(d.startRotation) && RangeOk(d.rotationSpeed),
                  "ParticleSystem: a range has its min above its max");
  PLATFORM_ASSERT(d.radius >= 0.f, "ParticleSystem: radius must not be negative");
  PLATFORM_ASSERT(d.angle >= 0.f && d.angle < 90.f, "ParticleSystem: cone angle must be in [0, 90) degrees");
  for (const auto& b : d.bursts)
    PLATFORM_ASSERT(b.count >= 0 && b.time >= 0.f, "ParticleSystem: a burst has a negative count or time");
}

float Lerp(const ParticleSystem::LifetimeCurve& c, float t) { return c.start + (c.end - c.start) * t; }

// Direction and offset in the effect's own axes, drawn in a fixed order so seeded runs repeat.
void DrawShape(const ParticleSystem::Def& d, glm::vec3& offset, glm::vec3& direction) {
  switch (d.shape) {
    case ParticleSystem::Shape::Point:
      offset = glm::vec3(0.f);
      direction = glm::vec3(0.f, 0.f, 1.f);
      return;
    case ParticleSystem::Shape::Sphere: {
      const glm::vec3 p = Random::InsideUnitSphere();
      const float len = glm::length(p);
      offset = p * d.radius;
      // Particles fly outwards from the centre; a point almost at the centre has no usable
      // direction and takes the forward axis.
      direction = len > 1e-4f ? p / len : glm::vec3(0.f, 0.f, 1.f);
      return;
    }
    case ParticleSystem::Shape::Cone: {
      float x = 0.f, y = 0.f;
      do {
        x = Random::Range(-1.f, 1.f);
        y = Random::Range(-1.f, 1.f);
      } while (x * x + y * y > 1.f);
      // The full angle is reached at the rim: at 45 degrees the tangent is 1, so x = 1, y = 0
      // gives the direction (1, 0, 1) normalized, while the centre flies straight. The clamp keeps
      // the tangent finite.
      const float spread = std::tan(glm::radians(std::clamp(d.angle, 0.f, 89.9f)));
      offset = glm::vec3(x * d.radius, y * d.radius, 0.f);
      direction = glm::normalize(glm::vec3(x * spread, y * spread, 1.f));
      return;
    }
  }
}

}  // namespace

// A fixed value takes no random number, so turning a range into a fixed value shifts the later
// draws of a seeded run.
float ParticleSystem::Range::Draw() const { return min == max ? min : Random::Range(min, max); }

glm::vec4 ParticleSystem::ColorRange::Draw() const {
  // One random factor serves all four channels, so the result lies on the straight line between
  // the two colours.
  return min == max ? min : min + (max - min) * Random::Value();
}

ParticleSystem::ParticleSystem() { CheckDef(settings); }

ParticleSystem::ParticleSystem(Def def) : settings(std::move(def)) { CheckDef(settings); }

// The list is a buffer reused by each call on this effect, so the reference must not be relied on
// past the next call.
const std::vector<ParticleSystem*>& ParticleSystem::Children() const {
  std::vector<ParticleSystem*>& out = runtime.children;
  Object().GetComponentsInChildren(out);
  std::erase(out, this);
  return out;
}

void ParticleSystem::Play(bool withChildren) {
  if (!IsActiveAndEnabled()) {
    Log::Write("ParticleSystem.Play on '" + Object().Path() + "' ignored: the effect is not active and enabled");
    return;
  }
  PlayOwn();
  if (withChildren)
    for (ParticleSystem* child : Children()) child->PlayOwn();
}

void ParticleSystem::PlayOwn() {
  runtime.awakePending = false;
  if (runtime.emitting) return;
  runtime.emitting = true;
  runtime.played = true;
  runtime.time = 0.0;
  runtime.carry = 0.0;
  runtime.burstDone.assign(settings.bursts.size(), 0);
  runtime.startFrame = GetScene().GetClock().FrameCount();
}

void ParticleSystem::Stop(StopBehavior behavior, bool withChildren) {
  StopOwn(behavior);
  if (withChildren)
    for (ParticleSystem* child : Children()) child->StopOwn(behavior);
}

void ParticleSystem::StopOwn(StopBehavior behavior) {
  runtime.awakePending = false;
  // played stays set, so the stop action still runs once the last particle is gone.
  runtime.emitting = false;
  if (behavior == StopBehavior::StopEmittingAndClear) runtime.particles.clear();
}

void ParticleSystem::Clear(bool withChildren) {
  runtime.particles.clear();
  if (withChildren)
    for (ParticleSystem* child : Children()) child->runtime.particles.clear();
}

void ParticleSystem::Emit(int count) {
  if (!IsActiveAndEnabled()) {
    Log::Write("ParticleSystem.Emit on '" + Object().Path() + "' ignored: the effect is not active and enabled");
    return;
  }
  // Particles emitted without Play also earn the stop action once they have died.
  runtime.played = true;
  Spawn(count);
}

bool ParticleSystem::IsEmitting() const {
  // A pending start counts as emitting, so an effect enabled since the last step does not look
  // finished.
  return runtime.emitting || (runtime.awakePending && settings.playOnAwake);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (IsEmitting() || !runtime.particles.empty()) return true;
  if (withChildren)
    for (const ParticleSystem* child : Children())
      if (child->IsAlive(false)) return true;
  return false;
}

glm::mat4 ParticleSystem::SimulationToWorld() const {
  return settings.space == Space::Local ? GetTransform().WorldMatrix() : glm::mat4(1.f);
}

void ParticleSystem::MakeRoom() {
  if (runtime.particles.capacity() == 0) {
    // Room once for as many as can live at a time (the bursts, plus the rate over the longest
    // life), so emission does not grow the buffer step by step in the frames after a hit.
    double peak = std::max(1.f, std::max(settings.startLifetime.min, settings.startLifetime.max)) *
                      std::max(0.f, settings.rateOverTime) + 1.0;
    // Lifetime 2, rate 10 and one burst of 30 give 2 * 10 + 1 + 30 = 51 places.
    for (const Burst& b : settings.bursts) peak += std::max(0, b.count);
    // Settings the checks refused still make no absurd room.
    runtime.particles.reserve(static_cast<std::size_t>(std::min(peak, double(std::max(0, settings.maxParticles)))));
  }
  runtime.burstDone.reserve(settings.bursts.size());
  if (runtime.children.capacity() == 0) {
    // The child effects' list gets its room too, inactive ones counted.
    Object().GetComponentsInChildren(runtime.children, true);
    runtime.children.clear();
  }
}

void ParticleSystem::Spawn(int count) {
  const auto room = static_cast<int>(std::max<std::ptrdiff_t>(
      0, std::ptrdiff_t(settings.maxParticles) - std::ptrdiff_t(runtime.particles.size())));
  // With a limit of 100 and 95 alive, a request for 10 gives 5; the other 5 are dropped, not put
  // off.
  count = std::min(count, room);
  if (count <= 0) return;
  MakeRoom();
  const Transform& t = GetTransform();
  const bool world = settings.space == Space::World;
  const glm::quat rotation = t.Rotation();
  for (int i = 0; i < count; ++i) {
    glm::vec3 offset(0.f), direction(0.f, 0.f, 1.f);
    DrawShape(settings, offset, direction);
    // The draws below keep a fixed order too: moving one changes the particles that a given seed
    // produces.
    Particle p;
    p.position = world ? t.TransformPoint(offset) : offset;
    p.velocity = (world ? rotation * direction : direction) * settings.startSpeed.Draw();
    // The floor keeps Simulate from dividing by zero.
    p.lifetime = std::max(1e-4f, settings.startLifetime.Draw());
    p.startSize = settings.startSize.Draw();
    p.size = p.startSize * settings.sizeOverLifetime.start;
    p.rotation = settings.startRotation.Draw();
    p.rotationSpeed = settings.rotationSpeed.Draw();
    p.startColor = settings.startColor.Draw();
    p.color = p.startColor;
    p.color.a *= settings.alphaOverLifetime.start;
    runtime.particles.push_back(p);
  }
}

void ParticleSystem::AdvanceEmission(double seconds) {
  const double duration = std::max(1e-4f, settings.duration);
  const double rate = std::max(0.f, settings.rateOverTime);
  if (runtime.burstDone.size() != settings.bursts.size()) runtime.burstDone.resize(settings.bursts.size(), 0);
  double remaining = seconds;
  // With duration 1, time 0.9 and a looping step of 0.25 s, the first round runs to 1.0 and the
  // second to 0.15. Time left after the last allowed round is dropped.
  for (int cycle = 0; cycle < kMaxCyclesPerStep; ++cycle) {
    const double end = std::min(runtime.time + remaining, duration);
    // Fractions are carried over: at rate 10 a step of 0.25 s adds 2.5, spawns 2 and leaves 0.5
    // for the next.
    runtime.carry += rate * (end - runtime.time);
    if (const double whole = std::floor(runtime.carry + kSlack); whole >= 1.0) {
      runtime.carry -= whole;
      Spawn(static_cast<int>(whole));
    }
    for (std::size_t i = 0; i < settings.bursts.size(); ++i) {
      const Burst& b = settings.bursts[i];
      if (runtime.burstDone[i] || b.time >= duration || b.time > end + kSlack) continue;
      // Marked even if the limit leaves no room, so a burst is not retried in the same cycle.
      runtime.burstDone[i] = 1;
      Spawn(b.count);
    }
    remaining -= end - runtime.time;
    runtime.time = end;
    if (runtime.time < duration - kSlack) return;
    if (!settings.looping) {
      runtime.emitting = false;
      runtime.time = duration;
      return;
    }
    // Next cycle; its bursts at time 0 are due at once, so go round even with nothing left.
    runtime.time = 0.0;
    std::fill(runtime.burstDone.begin(), runtime.burstDone.end(), 0);
    remaining = std::max(0.0, remaining);
  }
}

void ParticleSystem::Simulate(float dt, std::uint64_t frame) {
  auto& ps = runtime.particles;
  // The test also ages the particles, as erase_if applies it once to each. Emission comes last in
  // this method, so new particles keep age 0 until the next step.
  std::erase_if(ps, [&](Particle& p) {
    p.age += dt;
    return p.age >= p.lifetime - kAgeSlack;
  });
  glm::vec3 gravity = settings.gravity;
  // Gravity is given in world axes; local particles need it turned into the effect's axes, so it
  // pulls the same way however the effect is rotated.
  if (settings.space == Space::Local) gravity = glm::inverse(GetTransform().Rotation()) * gravity;
  for (Particle& p : ps) {
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.rotationSpeed * dt;
    const float life = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    p.size = p.startSize * Lerp(settings.sizeOverLifetime, life);
    p.color = p.startColor;
    p.color.a *= Lerp(settings.alphaOverLifetime, life);
  }
  // An effect started in this frame starts its cycle now: its time-0 bursts show this frame,
  // and the time before the start, which this step's delta covers, emits nothing.
  if (runtime.emitting) AdvanceEmission(runtime.startFrame == frame ? 0.0 : double(dt));
}

void ParticleSystem::RunStopAction() {
  if (!runtime.played || IsAlive(true)) return;
  // Cleared before the action, so one play does not run it twice.
  runtime.played = false;
  switch (settings.stopAction) {
    case StopAction::None:
      return;
    case StopAction::Disable:
      Object().SetActive(false);
      return;
    case StopAction::Destroy:
      GetScene().Destroy(Object());
      return;
  }
}

void ParticleSystem::OnEnable() {
  // An effect is enabled as it is made: its room then, not in the frame it first emits.
  MakeRoom();
  GetScene().Service<ParticleSimulation>().Add(*this);
  // The start waits for the next movement step; a Play or Stop before then takes its place by
  // clearing the flag.
  runtime.awakePending = true;
}

void ParticleSystem::OnDisable() {
  StopOwn(StopBehavior::StopEmittingAndClear);
  // An effect that was disabled owes no stop action.
  runtime.played = false;
  GetScene().Service<ParticleSimulation>().Remove(*this);
}

}  // namespace platform
