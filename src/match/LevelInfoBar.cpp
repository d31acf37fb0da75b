/*
 * Sets the look of one wave cell: size, face colour, clip and boss mark, each through a setter of
 * its own. References are tested before use, so a cell with a part unset skips that part. The
 * current-wave flag is kept because enabling the cell plays the clip again from it.
 */
#include "match/LevelInfoBar.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Color.h"

namespace NALVEX::Gumbrawl {

namespace {
constexpr float kCellWidth = 20.f;
constexpr float kCellHeight = 60.f;
constexpr float kBossCellHeight = 80.f;
constexpr platform::Color kWonColor{0.f, 1.f, 0.f, 1.f};
constexpr platform::Color kOtherColor{1.f, 1.f, 1.f, 1.f};
}  // namespace

void LevelInfoBar::OnCreate() { rect = Object().GetComponent<platform::UiRect>(); }

void LevelInfoBar::OnEnable() {
  if (isCurrentLevel && anim) anim->Play();
}

void LevelInfoBar::OnDisable() { platform::Log::Info("Disable"); }

void LevelInfoBar::ResetDefaultSize(bool isBoss) {
  if (rect) rect->SetSize({kCellWidth, isBoss ? kBossCellHeight : kCellHeight});
  GetTransform().SetLocalScale(glm::vec3(1.f));
}

void LevelInfoBar::IsCompleted(bool isIt) {
  if (image) image->color = isIt ? kWonColor : kOtherColor;
}

void LevelInfoBar::IsCurrentLevel(bool isIt) {
  isCurrentLevel = isIt;
  // The flag is stored before this test, so CurrentLevel() answers rightly even without a clip
  // player.
  if (!anim) return;
  if (isIt)
    anim->Play();
  else
    anim->Stop();
}

void LevelInfoBar::IsBossLevel(bool isIt) {
  isBossLevel = isIt;
  if (bossIcon) bossIcon->Object().SetActive(isIt);
}

}  // namespace NALVEX::Gumbrawl
