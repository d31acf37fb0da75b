#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace NALVEX::Gumbrawl {

/// Marks an enemy fighter for the edge markers (EdgeMarkers): while it is active and enabled it
/// is on the list the markers walk, so they find the enemies without searching the scene.
class OffScreenTarget : public platform::Component {
 public:
  /// The targets active now, in the order they came; handles, so a stale one reads empty.
  static const std::vector<platform::Ref<OffScreenTarget>>& Active();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace NALVEX::Gumbrawl
