#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

namespace NALVEX::Gumbrawl {

/// Shows `mark` while `watched` has the colour `when`: a shape that says what a colour says,
/// for players who cannot tell the colours apart (a tick on a won wave's cell, on a knocked-out
/// enemy's indicator). It only looks; it never colours anything itself.
class ColourMark : public platform::Component {
 public:
  platform::Ref<platform::Image> watched;
  platform::Color when{0.f, 1.f, 0.f, 1.f};
  platform::Ref<platform::SceneObject> mark;

 protected:
  void OnStart() override { Follow(); }
  void OnLateUpdate() override { Follow(); }

 private:
  void Follow();
};

}  // namespace NALVEX::Gumbrawl
