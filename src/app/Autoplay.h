#pragma once
#include <glm/vec2.hpp>

#include "combat/EnemyController.h"
#include "platform/input/Key.h"
#include "platform/scene/Scene.h"

namespace platform {
class Engine;
}

namespace NALVEX::Gumbrawl {

/// The bot of `--autoplay`: it plays the game scene through the same controls a player has.
/// Once per frame, before the frame reads its input, it looks at the scene as the last frame
/// left it and:
///
/// - presses "PlayButton" while the menu overlay shows it;
/// - in a wave, steers the player's fighter straight at the nearest living enemy through the
///   "Horizontal"/"Vertical" axis overrides (the world direction turned back by the joystick's
///   steering turn into the stick's frame) until it is within `approachDistance`;
/// - holds the attack control while that enemy is within `attackDistance`, and lets go of it
///   while the warning sign is up (an enemy winding up: a blow that catches the fighter
///   attacking kills it) unless `heedWarnings` is off;
/// - presses "NextWaveButton" once the score board shows it.
///
/// It draws no random numbers, so a run is as reproducible as the seed makes the game. It
/// does not path-find: it walks a straight line, and the enemies come to the fighter anyway.
/// In the game scene it owns the axes and the attack control: a script played along with it
/// can click and dump, but its `axis` commands are overridden. In any other scene it holds
/// nothing and leaves the axes alone.
class Autoplay {
 public:
  struct Def {
    /// False: attacks through the warnings (a bot that gets caught).
    bool heedWarnings = true;
    /// Stops walking this close to the enemy (ground distance, world units); the enemies
    /// halt at 0.9, so the fighter never pushes into them.
    float approachDistance = 1.2f;
    /// Holds the attack control this close to the enemy (ground distance, world units).
    float attackDistance = 1.8f;
  };

  explicit Autoplay(Def def) : def(def) {}
  Autoplay() : Autoplay(Def{}) {}

  /// Looks at the active scene of `engine` and sets the controls for the frame about to run.
  /// Call between frames (or in the frame's platform-events step).
  void Step(platform::Engine& engine);

  /// Makes a bot with `def` play every frame of `engine` from its next frame on, in the
  /// platform-events step; the engine keeps the bot as long as it lives. Call before the
  /// first frame (the engine takes no new hooks while it runs them).
  static void Attach(platform::Engine& engine, Def def);
  static void Attach(platform::Engine& engine) { Attach(engine, Def{}); }

 private:
  void HoldAttack(platform::Engine& engine, bool hold);
  void Steer(platform::Engine& engine, float horizontal, float vertical);

  Def def;
  bool attackHeld = false;
  // How the held attack was pressed, so it is let go the same way after the scene changed.
  bool attackByPointer = false;
  platform::Key attackKey = platform::Key::None;
  glm::vec2 attackPoint{0.f};
  bool axesOwned = false;
  // The scene's enemies, found again only when the scene may have more.
  platform::KeptComponents<EnemyController> enemies;
};

}  // namespace NALVEX::Gumbrawl
