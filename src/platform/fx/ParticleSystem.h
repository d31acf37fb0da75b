#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/fx/Particle.h"
#include "platform/scene/Component.h"

namespace platform {

/// A particle effect: emits particles over scaled time (a rate and timed bursts through a
/// cycle of `duration`, once or looping) from a point, sphere or cone, and ages, moves and
/// fades them until their lifetime ends. Stepped by the scene's ParticleSimulation; start
/// values drawn from ranges use the game's random generator, so a seeded run repeats itself.
///
/// Effects under this one's object are its children: Play, Stop, Clear and IsAlive reach
/// them too unless told otherwise. A copy of a template copies the settings, not the
/// particles; with playOnAwake it starts (with its children) at the first simulation step
/// after it becomes enabled, so settings made right after AddComponent still count.
/// Disabling the effect or its object clears it.
class ParticleSystem : public Component {
 public:
  /// A value drawn uniformly from [min, max] for each particle; equal bounds draw nothing.
  struct Range {
    float min = 0.f;
    float max = 0.f;
    constexpr Range() = default;
    constexpr Range(float value) : min(value), max(value) {}
    constexpr Range(float lo, float hi) : min(lo), max(hi) {}
    float Draw() const;
  };
  /// A colour between two RGBA colours (0..1), one draw blending all four channels.
  struct ColorRange {
    glm::vec4 min{1.f};
    glm::vec4 max{1.f};
    ColorRange() = default;
    ColorRange(const glm::vec4& color) : min(color), max(color) {}
    ColorRange(const glm::vec4& lo, const glm::vec4& hi) : min(lo), max(hi) {}
    glm::vec4 Draw() const;
  };
  /// `count` particles at `time` scaled seconds into each cycle (times in [0, duration)).
  struct Burst {
    float time = 0.f;
    int count = 0;
  };
  /// A factor that goes linearly from `start` at birth to `end` at death.
  struct LifetimeCurve {
    float start = 1.f;
    float end = 1.f;
  };
  enum class Shape { Point, Sphere, Cone };
  /// World: particles stay where they were emitted; Local: they move with the object.
  enum class Space { World, Local };
  /// What happens once a played effect and its children have no particles and emit no more.
  enum class StopAction { None, Disable, Destroy };
  enum class StopBehavior { StopEmitting, StopEmittingAndClear };

  /// Settings, checked when the effect is made (PLATFORM_ASSERT) and read live afterwards.
  struct Def {
    /// Scaled seconds of one emission cycle (> 0).
    float duration = 5.f;
    bool looping = true;
    bool playOnAwake = true;
    /// Emission stops adding particles while this many live.
    int maxParticles = 1000;
    /// Particles per scaled second.
    float rateOverTime = 10.f;
    std::vector<Burst> bursts{};
    /// Scaled seconds (> 0).
    Range startLifetime = 5.f;
    /// World units per scaled second, along the shape's direction.
    Range startSpeed = 5.f;
    /// World units.
    Range startSize = 1.f;
    /// Degrees.
    Range startRotation = 0.f;
    /// Degrees per scaled second.
    Range rotationSpeed = 0.f;
    ColorRange startColor = glm::vec4(1.f);
    LifetimeCurve sizeOverLifetime{};
    LifetimeCurve alphaOverLifetime{};
    /// Point: from the centre along +Z. Sphere: inside `radius`, outwards. Cone: from a disc of
    /// `radius` across +Z, within `angle` degrees of +Z (the object's forward).
    Shape shape = Shape::Cone;
    float radius = 1.f;
    float angle = 25.f;
    /// World units per scaled second squared, in world axes.
    glm::vec3 gravity{0.f};
    Space space = Space::World;
    StopAction stopAction = StopAction::None;
  };

  ParticleSystem();
  explicit ParticleSystem(Def def);

  Def settings;

  // Play and Emit are logged and ignored when the effect is not active and enabled.
  /// Starts a cycle at scaled time 0 now (no-op while emitting; a stopped one keeps its particles).
  void Play(bool withChildren = true);
  /// Ends emission; live particles finish their lifetimes unless told to clear.
  void Stop(StopBehavior behavior = StopBehavior::StopEmitting, bool withChildren = true);
  /// Removes every live particle; emission goes on.
  void Clear(bool withChildren = true);
  /// Emits `count` particles now, at age 0 (this effect only).
  void Emit(int count);

  /// True while the effect is in its emission cycle (or about to start on awake).
  bool IsEmitting() const;
  /// Emitting or with live particles (children included if asked).
  bool IsAlive(bool withChildren = true) const;
  std::size_t ParticleCount() const { return runtime.particles.size(); }
  /// Live particles, oldest first; valid until the next simulation step.
  std::span<const Particle> Particles() const { return runtime.particles; }
  /// Scaled seconds into the current emission cycle.
  float Time() const { return static_cast<float>(runtime.time); }
  /// Turns particle positions into world positions (identity in world space).
  glm::mat4 SimulationToWorld() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ParticleSimulation;

  // The live state is never copied: a copy of a template starts empty.
  struct Runtime {
    std::vector<Particle> particles;
    std::vector<char> burstDone;  // per burst, this cycle
    mutable std::vector<ParticleSystem*> children;  // Children()'s buffer
    double time = 0.0;
    double carry = 0.0;           // the fraction of a particle the rate owes
    std::uint64_t startFrame = 0;
    bool emitting = false;
    bool played = false;          // played since the stop action last ran
    bool awakePending = false;
    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(const Runtime&) { return *this; }
  };

  /// The effects below this one, in a buffer of its own (valid until the next call): a
  /// played-out check every frame allocates nothing.
  const std::vector<ParticleSystem*>& Children() const;
  void PlayOwn();
  void StopOwn(StopBehavior behavior);
  /// Room for the most particles that live at a time and for the bursts, made once.
  void MakeRoom();
  void Spawn(int count);
  void AdvanceEmission(double seconds);
  /// One simulation step of `dt` scaled seconds in frame `frame`.
  void Simulate(float dt, std::uint64_t frame);
  void RunStopAction();

  Runtime runtime;
};

}  // namespace platform
