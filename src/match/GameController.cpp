#include "match/GameController.h"

#include <cstdio>
#include <cstdlib>

#include "combat/EnemyController.h"
#include "combat/PlayerController.h"
#include "helpers/InputManager.h"
#include "match/LevelInfoBar.h"
#include "match/PlayerPrefsKey.h"
#include "platform/input/JoystickController.h"
#include "platform/anim/Animator.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rage/RageCam.h"
#include "rage/RageMeter.h"

namespace NALVEX::Gumbrawl {

platform::Ref<GameController> GameController::instance;

namespace {

constexpr float kBossBannerSeconds = 2.f;

void SetActive(const platform::Ref<platform::SceneObject>& object, bool value) {
  if (object) object->SetActive(value);
}

template <class T>
void SetActive(const platform::Ref<T>& component, bool value) {
  if (component) component->Object().SetActive(value);
}

// "LEVEL {0:00}": at least two digits, a minus sign in front of them.
std::string WaveTitle(int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02lld", std::llabs(static_cast<long long>(number)));
  return std::string("LEVEL ") + (number < 0 ? "-" : "") + digits;
}

}  // namespace

GameController::GameController() { RegisterCall("ResetWarning", &GameController::ResetWarning); }

// Creation ---------------------------------------------------------------------------------

void GameController::OnCreate() {
  if (instance && instance.Get() != this) {
    // The scene's first match controller keeps running; this one leaves no trace.
    removedAsSecond = true;
    GetScene().Destroy(Object());
    return;
  }
  instance = this;
  LoadGameInfo();
  SetLevelInfo();
  SetWaveInfo();
  LevelChanged();
  StartCamPosition();
}

void GameController::OnStart() {
  if (removedAsSecond) return;
  // Handles, not `this`: a copied controller's listeners must reach the copy.
  const platform::Ref<GameController> self(this);
  onEnemyKilled.AddListener([self] {
    if (self) self->CountKilledEnemies();
  });
  onLevelCompleted.AddListener([self] {
    if (self) self->LevelCompleted();
  });
  onLevelChanged.AddListener([self] {
    if (self) self->LevelChanged();
  });
}

// Progress ---------------------------------------------------------------------------------

void GameController::LoadGameInfo() {
  platform::Settings& settings = platform::Engine::Current().GetSettings();
  levelIndex = settings.GetInt(PlayerPrefsKey::LevelIndex, 0);
  subLevelIndex = settings.GetInt(PlayerPrefsKey::SubLevelIndex, 0);
  totalLevelPassed = settings.GetInt(PlayerPrefsKey::TotalLevelPassed, 0);

  PLATFORM_ASSERT(!levels.empty(), "GameController: the scene gave no levels");
  const bool levelFits = levelIndex >= 0 && levelIndex < static_cast<int>(levels.size());
  const bool waveFits = levelFits && subLevelIndex >= 0 &&
                        subLevelIndex < static_cast<int>(levels[levelIndex].waves.size());
  if (!waveFits) {
    // Written by another program or for an older roster: replaying from the start is the
    // only place known to exist; the waves already won still count in the title.
    platform::Log::Write("GameController: stored level " + std::to_string(levelIndex) +
                         ", wave " + std::to_string(subLevelIndex) +
                         " is outside the roster; starting from the first wave of the first level");
    levelIndex = 0;
    subLevelIndex = 0;
  }
  PLATFORM_ASSERT(!levels[levelIndex].waves.empty(), "GameController: a level has no waves");

  currentLevel = levels[levelIndex];
  currentWave = currentLevel.waves[subLevelIndex];
  SetActive(currentLevel.levelObject, true);
  SetLevelName();
  SetPlayerPosition();
}

void GameController::SaveGameInfo() {
  platform::Settings& settings = platform::Engine::Current().GetSettings();
  settings.SetInt(PlayerPrefsKey::LevelIndex, levelIndex);
  settings.SetInt(PlayerPrefsKey::SubLevelIndex, subLevelIndex);
  settings.SetInt(PlayerPrefsKey::TotalLevelPassed, totalLevelPassed);
  settings.Save();
}

void GameController::AdvanceProgress() {
  subLevelIndex += 1;
  if (subLevelIndex == static_cast<int>(currentLevel.waves.size())) {
    SetActive(currentLevel.levelObject, false);
    levelIndex += 1;
    // Past the last level the roster starts over; the title keeps counting.
    if (levelIndex >= static_cast<int>(levels.size())) levelIndex = 0;
    currentLevel = levels[levelIndex];
    SetActive(currentLevel.levelObject, true);
    PLATFORM_ASSERT(!currentLevel.waves.empty(), "GameController: a level has no waves");
    subLevelIndex = 0;
    currentWave = currentLevel.waves[0];
    SetLevelName();
    onLevelChanged.Invoke();
    SetLevelInfo();
    SetPlayerPosition();
  } else {
    UpdateLevelInfo();
  }
  totalLevelPassed += 1;
}

void GameController::SetLevelName() {
  if (levelNameText) levelNameText->SetText(currentLevel.levelName);
}

// The wave ---------------------------------------------------------------------------------

void GameController::StartGame() {
  isGameOver = false;
  SpawnWave();
}

void GameController::SpawnWave() {
  currentLevel = levels[levelIndex];
  SetActive(currentLevel.levelObject, true);
  currentWave = currentLevel.waves[subLevelIndex];
  const int n = spawnableEnemies;
  const bool bossWave = subLevelIndex == static_cast<int>(currentLevel.waves.size()) - 1;

  if (bossWave) {
    spawnableEnemies = n - 1;
    platform::SceneObject* bossObject =
        currentWave.enemySpawnPoints.empty() ? nullptr : currentWave.enemySpawnPoints[0].Get();
    EnemyController* boss = bossObject ? bossObject->GetComponent<EnemyController>() : nullptr;
    if (!boss) {
      platform::Log::Write("GameController: the boss wave has no boss fighter on its first spawn point");
    } else {
      bossObject->SetActive(true);
      boss->isLastEnemy = true;
      if (player) boss->SetTarget(&player->Object());
    }
  } else {
    spawnableEnemies = n - 1;
    if (n > 1) {
      SpawnEnemy(0);
      spawnableEnemies -= 1;
      SpawnEnemy(1);
    } else if (EnemyController* enemy = SpawnEnemy(0)) {
      enemy->isLastEnemy = true;
    }
  }

  if (bossWave && bossFight && controls) {
    platform::SceneObject& banner = GetScene().Instantiate(*bossFight, &controls->GetTransform());
    GetScene().Destroy(banner, kBossBannerSeconds);
  }
  SetCamAngle();
  SetPlayerPosition();
}

EnemyController* GameController::SpawnEnemy(std::size_t spawnPointIndex) {
  if (spawnPointIndex >= currentWave.enemySpawnPoints.size() ||
      !currentWave.enemySpawnPoints[spawnPointIndex] || !enemyPrefab) {
    platform::Log::Write("GameController: no enemy spawn point " + std::to_string(spawnPointIndex) +
                         " or no enemy template in this wave");
    return nullptr;
  }
  const platform::Transform& point = currentWave.enemySpawnPoints[spawnPointIndex]->GetTransform();
  platform::SceneObject& copy =
      GetScene().Instantiate(*enemyPrefab, point.Position(), point.Rotation());
  return copy.GetComponent<EnemyController>();
}

void GameController::SetPlayerPosition() {
  PlayerController* fighter = player.Get();
  platform::SceneObject* spawn = currentWave.playerSpawnPoint.Get();
  if (!fighter || !spawn) return;
  // The capsule would sweep the fighter across the arena instead of putting it down.
  platform::CharacterCapsule* capsule = fighter->MovementCapsule();
  if (capsule) capsule->SetEnabled(false);
  fighter->GetTransform().SetPosition(spawn->GetTransform().Position());
  fighter->GetTransform().SetRotation(spawn->GetTransform().Rotation());
  if (capsule) capsule->SetEnabled(true);
}

void GameController::CountKilledEnemies() {
  CheckRemainingEnemies();
  CheckForLastEnemy();
  if (totalEnemiesKilled >= 0 && totalEnemiesKilled < static_cast<int>(enemiesInfo.size()) &&
      enemiesInfo[totalEnemiesKilled])
    enemiesInfo[totalEnemiesKilled]->color = killedEnemyColor.ToFloat();
  totalEnemiesKilled += 1;
  if (totalEnemiesKilled == totalEnemiesCount) onLevelCompleted.Invoke();
}

void GameController::CheckRemainingEnemies() {
  if (spawnableEnemies <= 0) return;
  spawnableEnemies -= 1;
  const int index =
      platform::Random::Range(0, static_cast<int>(currentWave.enemySpawnPoints.size()));
  SpawnEnemy(static_cast<std::size_t>(index));
}

void GameController::CheckForLastEnemy() {
  EnemyController* living = nullptr;
  int livingCount = 0;
  for (EnemyController* enemy : GetScene().FindComponents<EnemyController>()) {
    if (enemy->isDead) continue;
    living = enemy;
    ++livingCount;
  }
  if (livingCount == 1) living->isLastEnemy = true;
}

void GameController::Warning() {
  CancelInvoke("ResetWarning");
  SetActive(warningImage, true);
  Invoke("ResetWarning", warningResetTime);
}

void GameController::ResetWarning() { SetActive(warningImage, false); }

void GameController::GameOver() {
  if (isGameOver) return;
  isGameOver = true;
  if (Helpers::InputManager::instance) Helpers::InputManager::instance->DisableInputs();
  if (player) player->StopRage();
  if (RageMeter::instance) RageMeter::instance->ResetRageMeter();
  SetActive(controls, false);
}

void GameController::LevelCompleted() {
  if (isGameOver) return;
  isGameOver = true;
  if (Helpers::InputManager::instance) Helpers::InputManager::instance->DisableInputs();
  if (player) {
    player->Win();
    player->StopRage();
  }
  SaveGameInfo();
  SetActive(controls, false);
  CancelInvoke("ResetWarning");
  SetActive(warningImage, false);
  if (RageMeter::instance) RageMeter::instance->ResetRageMeter();
}

void GameController::NextWave() {
  SetActive(scoreBoard, false);
  if (player && player->isDead) {
    for (EnemyController* enemy : GetScene().FindComponents<EnemyController>()) {
      if (enemy->isBoss)
        enemy->ResetDefaults();
      else
        GetScene().Destroy(enemy->Object());
    }
    UpdateLevelInfo();
  } else {
    AdvanceProgress();
  }
  totalEnemiesKilled = 0;
  SetWaveInfo();
  ResetRageCam();
  if (player) player->Idle();
  if (Helpers::InputManager::instance) Helpers::InputManager::instance->EnableInputs();
  SetActive(menu, true);
  SetActive(claimButton, false);
  SetActive(nextWaveButton, false);
  if (claimButton) claimButton->SetEnabled(false);
  if (nextWaveButton) nextWaveButton->SetEnabled(false);
  StartCamPosition();
}

// Presentation -----------------------------------------------------------------------------

namespace {

constexpr float kFrontDistance = 3.f;
constexpr float kSideDistance = 3.f;
constexpr float kCameraHeight = 1.25f;
constexpr float kFrontDamping = 2.f;
constexpr int kLevelWithOwnNextPicture = 3;
constexpr float kDesertFogStart = 60.f;
constexpr float kDesertFogEnd = 120.f;
constexpr platform::Color32 kDesertFogColor{253, 226, 120, 255};

// The joystick camera's angles: each steering turn is the heading from the follow offset
// towards the look-at offset.
struct CamAngle {
  float steeringTurn;
  glm::vec3 followOffset;
  glm::vec3 lookAtOffset;
};
constexpr CamAngle kCamAngles[] = {
    {0.f, {0.f, 3.f, -2.f}, {0.f, 0.f, 2.75f}},
    {90.f, {-2.f, 3.f, 0.f}, {2.75f, 0.f, 0.f}},
    {180.f, {0.f, 3.f, 2.f}, {0.f, 0.f, -2.75f}},
    {270.f, {2.f, 3.f, 0.f}, {-2.75f, 0.f, 0.f}},
};

}  // namespace

void GameController::SetLevelInfo() {
  SetCurrentLevelImage();
  if (levelInfoPanel) {
    // Destroy waits for the end of the frame, so the walk sees each old cell once.
    const std::vector<platform::Transform*> children = levelInfoPanel->GetTransform().Children();
    for (platform::Transform* child : children)
      if (child->Object().GetComponent<LevelInfoBar>()) GetScene().Destroy(child->Object());
  }
  const int n = static_cast<int>(currentLevel.waves.size());
  levelsInfo.assign(static_cast<std::size_t>(n), {});
  if (levelInfoPanel && levelInfoBar) {
    for (int i = 0; i < n; ++i) {
      platform::SceneObject& cell =
          GetScene().Instantiate(*levelInfoBar, &levelInfoPanel->GetTransform());
      LevelInfoBar* bar = cell.GetComponent<LevelInfoBar>();
      levelsInfo[static_cast<std::size_t>(i)] = bar;
      if (!bar) continue;
      bar->IsCompleted(i < subLevelIndex);
      bar->IsBossLevel(false);
      bar->IsBossLevel(i == n - 1);
    }
  }
  if (subLevelIndex >= 0 && subLevelIndex < n && levelsInfo[static_cast<std::size_t>(subLevelIndex)])
    levelsInfo[static_cast<std::size_t>(subLevelIndex)]->IsCurrentLevel(true);
  SetNextLevelImage();
}

void GameController::UpdateLevelInfo() {
  const std::size_t count = levelsInfo.size();
  for (std::size_t i = 0; i < count; ++i) {
    LevelInfoBar* bar = levelsInfo[i].Get();
    if (!bar) continue;
    bar->IsCurrentLevel(false);
    bar->IsCompleted(static_cast<int>(i) < subLevelIndex);
    bar->IsBossLevel(false);
    const bool boss = i == count - 1;
    bar->ResetDefaultSize(boss);
    bar->IsBossLevel(boss);
  }
  if (subLevelIndex >= 0 && subLevelIndex < static_cast<int>(count) &&
      levelsInfo[static_cast<std::size_t>(subLevelIndex)])
    levelsInfo[static_cast<std::size_t>(subLevelIndex)]->IsCurrentLevel(true);
}

void GameController::SetLevelSprite(const platform::Ref<platform::Image>& holder, int spriteIndex) {
  if (!holder) return;
  if (spriteIndex < 0 || spriteIndex >= static_cast<int>(levelSprites.size())) {
    platform::Log::Write("GameController: no level picture " + std::to_string(spriteIndex));
    return;
  }
  // The picture sits on the first child of the holder's first child.
  platform::Transform& outer = holder->GetTransform();
  platform::Image* picture = nullptr;
  if (outer.ChildCount() > 0 && outer.Child(0).ChildCount() > 0)
    picture = outer.Child(0).Child(0).Object().GetComponent<platform::Image>();
  if (!picture) {
    platform::Log::Write("GameController: level picture holder '" + holder->Object().Name() +
                         "' has no image on its first child's first child");
    return;
  }
  picture->sprite = levelSprites[static_cast<std::size_t>(spriteIndex)];
}

void GameController::SetCurrentLevelImage() {
  SetLevelSprite(currentLevelImage, levelIndex);
  if (currentLevelImage) currentLevelImage->GetTransform().SetAsFirstSibling();
}

void GameController::SetNextLevelImage() {
  int next = levelIndex == kLevelWithOwnNextPicture ? kLevelWithOwnNextPicture : levelIndex + 1;
  // The roster starts over after its last level, so that level's successor is the first.
  if (next >= static_cast<int>(levels.size())) next = 0;
  SetLevelSprite(nextLevelImage, next);
  if (nextLevelImage) nextLevelImage->GetTransform().SetAsLastSibling();
}

void GameController::SetWaveInfo() {
  if (waveTitleText) waveTitleText->SetText(WaveTitle(totalLevelPassed + 1));
  const int n = static_cast<int>(
      levels[levelIndex].waves[subLevelIndex].enemySpawnPoints.size());
  spawnableEnemies = n;
  totalEnemiesCount = n;
  for (const auto& indicator : enemiesInfo) SetActive(indicator, false);
  if (n > static_cast<int>(enemiesInfo.size()))
    platform::Log::Write("GameController: " + std::to_string(n) + " enemies but only " +
                         std::to_string(enemiesInfo.size()) + " indicators");
  for (int i = 0; i < n && i < static_cast<int>(enemiesInfo.size()); ++i) {
    const auto& indicator = enemiesInfo[static_cast<std::size_t>(i)];
    if (!indicator) continue;
    SetActive(indicator, true);
    indicator->color = defaultColor.ToFloat();
  }
}

void GameController::LevelChanged() {
  platform::RenderSettings& render = platform::RenderSettings::Of(GetScene());
  render.sun = currentLevel.sunLight;
  if (rageCam && player) rageCam->GetTransform().SetPosition(player->GetTransform().Position());
  switch (levelIndex) {
    case 0:
    case 2:
    case 3:
      SetJoystickCamera(kCamAngles[0].steeringTurn, kCamAngles[0].followOffset,
                        kCamAngles[0].lookAtOffset);
      render.fog = false;
      break;
    case 1:
      SetJoystickCamera(kCamAngles[2].steeringTurn, kCamAngles[2].followOffset,
                        kCamAngles[2].lookAtOffset);
      render.fog = true;
      render.fogStartDistance = kDesertFogStart;
      render.fogEndDistance = kDesertFogEnd;
      render.fogColor = kDesertFogColor.ToFloat();
      break;
    default:
      break;
  }
}

void GameController::SetCamAngle() {
  if (levelIndex != 1) return;
  switch (subLevelIndex) {
    case 3:
    case 4:
    case 5:
      ChangeCamAngle(3);
      break;
    case 6:
      ChangeCamAngle(2);
      break;
    case 7:
      ChangeCamAngle(1);
      break;
    case 8:
      ChangeCamAngle(0);
      break;
    default:
      break;
  }
}

void GameController::ChangeCamAngle(int angleIndex) {
  if (angleIndex < 0 || angleIndex >= static_cast<int>(std::size(kCamAngles))) return;
  const CamAngle& angle = kCamAngles[angleIndex];
  SetJoystickCamera(angle.steeringTurn, angle.followOffset, angle.lookAtOffset);
}

void GameController::StartCamPosition() {
  if (!rageCam || !player) return;
  const platform::Transform& fighter = player->GetTransform();
  rageCam->SetTarget(fighter.Position() + kFrontDistance * fighter.Forward() +
                     kCameraHeight * fighter.Up());
  rageCam->PositionDamping(kFrontDamping);
  rageCam->isOn = true;
}

void GameController::RageCam(float positionDamping) {
  SetJoystickCameraOn(false);
  if (!rageCam || !player) return;
  const platform::Transform& fighter = player->GetTransform();
  rageCam->SetTarget(fighter.Position() + kSideDistance * fighter.Right() +
                     kCameraHeight * fighter.Up());
  rageCam->PositionDamping(positionDamping);
  rageCam->isOn = true;
}

void GameController::ResetRageCam() {
  SetJoystickCameraOn(true);
  if (rageCam) rageCam->isOn = false;
}

// The joystick camera ----------------------------------------------------------------------
// The only two places that reach the joystick's camera control.

void GameController::SetJoystickCamera(float steeringTurn, glm::vec3 followOffset,
                                       glm::vec3 lookAtOffset) {
  platform::JoystickController* stick = joystick.Get();
  if (!stick) return;
  stick->steeringTurn = steeringTurn;
  stick->followOffset = followOffset;
  stick->lookAtOffset = lookAtOffset;
}

void GameController::SetJoystickCameraOn(bool on) {
  if (platform::JoystickController* stick = joystick.Get()) stick->cameraControlOn = on;
}

}  // namespace NALVEX::Gumbrawl
