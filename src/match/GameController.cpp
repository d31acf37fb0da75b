/*
 * Runs the fight from stored progress to the score board and on to the next wave. OnCreate
 * restores the level and wave, StartGame spawns the first enemies, and kill events reach
 * CountKilledEnemies, which brings in replacements and fires onLevelCompleted at the wave's total.
 * GameOver and LevelCompleted are the two endings; isGameOver lets one of them through, and both
 * start ShowScore, which pays and shows the result. NextWave then retries or advances, and its
 * SetWaveInfo must come before the next StartGame because the spawn and kill totals are set there.
 * levelIndex and subLevelIndex choose the wave; currentLevel and currentWave are copies of that
 * entry.
 */
#include "match/GameController.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "combat/EnemyController.h"
#include "combat/ParticleManager.h"
#include "combat/PlayerController.h"
#include "helpers/InputManager.h"
#include "match/LevelInfoBar.h"
#include "match/PlayerPrefsKey.h"
#include "match/ScoreBoardDump.h"
#include "menus/AudioManager.h"
#include "menus/GameOptions.h"
#include "platform/input/JoystickController.h"
#include "platform/anim/Animator.h"
#include "platform/core/Assert.h"
#include "platform/core/KillPoint.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rage/RageCam.h"
#include "rage/RageMeter.h"
#include "wardrobe/CoinManager.h"

namespace NALVEX::Gumbrawl {

platform::Ref<GameController> GameController::instance;

namespace {

constexpr float kBossBannerSeconds = 2.f;

void SetActive(const platform::Ref<platform::SceneObject>& object, bool value) {
  if (object) object->SetActive(value);
}

// Takes references to components and switches the whole object they sit on, not just the
// component. References to a SceneObject go to the plain overload above.
template <class T>
void SetActive(const platform::Ref<T>& component, bool value) {
  if (component) component->Object().SetActive(value);
}

// Sums that could pass the 32-bit range (repeated doubled claims; a stored count at its limit)
// stay at the limit instead.
int SaturatingAdd(int a, int b) {
  // Widened before adding, since overflow of a 32-bit int is undefined: 2147483000 + 1000 gives
  // 2147484000 here and is returned as 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

// "LEVEL {0:00}": at least two digits, a minus sign in front of them.
std::string WaveTitle(long long number) {
  // The sign is handled apart because the width in %02 would count it: -3 must read "LEVEL -03",
  // not "LEVEL -3". 7 gives "LEVEL 07" and 123 keeps its three digits. 24 characters hold the 19
  // digits of the largest value and the terminator.
  char digits[24];
  std::snprintf(digits, sizeof digits, "%02lld", std::llabs(number));
  return std::string("LEVEL ") + (number < 0 ? "-" : "") + digits;
}

}  // namespace

// Both methods are started by name, ResetWarning through Invoke in Warning and CoinIncrement
// through the tween in BeginCountUp. The strings here and there must stay the same.
GameController::GameController() {
  RegisterCall("ResetWarning", &GameController::ResetWarning);
  RegisterCall("CoinIncrement", &GameController::CoinIncrement);
}

// Creation ---------------------------------------------------------------------------------

void GameController::OnCreate() {
  if (instance && instance.Get() != this) {
    // The scene's first match controller keeps running; this one leaves no trace.
    removedAsSecond = true;
    // The removal waits for the end of the frame, so OnStart may still run on this object;
    // removedAsSecond makes it return there before it adds listeners.
    GetScene().Destroy(Object());
    return;
  }
  instance = this;
  ScoreBoardDump::Register(*this);
  // LoadGameInfo goes first: the calls below read the indices, currentLevel and the fighter's
  // position that it sets. LevelChanged is called directly because its listener is not added until
  // OnStart.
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
  // AdvanceProgress reaches LevelChanged through this event, so dropping the listener would leave
  // light, fog and camera as the previous level had them.
  onLevelChanged.AddListener([self] {
    if (self) self->LevelChanged();
  });
}

void GameController::OnDestroy() { ScoreBoardDump::Unregister(*this); }

// Progress ---------------------------------------------------------------------------------

void GameController::LoadGameInfo() {
  platform::Settings& settings = platform::Engine::Current().GetSettings();
  levelIndex = settings.GetInt(PlayerPrefsKey::LevelIndex, 0);
  subLevelIndex = settings.GetInt(PlayerPrefsKey::SubLevelIndex, 0);
  totalLevelPassed = settings.GetInt(PlayerPrefsKey::TotalLevelPassed, 0);

  PLATFORM_ASSERT(!levels.empty(), "GameController: the scene gave no levels");
  // Checked in two steps because the wave test indexes levels with levelIndex; the short circuit
  // keeps a stored index out of range from being used there.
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
  // Checked after the fallback too: the first level could itself be without waves, and waves[0]
  // would then be read out of range.
  PLATFORM_ASSERT(!levels[levelIndex].waves.empty(), "GameController: a level has no waves");

  // These are copies, so later edits to levels do not show in them until they are assigned again.
  // SetPlayerPosition below reads currentWave, so the wave must be chosen first.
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

// Moves the indices one wave on. In a level of three waves, index 1 becomes 2 and only the strip
// is refreshed; index 2 becomes 3, equals the wave count, and the next level opens at wave 0. On
// the first path currentWave stays at the old wave until SpawnWave assigns it again.
void GameController::AdvanceProgress() {
  subLevelIndex += 1;
  if (subLevelIndex == static_cast<int>(currentLevel.waves.size())) {
    // Hidden while currentLevel still refers to the old level; after the assignment below its
    // object could no longer be reached through it, and two arenas would be shown. With a single
    // level the same object is hidden and shown again.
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
  // The count stays at the 32-bit limit instead of turning negative; SetWaveInfo adds its 1 in a
  // wider type for the same reason.
  totalLevelPassed = SaturatingAdd(totalLevelPassed, 1);
}

void GameController::SetLevelName() {
  if (levelNameText) levelNameText->SetText(currentLevel.levelName);
}

// The wave ---------------------------------------------------------------------------------

void GameController::StartGame() {
  // Opens the match for a new ending: GameOver and LevelCompleted both return at once while this
  // flag is set.
  isGameOver = false;
  SpawnWave();
}

// Expects spawnableEnemies to hold the wave's full count from SetWaveInfo and leaves in it the
// number still to come. An ordinary wave of 5 starts with enemies at points 0 and 1 and leaves 3,
// which CheckRemainingEnemies brings in one per kill. A boss wave of 3 starts with the boss alone
// and leaves 2.
void GameController::SpawnWave() {
  currentLevel = levels[levelIndex];
  SetActive(currentLevel.levelObject, true);
  currentWave = currentLevel.waves[subLevelIndex];
  const int n = spawnableEnemies;
  // The last wave of a level is its boss wave, so a level with one wave opens on its boss.
  const bool bossWave = subLevelIndex == static_cast<int>(currentLevel.waves.size()) - 1;

  if (bossWave) {
    spawnableEnemies = n - 1;
    platform::SceneObject* bossObject = BossOfThisWave();
    EnemyController* boss = bossObject ? bossObject->GetComponent<EnemyController>() : nullptr;
    if (!boss) {
      platform::Log::Write("GameController: the boss wave has no boss fighter on its first spawn point");
    } else {
      // The boss is an object of the level that the wave points to, not a copy of enemyPrefab, so
      // it is switched on here and told its target.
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
    // Made a child of the controls, so an ending that hides them within the banner's two seconds
    // hides the banner as well.
    platform::SceneObject& banner = GetScene().Instantiate(*bossFight, &controls->GetTransform());
    GetScene().Destroy(banner, kBossBannerSeconds);
  }
  SetCamAngle();
  // Needed although AdvanceProgress places the fighter at a level change: a move to the next wave
  // of the same level, or a retry, has not placed it yet.
  SetPlayerPosition();
}

// Puts a numbered copy of enemyPrefab at a spawn point of the current wave. The result is nullptr
// if the index is out of range, if the point is gone with no stored pose, if the template is
// unset, or if the copy has no EnemyController.
EnemyController* GameController::SpawnEnemy(std::size_t spawnPointIndex) {
  const bool known = spawnPointIndex < currentWave.enemySpawnPoints.size();
  const platform::SceneObject* point = known ? currentWave.enemySpawnPoints[spawnPointIndex].Get() : nullptr;
  // The fallen boss's point is gone with it; its pose is kept.
  const BossStandIn* standIn = known && !point && spawnPointIndex == 0 ? StandInOfThisWave() : nullptr;
  if ((!point && !standIn) || !enemyPrefab) {
    platform::Log::Write("GameController: no enemy spawn point " + std::to_string(spawnPointIndex) +
                         " or no enemy template in this wave");
    return nullptr;
  }
  // standIn is read only when point is null, and the check above has already returned if both were
  // missing.
  const glm::vec3 position = point ? point->GetTransform().Position() : standIn->position;
  const glm::quat rotation = point ? point->GetTransform().Rotation() : standIn->rotation;
  platform::SceneObject& copy = GetScene().Instantiate(*enemyPrefab, position, rotation);
  // Numbered, so dumps and logs tell the enemies of a scene apart.
  copy.SetName(enemyPrefab->Name() + " " + std::to_string(++enemiesSpawned));
  return copy.GetComponent<EnemyController>();
}

// Looks up the record by both indices, since two levels can have a boss at the same wave number.
// BossOfThisWave adds a record only when this finds none, so a wave has at most one. The pointer
// leads into bossStandIns and does not outlive a later push_back.
const GameController::BossStandIn* GameController::StandInOfThisWave() const {
  for (const BossStandIn& standIn : bossStandIns)
    if (standIn.levelIndex == levelIndex && standIn.subLevelIndex == subLevelIndex) return &standIn;
  return nullptr;
}

// Gives the boss on the wave's first point and makes defeat repeatable. The first visit stores an
// inactive copy with its name, parent and pose; when the roster comes round again and the original
// is gone, a new boss is built from that copy. It works on levels rather than on currentWave so
// that the replacement is still there on later visits.
platform::SceneObject* GameController::BossOfThisWave() {
  std::vector<Wave>& waves = levels[static_cast<std::size_t>(levelIndex)].waves;
  std::vector<platform::Ref<platform::SceneObject>>& points = waves[static_cast<std::size_t>(subLevelIndex)].enemySpawnPoints;
  if (points.empty()) return nullptr;
  const BossStandIn* standIn = StandInOfThisWave();
  if (platform::SceneObject* boss = points[0].Get()) {
    // Recorded once, before SpawnWave activates the boss and sets isLastEnemy, so the stored copy
    // carries neither change. An object without an EnemyController is not recorded.
    if (!standIn && boss->GetComponent<EnemyController>()) {
      if (!bossStandInHolder) {
        platform::SceneObject& holder = GetScene().CreateObject("BossStandIns");
        // Switched off before a copy is placed under it, so the stored boss stays inactive in the
        // scene whatever its own active flag says.
        holder.SetActive(false);
        bossStandInHolder = holder;
      }
      const platform::Transform& at = boss->GetTransform();
      bossStandIns.push_back({.levelIndex = levelIndex,
                              .subLevelIndex = subLevelIndex,
                              .copy = GetScene().Instantiate(*boss, &bossStandInHolder->GetTransform()),
                              .parent = at.Parent() ? &at.Parent()->Object() : nullptr,
                              .name = boss->Name(),
                              .position = at.Position(),
                              .rotation = at.Rotation()});
    }
    return boss;
  }
  // No record means the boss was already gone at the first visit; SpawnWave logs the nullptr and
  // goes on.
  if (!standIn || !standIn->copy) return nullptr;
  platform::SceneObject& boss =
      GetScene().Instantiate(*standIn->copy, standIn->position, standIn->rotation,
                             standIn->parent ? &standIn->parent->GetTransform() : nullptr);
  boss.SetName(standIn->name);
  // Written into levels, so the next lookup finds this boss. currentLevel and currentWave still
  // hold the dead reference until they are copied again below.
  points[0] = boss;
  currentLevel = levels[static_cast<std::size_t>(levelIndex)];
  currentWave = currentLevel.waves[static_cast<std::size_t>(subLevelIndex)];
  return &boss;
}

void GameController::SetPlayerPosition() {
  PlayerController* fighter = player.Get();
  // Read from currentWave, so callers must have assigned the wave first; without a fighter or a
  // spawn point nothing moves.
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
  // The replacement comes before the check for the last enemy; in the other order, one survivor
  // with another enemy still to come would be marked last. In a wave of 3, the first kill spawns
  // the third enemy and leaves two alive, the second kill leaves one and marks it, and the third
  // kill completes the wave.
  CheckRemainingEnemies();
  CheckForLastEnemy();
  // The count before this kill is the indicator's index, so the first kill colours entry 0. Kills
  // beyond the indicators still count below.
  if (totalEnemiesKilled >= 0 && totalEnemiesKilled < static_cast<int>(enemiesInfo.size()) &&
      enemiesInfo[totalEnemiesKilled])
    enemiesInfo[totalEnemiesKilled]->color = killedEnemyColor.ToFloat();
  totalEnemiesKilled += 1;
  // Tested for equality, so a kill counted past the total does not fire the event a second time.
  if (totalEnemiesKilled == totalEnemiesCount) onLevelCompleted.Invoke();
}

void GameController::CheckRemainingEnemies() {
  if (spawnableEnemies <= 0) return;
  spawnableEnemies -= 1;
  // Drawn from all points of the wave, the first included. In a boss wave that point is gone once
  // the boss object is, and SpawnEnemy then uses the pose stored for it.
  const int index =
      platform::Random::Range(0, static_cast<int>(currentWave.enemySpawnPoints.size()));
  SpawnEnemy(static_cast<std::size_t>(index));
}

void GameController::CheckForLastEnemy() {
  EnemyController* living = nullptr;
  int livingCount = 0;
  for (EnemyController* enemy : GetScene().FindComponents<EnemyController>()) {
    // The enemy that just fell must already have isDead set, or it would be counted as living and
    // the real last one left unmarked.
    if (enemy->isDead) continue;
    living = enemy;
    ++livingCount;
  }
  // With no one left alive, living is null and nothing is marked. The flag is only set here, not
  // taken back.
  if (livingCount == 1) living->isLastEnemy = true;
}

void GameController::Warning() {
  // Drops the pending reset so the time starts again: a second warning keeps the sign up for the
  // full warningResetTime after it, instead of being cut short by the first one's timer.
  CancelInvoke("ResetWarning");
  SetActive(warningImage, true);
  Invoke("ResetWarning", warningResetTime);
  // Every attack's warning, even one that finds the sign already up: a player who listens
  // instead of watching hears each strike coming.
  if (warningCue && GameOptions::Int(platform::Engine::Current().GetSettings(), GameOptions::WarningCue) == 1)
    warningCue->Play();
}

void GameController::ResetWarning() { SetActive(warningImage, false); }

void GameController::GameOver() {
  // Shared with LevelCompleted: whichever ending comes first closes the match, so a wave is paid
  // and scored once even if the fighter and the last enemy fall together.
  if (isGameOver) return;
  isGameOver = true;
  if (Helpers::InputManager::instance) Helpers::InputManager::instance->DisableInputs();
  if (player) player->StopRage();
  if (RageMeter::instance) RageMeter::instance->ResetRageMeter();
  SetActive(controls, false);
  // ShowScore tells a loss from a win by the player's isDead, so the fighter must be marked dead
  // before this is called.
  StartRoutine(ShowScore());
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
  // The sign is taken down at once, so the pending reset has nothing left to do and is cancelled.
  CancelInvoke("ResetWarning");
  SetActive(warningImage, false);
  // Both run their first step now: the first burst, the result sound and the payment.
  StartRoutine(SpawnConfettiBlastParticles());
  StartRoutine(ShowScore());
  if (RageMeter::instance) RageMeter::instance->ResetRageMeter();
}

void GameController::NextWave() {
  SetActive(scoreBoard, false);
  // isDead tells a lost wave from a won one and must be read before Idle below revives the
  // fighter. A loss keeps the indices, so the same wave is played again.
  if (player && player->isDead) {
    for (EnemyController* enemy : GetScene().FindComponents<EnemyController>()) {
      // The level refers to the boss object itself, so it is reset for the retry; the other
      // enemies are copies that StartGame will spawn afresh.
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
  // Must follow the change of indices, since it reads the wave they name, and refills
  // spawnableEnemies, which the last fight used up.
  SetWaveInfo();
  ResetRageCam();
  if (player) player->Idle();
  if (Helpers::InputManager::instance) Helpers::InputManager::instance->EnableInputs();
  SetActive(menu, true);
  SetActive(claimButton, false);
  SetActive(nextWaveButton, false);
  // The animators go off along with their objects; ShowButton turns both on again and restarts the
  // entry animation.
  if (claimButton) claimButton->SetEnabled(false);
  if (nextWaveButton) nextWaveButton->SetEnabled(false);
  // Comes last because ResetRageCam above switches the rage camera off, and this turns it on again
  // in front of the fighter, wherever AdvanceProgress has put it.
  StartCamPosition();
}

// The score board -----------------------------------------------------------------------

namespace {

constexpr int kWinReward = 500;
constexpr int kLoseReward = 150;
constexpr int kAddCoins = 1;
constexpr float kScoreBoardDelay = 3.f;
constexpr float kCountUpSeconds = 2.25f;
constexpr float kCoinPitch = 2.f;
constexpr float kCoinPitchSeconds = 2.f;
// Ten flights 0.2 s apart take 2 s, and the pause after them another 2 s. The count-up of 2.25 s
// and the pitch rise of 2 s both fit into those 4 s.
constexpr int kCoinFlights = 10;
constexpr float kCoinFlightInterval = 0.2f;
constexpr float kAfterCoinFlights = 2.f;
constexpr float kCoinFlightSeconds = 0.4f;
constexpr glm::vec3 kTargetShake{0.125f, 0.25f, 0.f};
constexpr float kTargetShakeSeconds = 0.1f;
constexpr int kConfettiBursts = 5;
constexpr float kConfettiInterval = 0.4f;
constexpr glm::vec3 kConfettiLift{0.f, 1.f, 0.f};
constexpr float kConfettiSpread = 2.f;
const glm::quat kNoRotation{1.f, 0.f, 0.f, 0.f};

// A float near the 32-bit limits rounds past them (2147483647 is 2147483648.f).
int TruncateToInt(float value) {
  // Converting NaN or a value out of range to int is undefined, so both are settled first. The
  // comparison is in double, which holds INT_MAX exactly. Fractions are cut towards zero: 499.9
  // gives 499.
  if (std::isnan(value)) return 0;
  const double whole = std::trunc(static_cast<double>(value));
  if (whole >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (whole <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(whole);
}

// 0 without a wallet, so a board in a scene without one still runs its timeline.
int WalletBalance() {
  const CoinManager* wallet = CoinManager::instance.Get();
  return wallet ? wallet->Coins() : 0;
}

void ShowButton(const platform::Ref<platform::Animator>& button, std::string_view state) {
  if (!button) return;
  // NextWave leaves both the object and its animator off, so both are turned on before the state
  // is played from its beginning.
  button->Object().SetActive(true);
  button->SetEnabled(true);
  button->Play(state, 0, 0.f);
}

}  // namespace

// Pays first and shows later. The sound, the result picture and the payment happen before the
// first wait, so the coins are in the wallet even if the scene is left during the delay; the board
// then only plays out the change. The board appears after 3 s, and the next-wave button 4 s later,
// when the coin flights are over.
platform::Routine GameController::ShowScore() {
  // Read before the payment, since the count-up needs the old balance as its start.
  const int balanceBefore = WalletBalance();
  const bool lost = player && player->isDead;
  if (AudioManager* audio = AudioManager::instance.Get()) {
    if (lost)
      audio->PlayLoseSound();
    else
      audio->PlayWinSound();
  }
  if (matchResultImage) matchResultImage->sprite = lost ? matchLoseSprite : matchWinSprite;
  const int amount = lost ? kLoseReward : kWinReward;
  if (earnedCoinsText) earnedCoinsText->SetText(std::to_string(amount));
  int balanceAfter = balanceBefore;
  {
    // The inner block ends the scope right after the payment, before the routine first waits.
    const platform::KillPoint::Scope killPoint(lost ? "lost-wave-pay" : "wave-pay");
    balanceAfter = PayCoins(balanceBefore, amount);
  }
  // A wait in scaled seconds: slow motion stretches it, and at time scale 0 the board would not
  // come up.
  co_await platform::WaitSeconds{kScoreBoardDelay};

  SetActive(controls, false);
  SetActive(menu, true);
  SetActive(scoreBoard, true);
  ShowButton(claimButton, "ClaimAppear");
  BeginCountUp(balanceBefore, balanceAfter);
  co_await CoinFlights();
  ShowButton(nextWaveButton, "NextWaveButtonAppear");
}

platform::Routine GameController::SpawnConfettiBlastParticles() {
  for (int burst = 0; burst < kConfettiBursts; ++burst) {
    // Looked up again for each burst, because the manager or the fighter may go away during the
    // waits between them.
    const ParticleManager* particles = ParticleManager::instance.Get();
    if (particles && particles->confettiBlastRainbowPrefab && player) {
      // The centre is one unit above the fighter, and the random offset reaches up to two units
      // from it, so the five bursts spread out instead of stacking.
      const glm::vec3 at = player->GetTransform().Position() + kConfettiLift +
                           platform::Random::InsideUnitSphere() * kConfettiSpread;
      // Tamed here as well, since these copies do not pass through the manager's own spawning.
      particles->Tame(GetScene().Instantiate(*particles->confettiBlastRainbowPrefab, at, kNoRotation));
    } else {
      platform::Log::Write("GameController: no confetti template or no player; confetti burst skipped");
    }
    co_await platform::WaitSeconds{kConfettiInterval};
  }
}

void GameController::ClaimDoubleRewards() { StartRoutine(ClaimDoubleRewardsCo()); }

// Pays the amount shown on the board once more and shows the doubled figure: after a win the text
// reads 500, another 500 is paid and the text becomes 1000. The text is the only record of the
// amount, so a further claim would start from 1000.
platform::Routine GameController::ClaimDoubleRewardsCo() {
  const int balanceBefore = WalletBalance();
  const std::string shown = earnedCoinsText ? earnedCoinsText->GetText() : std::string();
  int earned = 0;
  const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), earned);
  // The whole text must be a number: from_chars stops at the first other character, so "500 x"
  // fails the end test, and an empty or too large number gives an error. A missing text field
  // leads to the empty case, so the lines below can use earnedCoinsText.
  if (error != std::errc() || end != shown.data() + shown.size() || earned < 0) {
    platform::Log::Write("GameController: earnedCoinsText '" + shown +
                         "' is not a number of coins; nothing was doubled");
    co_return;
  }
  const int balanceAfter = PayCoins(balanceBefore, earned);
  earnedCoinsText->SetText(std::to_string(SaturatingAdd(earned, earned)));
  onRewardsDoubled.Invoke();

  BeginCountUp(balanceBefore, balanceAfter);
  co_await CoinFlights();
}

// The count-up tween calls this by name with values between the two balances; the fraction is cut
// off so whole coins are shown.
void GameController::CoinIncrement(float newValue) {
  if (finalCoinsText) finalCoinsText->SetText(std::to_string(TruncateToInt(newValue)));
}

// Pays `amount` into the wallet that held `balance`; returns the balance after it.
int GameController::PayCoins(int balance, int amount) {
  CoinManager* wallet = CoinManager::instance.Get();
  if (!wallet) {
    platform::Log::Write("GameController: no CoinManager in the scene; " + std::to_string(amount) +
                         " coins were not paid");
    return balance;
  }
  const int after = SaturatingAdd(balance, amount);
  // Pays the difference rather than amount, so the wallet stops at the limit: a balance of
  // 2147483600 plus 500 is held at 2147483647, and 47 coins are paid.
  wallet->UpdateCoins(kAddCoins, after - balance);
  return after;
}

void GameController::BeginCountUp(int fromBalance, int toBalance) {
  platform::TweenSystem& tweens = platform::TweenSystem::Of(GetScene());
  // Both ends are passed in, so the figure climbs from the old balance although the wallet already
  // holds the new one.
  tweens.ValueByName(Object(), static_cast<float>(fromBalance), static_cast<float>(toBalance),
                     "CoinIncrement", {.time = kCountUpSeconds});
  CoinManager* wallet = CoinManager::instance.Get();
  if (!wallet || !wallet->coinAudio) return;
  // The tween's functions outlive this call, so they hold a reference to the audio source and test
  // it at each use. Without it the getter gives pitch 1 and the setter does nothing.
  const platform::Ref<platform::AudioSource> coinAudio = wallet->coinAudio;
  tweens.FloatTo(
      wallet->Object(), [coinAudio] { return coinAudio ? coinAudio->pitch : 1.f; },
      [coinAudio](float pitch) {
        if (coinAudio) coinAudio->pitch = pitch;
      },
      kCoinPitch, {.time = kCoinPitchSeconds, .ease = platform::Ease::InQuad});
}

// Finishes about 4 s after it starts, and ShowScore waits for that before it offers the next wave.
// The coin sound is stopped after the closing pause, not after the last flight.
platform::Routine GameController::CoinFlights() {
  for (int flights = 0; flights < kCoinFlights; ++flights) {
    CoinFlight();
    co_await platform::WaitSeconds{kCoinFlightInterval};
  }
  co_await platform::WaitSeconds{kAfterCoinFlights};
  StopCoinSound();
}

void GameController::CoinFlight() {
  if (coinVFX && origin && target) {
    const platform::Transform& from = origin->GetTransform();
    platform::SceneObject& coin = GetScene().Instantiate(*coinVFX, from.Position(), kNoRotation);
    // Placed under the origin's parent and given its local position, so the coin starts exactly on
    // the origin in the same space, whatever the parent's scale.
    coin.GetTransform().SetParent(from.Parent(), false);
    coin.GetTransform().SetLocalPosition(from.LocalPosition());
    platform::TweenSystem& tweens = platform::TweenSystem::Of(GetScene());
    // The flight runs on real time so slow motion never holds coins in the air.
    tweens.MoveTo(coin, target->GetTransform().Position(),
                  {.time = kCoinFlightSeconds, .ease = platform::Ease::InQuad, .ignoreTimeScale = true});
    // The delay equals the flight time, so the target shakes as the coin arrives and is removed.
    tweens.ShakeScale(*target, kTargetShake, {.time = kTargetShakeSeconds, .delay = kCoinFlightSeconds});
    GetScene().Destroy(coin, kCoinFlightSeconds);
  } else {
    platform::Log::Write("GameController: coinVFX, origin or target is not set; coin flight skipped");
  }
  CoinManager* wallet = CoinManager::instance.Get();
  // Outside the check above, so the coin sound plays even when the flight itself is skipped.
  if (wallet && wallet->coinAudio) wallet->coinAudio->Play();
}

void GameController::StopCoinSound() {
  if (CoinManager* wallet = CoinManager::instance.Get()) wallet->StopCoinSound();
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
// The order matters: entry i is the view turned by i times 90 degrees, and LevelChanged and
// ChangeCamAngle choose by index. Entry 1 looks from x = -2 towards x = 2.75, a heading of 90
// degrees.
constexpr CamAngle kCamAngles[] = {
    {0.f, {0.f, 3.f, -2.f}, {0.f, 0.f, 2.75f}},
    {90.f, {-2.f, 3.f, 0.f}, {2.75f, 0.f, 0.f}},
    {180.f, {0.f, 3.f, 2.f}, {0.f, 0.f, -2.75f}},
    {270.f, {2.f, 3.f, 0.f}, {-2.75f, 0.f, 0.f}},
};

}  // namespace

// Builds the strip anew with one cell per wave, for creation and for a change of level;
// UpdateLevelInfo handles moves within a level. With 4 waves at index 2, cells 0 and 1 are
// completed, cell 2 is current and cell 3 is the boss.
void GameController::SetLevelInfo() {
  SetCurrentLevelImage();
  if (levelInfoPanel) {
    // Destroy waits for the end of the frame, so the walk sees each old cell once.
    const std::vector<platform::Transform*> children = levelInfoPanel->GetTransform().Children();
    for (platform::Transform* child : children)
      if (child->Object().GetComponent<LevelInfoBar>()) GetScene().Destroy(child->Object());
  }
  const int n = static_cast<int>(currentLevel.waves.size());
  // Filled with empty references first, so the list has one entry per wave even if the panel or
  // template is missing; the code that walks it skips empty ones.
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

// Marks the existing cells again from subLevelIndex. The current mark is cleared on every cell in
// the loop and set on one afterwards, so the previous wave's cell does not keep it. An empty strip
// skips the loop, and the bounds test then rejects the index.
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
  // A level without a picture is logged, and the holder keeps the one it had.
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
  // Level index 3 shows its own picture as the next one; the others show the following index. With
  // six levels, 1 gives 2, 3 gives 3, and 5 gives 6, which wraps to 0.
  int next = levelIndex == kLevelWithOwnNextPicture ? kLevelWithOwnNextPicture : levelIndex + 1;
  // The roster starts over after its last level, so that level's successor is the first.
  if (next >= static_cast<int>(levels.size())) next = 0;
  SetLevelSprite(nextLevelImage, next);
  // SetLevelInfo calls this after adding the cells; where the picture shares their parent, a cell
  // added later would come after it.
  if (nextLevelImage) nextLevelImage->GetTransform().SetAsLastSibling();
}

void GameController::SetWaveInfo() {
  // Counts the wave being played, so none passed reads "LEVEL 01". The sum is made in long long so
  // that a count at the 32-bit limit does not overflow.
  if (waveTitleText) waveTitleText->SetText(WaveTitle(static_cast<long long>(totalLevelPassed) + 1));
  // Read from levels because currentWave is still the previous wave after a move within a level.
  // The number of spawn points is also the number of enemies to kill.
  const int n = static_cast<int>(
      levels[levelIndex].waves[subLevelIndex].enemySpawnPoints.size());
  spawnableEnemies = n;
  totalEnemiesCount = n;
  // All indicators go off first, since the wave before may have used more of them than this one.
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
  // Levels 0, 2 and 3 share the plain view without fog, and level 1 has the opposite view with
  // fog. Another index keeps the camera and fog of the level before it, so a new level with its
  // own look needs a case here.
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

// The second level turns its camera as the waves go on: indices 3 to 5 use angle 3, then 6, 7 and
// 8 use angles 2, 1 and 0. Lower indices keep the view LevelChanged set. SpawnWave calls this for
// each wave, so progress restored in the middle of the level gets the right view too.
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
  // A point in front of the fighter at about chest height: standing upright at the origin and
  // facing +z, it gives (0, 1.25, 3). The point is computed once and does not follow later
  // movement.
  rageCam->SetTarget(fighter.Position() + kFrontDistance * fighter.Forward() +
                     kCameraHeight * fighter.Up());
  rageCam->PositionDamping(kFrontDamping);
  rageCam->isOn = true;
}

void GameController::RageCam(float positionDamping) {
  // Happens before the check, so the joystick camera goes off even without a rage camera;
  // ResetRageCam is the call that turns it on again.
  SetJoystickCameraOn(false);
  if (!rageCam || !player) return;
  const platform::Transform& fighter = player->GetTransform();
  // Seen from the fighter's right side, three units out, where StartCamPosition looks from the
  // front.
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
  // Without a joystick the angle is dropped, not kept for one that is bound later.
  if (!stick) return;
  stick->steeringTurn = steeringTurn;
  stick->followOffset = followOffset;
  stick->lookAtOffset = lookAtOffset;
}

void GameController::SetJoystickCameraOn(bool on) {
  if (platform::JoystickController* stick = joystick.Get()) stick->cameraControlOn = on;
}

}  // namespace NALVEX::Gumbrawl
