#include "art/EffectArt.h"

#include "combat/DamagePopUp.h"
#include "combat/ParticleManager.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Color.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace NALVEX::Gumbrawl {

namespace {

using platform::ColorFromBytes;
using platform::ParticleSystem;

// The impact itself: a bright core that swells and a soft coloured halo behind it, one particle
// each from a point with every value fixed, so they draw nothing from the game's random numbers
// and the fight plays as it did without them.
void Impact(platform::Scene& scene, platform::Transform& parent, float size, const platform::Color& core,
            const platform::Color& halo, bool playOnAwake) {
  const auto flash = [&](const char* name, float start, float lifetime, const platform::Color& color,
                         ParticleSystem::LifetimeCurve grow, float alpha) {
    scene.CreateObject(name, &parent).AddComponent<ParticleSystem>(ParticleSystem::Def{
        .duration = lifetime,
        .looping = false,
        .playOnAwake = playOnAwake,
        .maxParticles = 1,
        .rateOverTime = 0.f,
        .bursts = {{0.f, 1}},
        .startLifetime = lifetime,
        .startSpeed = 0.f,
        .startSize = start,
        .startColor = color,
        .sizeOverLifetime = grow,
        .alphaOverLifetime = {alpha, 0.f},
        .shape = ParticleSystem::Shape::Point,
    });
  };
  flash("Halo", size * 2.f, 0.18f, halo, {0.6f, 1.4f}, 1.f);
  flash("Flash", size, 0.12f, core, {0.8f, 1.5f}, 1.f);
}

}  // namespace

platform::SceneObject& EffectArt::HitFx(platform::Scene& scene, platform::Transform& parent, int variant) {
  static const platform::Color kColors[3][2] = {
      {ColorFromBytes(255, 240, 160), ColorFromBytes(255, 150, 40)},
      {ColorFromBytes(255, 255, 255), ColorFromBytes(255, 90, 90)},
      {ColorFromBytes(200, 230, 255), ColorFromBytes(120, 160, 255)},
  };
  const int v = variant < 0 ? 0 : variant % 3;
  platform::SceneObject& o = scene.CreateObject("HitFx" + std::to_string(v), &parent);
  o.AddComponent<ParticleSystem>(ParticleSystem::Def{
      .duration = 0.5f,
      .looping = false,
      .maxParticles = 40,
      .rateOverTime = 0.f,
      .bursts = {{0.f, 14 + 4 * v}},
      .startLifetime = {0.3f, 0.55f},
      .startSpeed = {3.f, 6.f},
      .startSize = {0.14f, 0.28f},
      .startColor = {kColors[v][0], kColors[v][1]},
      .sizeOverLifetime = {1.f, 0.15f},
      .alphaOverLifetime = {1.f, 0.f},
      .shape = ParticleSystem::Shape::Sphere,
      .radius = 0.15f,
      .gravity = {0.f, -6.f, 0.f},
  });
  Impact(scene, o.GetTransform(), 0.8f, ColorFromBytes(255, 255, 245), kColors[v][1], true);
  return o;
}

platform::SceneObject& EffectArt::Confetti(platform::Scene& scene, platform::Transform& parent) {
  platform::SceneObject& o = scene.CreateObject("ConfettiBlastRainbow", &parent);
  // The level-completion bursts are never removed by their spawner, so a copy ends itself; its
  // cycle runs as long as an unlock copy lives, so both go at the same moment.
  o.AddComponent<ParticleSystem>(ParticleSystem::Def{
      .duration = ParticleManager::kEffectLifetime,
      .looping = false,
      .maxParticles = 120,
      .rateOverTime = 0.f,
      .bursts = {{0.f, 70}},
      .startLifetime = {1.f, 1.6f},
      .startSpeed = {3.f, 7.f},
      .startSize = {0.08f, 0.16f},
      .startRotation = {0.f, 360.f},
      .rotationSpeed = {-360.f, 360.f},
      .startColor = {ColorFromBytes(255, 60, 90), ColorFromBytes(60, 200, 255)},
      .alphaOverLifetime = {1.f, 0.2f},
      .shape = ParticleSystem::Shape::Sphere,
      .radius = 0.3f,
      .gravity = {0.f, -5.f, 0.f},
      .stopAction = ParticleSystem::StopAction::Destroy,
  });
  return o;
}

// At 40 particles a second living at most 0.9 s, about 36 are alive at once, well below the cap of
// 120. The upward gravity makes them rise.
platform::SceneObject& EffectArt::RageAura(platform::Scene& scene, platform::Transform& parent) {
  platform::SceneObject& o = scene.CreateObject("RageAura", &parent);
  o.GetTransform().SetLocalPosition({0.f, 0.6f, 0.f});
  // The aura rises from the fighter's middle; it stays with the fighter, so it simulates locally.
  o.AddComponent<ParticleSystem>(ParticleSystem::Def{
      .duration = 1.f,
      .looping = true,
      .playOnAwake = false,
      .maxParticles = 120,
      .rateOverTime = 40.f,
      .startLifetime = {0.5f, 0.9f},
      .startSpeed = {0.2f, 0.6f},
      .startSize = {0.15f, 0.3f},
      .startColor = {ColorFromBytes(255, 40, 20, 200), ColorFromBytes(255, 140, 30, 160)},
      .sizeOverLifetime = {1.f, 0.3f},
      .alphaOverLifetime = {0.8f, 0.f},
      .shape = ParticleSystem::Shape::Sphere,
      .radius = 0.4f,
      .gravity = {0.f, 1.5f, 0.f},
      .space = ParticleSystem::Space::Local,
  });
  // A child of the aura, so it takes on the same offset and follows the fighter. It has its own
  // system that does not start by itself either, so it must be played along with the aura.
  platform::SceneObject& embers = scene.CreateObject("Embers", &o.GetTransform());
  embers.AddComponent<ParticleSystem>(ParticleSystem::Def{
      .duration = 1.f,
      .looping = true,
      .playOnAwake = false,
      .maxParticles = 60,
      .rateOverTime = 15.f,
      .startLifetime = {0.6f, 1.2f},
      .startSpeed = {0.5f, 1.5f},
      .startSize = {0.05f, 0.09f},
      .startColor = {ColorFromBytes(255, 230, 120), ColorFromBytes(255, 120, 40)},
      .alphaOverLifetime = {1.f, 0.f},
      .shape = ParticleSystem::Shape::Cone,
      .radius = 0.4f,
      .angle = 30.f,
      .gravity = {0.f, 1.f, 0.f},
  });
  // The cone points along +Z; turned up so the embers rise.
  embers.GetTransform().SetLocalEulerAngles({-90.f, 0.f, 0.f});
  return o;
}

platform::SceneObject& EffectArt::PunchFx(platform::Scene& scene, platform::Transform& parent, const char* name) {
  platform::SceneObject& o = scene.CreateObject(name, &parent);
  o.AddComponent<ParticleSystem>(ParticleSystem::Def{
      .duration = 0.3f,
      .looping = false,
      .playOnAwake = false,
      .maxParticles = 20,
      .rateOverTime = 0.f,
      .bursts = {{0.f, 8}},
      .startLifetime = {0.15f, 0.3f},
      .startSpeed = {1.5f, 3.f},
      .startSize = {0.08f, 0.16f},
      .startColor = {ColorFromBytes(255, 255, 255, 240), ColorFromBytes(255, 210, 120, 220)},
      .sizeOverLifetime = {1.f, 0.3f},
      .alphaOverLifetime = {1.f, 0.f},
      .shape = ParticleSystem::Shape::Sphere,
      .radius = 0.05f,
  });
  Impact(scene, o.GetTransform(), 0.4f, ColorFromBytes(255, 255, 245), ColorFromBytes(255, 190, 70), false);
  return o;
}

platform::SceneObject& EffectArt::DamageNumber(platform::Scene& scene, platform::Transform& parent) {
  platform::SceneObject& o = scene.CreateObject("DamagePopUp", &parent);
  auto& canvas = o.AddComponent<platform::Canvas>();
  canvas.mode = platform::CanvasMode::WorldSpace;
  // 200 layout units to the world unit.
  o.GetTransform().SetLocalScale(glm::vec3(0.005f));
  // Turned to the camera, whichever way the blow pointed it.
  canvas.faceCamera = true;
  platform::UiRect::Ensure(o).SetSize({240.f, 120.f});
  auto& popUp = o.AddComponent<DamagePopUp>();
  platform::SceneObject& label = scene.CreateObject("Text", &o.GetTransform());
  platform::UiRect::Ensure(label).SetSize({240.f, 120.f});
  auto& text = label.AddComponent<platform::Text>("-1");
  // Nearly half a unit tall, bright with a dark outline: it reads on the pale harbour and on
  // the night floor alike.
  text.fontSize = 88.f;
  text.alignment = platform::Alignment::MiddleCenter;
  text.color = ColorFromBytes(255, 226, 70);
  text.outlineWidth = 6.f;
  text.raycastTarget = false;
  popUp.damageText = text;
  return o;
}

}  // namespace NALVEX::Gumbrawl
