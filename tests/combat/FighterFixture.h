#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "EngineFixture.h"
#include "combat/EnemyController.h"
#include "combat/PlayerController.h"
#include "match/GameController.h"
#include "platform/input/JoystickController.h"
#include "platform/anim/AnimParamId.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/time/Clock.h"

// An enemy whose fall a test can call (it otherwise comes only from a blow), and whose
// steering, attack and block operations count their calls (and note the scaled time of the
// attack and block calls) before doing their work, so a test sees whether and when they fire.
class ProbeEnemy : public NALVEX::Gumbrawl::EnemyController {
 public:
  int attackCalls = 0;
  int steerCalls = 0;
  int blockCalls = 0;
  std::vector<double> attackTimes, blockTimes;
  ProbeEnemy() {
    RegisterCall("AttackRandomlyF", &ProbeEnemy::CountAttack);
    RegisterCall("SetAgentDestination", &ProbeEnemy::CountSteer);
    RegisterCall("BlockRandomlyF", &ProbeEnemy::CountBlock);
  }
  using EnemyController::attackAudio;
  using EnemyController::Dead;

 private:
  void CountAttack() {
    ++attackCalls;
    attackTimes.push_back(platform::Time::time());
    AttackRandomlyF();
  }
  void CountSteer() {
    ++steerCalls;
    SetAgentDestination();
  }
  void CountBlock() {
    ++blockCalls;
    blockTimes.push_back(platform::Time::time());
    BlockRandomlyF();
  }
};

class ProbePlayer : public NALVEX::Gumbrawl::PlayerController {
 public:
  using PlayerController::attackAudio;
  using PlayerController::Dead;
};

// The smallest match the fighters need: a player's fighter, an enemy template, and a match
// controller over one level of waves whose spawn points the test chooses.
class FighterFixture : public EngineFixture {
 protected:
  using Kind = platform::AnimParamType;

  // The ten fighter parameters by their names; `misspelt` replaces one name by another. Layer 0
  // has the resting state "Idle" and an empty "Fight" state that tests enter with Play.
  static std::shared_ptr<const platform::AnimatorController> FighterAnimator(
      std::string_view name = "", std::string_view misspelt = "") {
    const std::pair<const char*, Kind> params[] = {
        {"Move", Kind::Bool},   {"IsFighting", Kind::Bool}, {"IsBlocking", Kind::Bool},
        {"StateID", Kind::Int}, {"HitA", Kind::Trigger},    {"HitB", Kind::Trigger},
        {"HitC", Kind::Trigger}, {"HitD", Kind::Trigger},   {"Win", Kind::Bool},
        {"Dead", Kind::Bool}};
    platform::AnimatorController::Def def{.name = "Fighter"};
    for (const auto& [paramName, kind] : params)
      def.parameters.push_back({.name = paramName == name ? std::string(misspelt) : paramName, .type = kind});
    def.layers.push_back({.name = "Base", .states = {{.name = "Idle"}, {.name = "Fight"}}});
    auto made = platform::AnimatorController::Create(std::move(def));
    EXPECT_TRUE(made.Ok()) << made.error;
    return made.value;
  }

  // A fighter's object: animator and movement capsule, as the scenes build them.
  platform::SceneObject& FighterObject(std::string name, glm::vec3 at, platform::Transform* parent = nullptr) {
    platform::SceneObject& o = scene->CreateObject(std::move(name), parent);
    o.GetTransform().SetPosition(at);
    o.AddComponent<platform::Animator>(FighterAnimator());
    o.AddComponent<platform::CharacterCapsule>();
    return o;
  }

  ProbePlayer& MakePlayer(glm::vec3 at = {0, 0, 0}) {
    player = &FighterObject("Player", at).AddComponent<ProbePlayer>();
    return *player;
  }

  // An enemy with its agent; under `parent` (an inactive holder) it is a template to copy.
  ProbeEnemy& MakeEnemy(std::string name, glm::vec3 at, platform::Transform* parent = nullptr) {
    platform::SceneObject& o = FighterObject(std::move(name), at, parent);
    o.AddComponent<platform::NavMeshAgent>();
    return o.AddComponent<ProbeEnemy>();
  }

  // A match over one level whose single wave has `spawnPoints` enemy spawn points along +z,
  // with the player's spawn point where the player stands. Filled while inactive, as a scene
  // does, then switched on (its creation runs the opening sequence).
  NALVEX::Gumbrawl::GameController& MakeMatch(int spawnPoints) {
    platform::SceneObject& levelObject = scene->CreateObject("Level");
    platform::SceneObject& playerSpawn = scene->CreateObject("PlayerSpawn", &levelObject.GetTransform());
    if (player) playerSpawn.GetTransform().SetPosition(player->GetTransform().Position());
    Wave wave{.waveNumber = "1", .playerSpawnPoint = playerSpawn, .enemySpawnPoints = {}};
    for (int i = 0; i < spawnPoints; ++i) {
      platform::SceneObject& point =
          scene->CreateObject("EnemySpawn" + std::to_string(i), &levelObject.GetTransform());
      point.GetTransform().SetPosition({2.f * static_cast<float>(i), 0.f, 10.f});
      wave.enemySpawnPoints.push_back(point);
    }
    // Templates are active objects under an inactive holder: their copies come out active.
    platform::SceneObject& templates = scene->CreateObject("Templates");
    templates.SetActive(false);
    enemyTemplate = &MakeEnemy("Enemy", {0, 0, 0}, &templates.GetTransform());
    // A second, ordinary wave, so the first one is not the boss wave.
    Level level{.levelName = "Test", .sunLight = {}, .levelObject = levelObject, .waves = {wave, wave}};

    platform::SceneObject& o = scene->CreateObject("Match");
    o.SetActive(false);
    auto& match = o.AddComponent<NALVEX::Gumbrawl::GameController>();
    match.levels = {level};
    match.player = player;
    match.enemyPrefab = enemyTemplate->Object();
    match.joystick = scene->CreateObject("Joystick").AddComponent<platform::JoystickController>();
    o.SetActive(true);
    return match;
  }

  // The enemy fighters in the scene (the inactive template is not among them).
  std::vector<ProbeEnemy*> Enemies() const { return scene->FindComponents<ProbeEnemy>(); }

  ProbePlayer* player = nullptr;
  ProbeEnemy* enemyTemplate = nullptr;
};
