#include "app/Autoplay.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include "combat/Axis.h"
#include "combat/EnemyController.h"
#include "combat/FieldOfView.h"
#include "combat/PlayerController.h"
#include "helpers/InputManager.h"
#include "match/GameController.h"
#include "platform/backends/headless/ScriptedInput.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/JoystickController.h"
#include "platform/scene/Engine.h"
#include "platform/replay/Recorder.h"
#include "platform/scene/FrameStep.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"

namespace NALVEX::Gumbrawl {

namespace {

constexpr const char* kPlayButton = "PlayButton";
constexpr const char* kNextWaveButton = "NextWaveButton";
constexpr const char* kAttackControl = "AttackButton";

bool Shown(const platform::Ref<platform::SceneObject>& o) { return o && o->ActiveInHierarchy(); }

// A button the player could tap now: on an active object and taking clicks.
bool Tappable(platform::Scene& scene, const char* name) {
  platform::SceneObject* o = scene.Find(name);
  const platform::Button* button = o ? o->GetComponent<platform::Button>() : nullptr;
  return button && button->IsInteractable();
}

void Tap(platform::Engine& engine, const char* name) {
  std::string error;
  platform::Recorder::NoteClick(name);
  if (!platform::ScriptedInput::Click(engine, name, error)) platform::Log::Write("autoplay: " + error);
}

}  // namespace

void Autoplay::Attach(platform::Engine& engine, Def def) {
  // Keys and axes injected in this step count for the frame that runs it.
  platform::Input::Attach(engine);
  auto bot = std::make_shared<Autoplay>(def);
  engine.AddFrameHook(platform::FrameStep::PlatformEvents, [bot, &engine] { bot->Step(engine); });
}

void Autoplay::Step(platform::Engine& engine) {
  platform::Scene* scene = engine.ActiveScene();
  GameController* match = GameController::instance.Get();
  // Only the game scene's own match: a controller left over from a scene being replaced
  // must not be played.
  if (!scene || !match || &match->GetScene() != scene) {
    HoldAttack(engine, false);
    if (axesOwned) {
      platform::Input::ClearAxisOverride(Axis::HorizontalAxis);
      platform::Input::ClearAxisOverride(Axis::VerticalAxis);
      axesOwned = false;
    }
    return;
  }

  const PlayerController* player = match->player.Get();
  const bool inWave = !match->isGameOver && Shown(match->controls) && player && !player->isDead;
  if (!inWave) {
    // Nothing held into the next wave: the reader would start a combo on its first frame.
    HoldAttack(engine, false);
    Steer(engine, 0.f, 0.f);
    // The board opens over the menu; until it closes only its next-wave button is the way on.
    if (Shown(match->scoreBoard)) {
      if (Tappable(*scene, kNextWaveButton)) Tap(engine, kNextWaveButton);
    } else if (Shown(match->menu) && Tappable(*scene, kPlayButton)) {
      Tap(engine, kPlayButton);
    }
    return;
  }

  const glm::vec3 from = player->Object().GetTransform().Position();
  glm::vec2 toNearest(0.f);
  float nearest = std::numeric_limits<float>::infinity();
  enemies.Visit(*scene, [&](const EnemyController& enemy) {
    if (enemy.isDead) return;
    const glm::vec3 p = enemy.Object().GetTransform().Position();
    const glm::vec2 ground(p.x - from.x, p.z - from.z);
    const float distance = glm::length(ground);
    if (distance < nearest) {
      nearest = distance;
      toNearest = ground;
    }
  });
  if (!std::isfinite(nearest)) {
    // Between a fall and its replacement.
    HoldAttack(engine, false);
    Steer(engine, 0.f, 0.f);
    return;
  }

  // Close by but unseen (beside the fighter, outside its view cone) it keeps walking at the
  // enemy too: the stick turns the fighter its way, and the enemy's capsule stops the walk.
  const FieldOfView* finder = player->FOV.Get();
  const bool seen = finder && finder->target;
  if (nearest > def.approachDistance || !seen) {
    const glm::vec2 world = toNearest / nearest;
    // The joystick turns its direction by the steering turn about world up; undo that turn so
    // the fighter walks along `world` whatever the level's camera angle.
    const platform::JoystickController* stick = match->joystick.Get();
    const float turn = glm::radians(stick ? stick->steeringTurn : 0.f);
    const float c = std::cos(turn), s = std::sin(turn);
    Steer(engine, world.x * c - world.y * s, world.x * s + world.y * c);
  } else {
    Steer(engine, 0.f, 0.f);
  }

  const bool warned = match->warningImage && match->warningImage->Object().ActiveInHierarchy();
  HoldAttack(engine, nearest <= def.attackDistance && !(def.heedWarnings && warned));
}

void Autoplay::HoldAttack(platform::Engine& engine, bool hold) {
  if (hold == attackHeld) return;
  if (!hold) {
    if (attackByPointer)
      platform::Input::SetPointer(platform::ScriptedInput::kScriptPointerId, attackPoint, false);
    else
      platform::Input::SetKeyState(attackKey, false);
    attackHeld = false;
    return;
  }
  const Helpers::InputManager* reader = Helpers::InputManager::instance.Get();
  if (!reader) return;
  // The reader takes the attack from the on-screen control with mobile input and from its key
  // otherwise, and overwrites what the other source said every frame.
  attackByPointer = reader->isMobileInput;
  if (attackByPointer) {
    platform::Scene* scene = engine.ActiveScene();
    platform::SceneObject* control = scene ? scene->Find(kAttackControl) : nullptr;
    const std::optional<glm::vec2> point = control ? platform::UiSystem::ScreenPoint(*control) : std::nullopt;
    if (!point) return;
    attackPoint = *point;
    platform::Input::SetPointer(platform::ScriptedInput::kScriptPointerId, attackPoint, true);
  } else {
    if (reader->attackKey == platform::Key::None) return;
    attackKey = reader->attackKey;
    platform::Input::SetKeyState(attackKey, true);
  }
  attackHeld = true;
}

void Autoplay::Steer(platform::Engine& engine, float horizontal, float vertical) {
  // Every frame, not only on a change: the bot owns the axes over a script's `axis` commands.
  platform::ScriptedInput::SetAxes(engine, horizontal, vertical);
  axesOwned = true;
}

}  // namespace NALVEX::Gumbrawl
