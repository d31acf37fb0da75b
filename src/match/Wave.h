#pragma once
#include <string>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

/// One fight of a level: where the player's fighter stands and faces, and where enemies enter.
/// A plain record of scene data; nothing sets its fields at run time.
struct Wave {
  /// A title for the level designer; never read by the game.
  std::string waveNumber;
  /// Position and rotation of the player's fighter when the wave is set up.
  platform::Ref<platform::SceneObject> playerSpawnPoint;
  /// Where enemies are placed; one per enemy of the wave. On a boss wave the first one is the
  /// boss fighter's own (inactive) object.
  std::vector<platform::Ref<platform::SceneObject>> enemySpawnPoints;
};
