#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace platform {

/// One live particle of a ParticleSystem, as the renderer draws it. Positions and velocities
/// are in the system's simulation space (ParticleSystem::SimulationToWorld).
struct Particle {
  /// World units.
  glm::vec3 position{0.f};
  /// World units per scaled second.
  glm::vec3 velocity{0.f};
  /// Current edge length in world units (start size times the size-over-lifetime factor).
  float size = 1.f;
  /// Degrees about the view axis.
  float rotation = 0.f;
  /// Current RGBA, 0..1 (start colour with alpha times the alpha-over-lifetime factor).
  glm::vec4 color{1.f};
  /// Scaled seconds since the particle was emitted, and the age at which it dies.
  float age = 0.f;
  float lifetime = 1.f;
  float startSize = 1.f;
  /// Degrees per scaled second.
  float rotationSpeed = 0.f;
  glm::vec4 startColor{1.f};
};

}  // namespace platform
