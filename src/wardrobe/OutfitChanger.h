#pragma once
#include <memory>
#include <vector>

#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace NALVEX::Gumbrawl {

/// Dresses one fighter: puts an outfit's texture on its body mesh, shows one of its props, and
/// swaps in a damaged face. Textures go into this fighter's own material copies, so another
/// fighter sharing the scene's material keeps its look.
///
/// First frame: a non-boss takes a random outfit; the player's fighter then wears the stored
/// "OutfitIndex" and "PropIndex" (0 when absent, and 0 with a log line when outside the
/// catalogue or the props, so nothing is ever read out of range).
class OutfitChanger : public platform::Component {
 public:
  /// Wears the stored outfit and prop (the player's fighter, the wardrobe's preview).
  bool isPlayer = false;
  /// The body mesh; the outfit goes on its first two material slots.
  platform::Ref<platform::SkinnedMeshRenderer> bodyMesh;
  /// The outfit worn, a position in `OutfitManager::allOutfits`.
  int outfitIndex = 0;
  /// Keeps the model's own textures and takes no random outfit.
  bool isBoss = false;
  /// 0..3 take damage faces from that boss outfit; any other value from the fighter's own outfit.
  int bossIndex = -1;
  /// The prop shown, a position in `props`.
  int propIndex = 0;
  /// The fighter's props (children of its model), switched on one at a time; enemies have none.
  std::vector<platform::Ref<platform::SceneObject>> props;
  /// The face worn now: 0 unhurt (also after ChangeOutfit), 1 dark circle, 2 band-aid.
  int faceState = 0;

  OutfitChanger() = default;

  /// Wears outfit `outfitIndex`: its unhurt texture on body slots 0 and 1.
  void ChangeOutfit(int outfitIndex);
  /// Hides the prop shown so far, then shows prop `propIndex`.
  void ChangeProp(int propIndex);
  /// Puts face `healthState` (0 unhurt, 1 dark circle, 2 band-aid) on body slot 0 only, from
  /// the boss outfit of `bossIndex` 0..3, else from the fighter's own outfit.
  void ChangeFaceMat(int healthState, int bossIndex);

 protected:
  void OnStart() override;

 private:
  /// Sets the body texture of `slot` on this fighter's own material copy.
  void SetBodyTexture(std::size_t slot, const std::shared_ptr<const platform::Texture>& texture);
  void SetPropShown(int index, bool shown);
};

}  // namespace NALVEX::Gumbrawl
