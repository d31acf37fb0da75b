#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace platform {

/// A timed event of a clip: when the playhead passes `time` (seconds into the clip), the
/// animated object's operation registered as `name` is called with `arg` (nothing, an int, a
/// float or a text; see Component::RegisterCall).
struct ClipEvent {
  float time = 0.f;
  std::string name{};
  CallArg arg{};
};

}  // namespace platform
