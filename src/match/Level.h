#pragma once
#include <string>
#include <vector>

#include "match/Wave.h"
#include "platform/render/Light.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

/// One level of the roster: its environment and its waves in order of play (the last is the
/// boss wave). A plain record of scene data; nothing sets its fields at run time.
struct Level {
  /// Shown in the level-name label while the level is current.
  std::string levelName;
  /// The scene's sun while the level is current.
  platform::Ref<platform::Light> sunLight;
  /// Root of the level's environment; active only while the level is current.
  platform::Ref<platform::SceneObject> levelObject;
  std::vector<Wave> waves;
};
