#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "match/Level.h"
#include "match/Wave.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Color32.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Routine.h"

namespace platform {
class Animator;
class Image;
class JoystickController;
class Text;
}  // namespace platform

namespace NALVEX::Gumbrawl {

class EnemyController;
class LevelInfoBar;
class PlayerController;
class RageCam;

/// The match controller: the one component of the game scene that runs the fights. It loads
/// the progress through the level roster, sets up a wave when play is pressed, counts the
/// falls, brings replacements from the wave's reserve, marks the last enemy, ends a wave won
/// or lost with its score board and rewards (500 or 150 coins, doubled by a claim), and shows
/// the level around the fight (wave progress bar, title, indicators, environment, camera).
///
/// The scene fills the public fields on an inactive object and then activates it: creation
/// (the singleton rule and the opening sequence) happens on that first activation.
class GameController : public platform::Component {
 public:
  using OnEnemyKilled = platform::Event<>;
  using OnLevelCompleted = platform::Event<>;
  using OnLevelChanged = platform::Event<>;
  using OnRewardsDoubled = platform::Event<>;

  /// The match controller of the loaded game scene; reads empty once its scene is gone.
  static platform::Ref<GameController> instance;

  // Scene data --------------------------------------------------------------------------

  /// The on-screen match controls (joystick and attack control); hidden when a wave ends.
  platform::Ref<platform::SceneObject> controls;
  /// The menu overlay, up between waves.
  platform::Ref<platform::SceneObject> menu;
  platform::Ref<PlayerController> player;
  /// Template of the ordinary enemy fighter.
  platform::Ref<platform::SceneObject> enemyPrefab;
  /// The level roster in order of play.
  std::vector<Level> levels;
  platform::Ref<platform::Text> waveTitleText;
  /// The enemy indicators, one per enemy of a wave.
  std::vector<platform::Ref<platform::Image>> enemiesInfo;
  platform::Color32 defaultColor;
  platform::Color32 killedEnemyColor;
  /// The panel of the wave progress bar (its children: the two level pictures and the cells).
  platform::Ref<platform::SceneObject> levelInfoPanel;
  /// Template of one cell of the wave progress bar (carries a LevelInfoBar).
  platform::Ref<platform::SceneObject> levelInfoBar;
  platform::Ref<platform::Image> currentLevelImage;
  platform::Ref<platform::Image> nextLevelImage;
  platform::Ref<platform::Text> levelNameText;
  /// One sprite name per level index.
  std::vector<std::string> levelSprites;
  /// Template of the boss banner, shown under `controls` for 2 scaled seconds.
  platform::Ref<platform::SceneObject> bossFight;
  /// State machines of the score board's two buttons: shown playing "ClaimAppear" and
  /// "NextWaveButtonAppear" on the board's timeline, hidden and disabled by NextWave.
  platform::Ref<platform::Animator> claimButton;
  platform::Ref<platform::Animator> nextWaveButton;
  platform::Ref<platform::SceneObject> scoreBoard;
  /// Shows the won or lost wave's sprite (by name) on the board.
  platform::Ref<platform::Image> matchResultImage;
  std::string matchWinSprite;
  std::string matchLoseSprite;
  /// Template of the coin effect copied for each coin flight from `origin` to `target`.
  platform::Ref<platform::SceneObject> coinVFX;
  platform::Ref<platform::SceneObject> origin;
  platform::Ref<platform::SceneObject> target;
  /// Coins the wave earned (doubled by a claim), as a decimal integer.
  platform::Ref<platform::Text> earnedCoinsText;
  /// The wallet balance counting up.
  platform::Ref<platform::Text> finalCoinsText;
  /// The sign shown while an enemy is about to strike.
  platform::Ref<platform::Image> warningImage;
  /// Scaled seconds the warning sign stays after the latest attack began.
  float warningResetTime = 2.f;
  /// Played from its start at every Warning while the player's warning-cue option is on.
  platform::Ref<platform::AudioSource> warningCue;
  /// The joystick's controller: it steers the player's fighter and carries the camera.
  platform::Ref<platform::JoystickController> joystick;
  /// The rage camera on the match camera's object.
  platform::Ref<Gumbrawl::RageCam> rageCam;

  // Match state -------------------------------------------------------------------------

  /// Enemies of the current wave, and those beaten so far.
  int totalEnemiesCount = 0;
  int totalEnemiesKilled = 0;
  /// True from the end of a wave, won or lost, until the next StartGame.
  bool isGameOver = false;

  OnEnemyKilled onEnemyKilled;
  OnLevelCompleted onLevelCompleted;
  OnLevelChanged onLevelChanged;
  /// Raised when a claim has paid the doubled reward; the scene hides its claim button on it.
  OnRewardsDoubled onRewardsDoubled;

  GameController();
  GameController(const GameController& other) = default;

  /// The play control: begins the current wave.
  void StartGame();
  /// An enemy's attack begins: shows the warning sign for `warningResetTime` scaled seconds.
  void Warning();
  /// The player's fighter died: ends the wave as lost (once per wave).
  void GameOver();
  /// The next-wave button: advances a won wave's progress, or sets a lost wave up again.
  void NextWave();
  /// A rewarded advertisement for doubled rewards was watched: pays the earned coins once
  /// more and counts them up with ten coin flights (5 scaled s in all).
  void ClaimDoubleRewards();

  void SetCurrentLevelImage();
  void SetNextLevelImage();
  /// Applies the current level's sun, joystick camera and fog.
  void LevelChanged();
  /// Glides the rage camera to 3 units in front of and 1.25 above the fighter (damping 2).
  void StartCamPosition();
  /// Sets the joystick camera to the angle row 0-3; any other index changes nothing.
  void ChangeCamAngle(int angleIndex);
  /// Hands the camera to the rage camera, 3 units right of and 1.25 above the fighter.
  void RageCam(float positionDamping);
  /// Gives the camera back to the joystick camera.
  void ResetRageCam();

  // Read-only views of private state, for the state dump and tests ----------------------

  int LevelIndex() const { return levelIndex; }
  int SubLevelIndex() const { return subLevelIndex; }
  int TotalLevelPassed() const { return totalLevelPassed; }
  int SpawnableEnemies() const { return spawnableEnemies; }
  const Level& CurrentLevel() const { return currentLevel; }
  const Wave& CurrentWave() const { return currentWave; }
  const std::vector<platform::Ref<LevelInfoBar>>& LevelsInfo() const { return levelsInfo; }


 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  // Progress (roster and stored keys).
  void LoadGameInfo();
  void SaveGameInfo();
  void AdvanceProgress();

  // The wave.
  void SpawnWave();
  void SetPlayerPosition();
  void CountKilledEnemies();
  void CheckRemainingEnemies();
  void CheckForLastEnemy();
  void ResetWarning();
  void LevelCompleted();
  EnemyController* SpawnEnemy(std::size_t spawnPointIndex);
  platform::SceneObject* BossOfThisWave();

  // The score board and its rewards.
  platform::Routine ShowScore();
  platform::Routine SpawnConfettiBlastParticles();
  platform::Routine ClaimDoubleRewardsCo();
  void CoinIncrement(float newValue);
  int PayCoins(int balance, int amount);
  void BeginCountUp(int fromBalance, int toBalance);
  /// The coin flights of a payment, then the coin sound stops.
  platform::Routine CoinFlights();
  void CoinFlight();
  void StopCoinSound();

  // Presentation.
  void SetLevelInfo();
  void UpdateLevelInfo();
  void SetWaveInfo();
  void SetCamAngle();
  void SetJoystickCamera(float steeringTurn, glm::vec3 followOffset, glm::vec3 lookAtOffset);
  void SetJoystickCameraOn(bool on);
  void SetLevelSprite(const platform::Ref<platform::Image>& holder, int spriteIndex);
  void SetLevelName();

  int levelIndex = 0;
  int subLevelIndex = 0;
  int totalLevelPassed = 0;
  std::vector<platform::Ref<LevelInfoBar>> levelsInfo;
  Level currentLevel;
  Wave currentWave;
  // Bosses are destroyed when they fall, yet a boss wave can be fought again in the same scene
  // (lost after the boss fell; the roster's next lap) and its first spawn point is still drawn
  // for replacements. Before a boss first fights, an inactive copy of it is kept with its pose,
  // to put back on the point and to place replacements there.
  struct BossStandIn {
    int levelIndex = 0;
    int subLevelIndex = 0;
    platform::Ref<platform::SceneObject> copy;
    platform::Ref<platform::SceneObject> parent;
    std::string name;
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
  };
  std::vector<BossStandIn> bossStandIns;
  platform::Ref<platform::SceneObject> bossStandInHolder;  // inactive, so the copies sleep
  const BossStandIn* StandInOfThisWave() const;
  int spawnableEnemies = 0;
  int enemiesSpawned = 0;  // copies of enemyPrefab made in this scene, for their names
  bool removedAsSecond = false;
};

}  // namespace NALVEX::Gumbrawl
