#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/EnemyController.h"
#include "combat/PlayerController.h"
#include "helpers/InputManager.h"
#include "match/GameController.h"
#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/time/Clock.h"
#include "platform/ui/UiSystem.h"
#include "scenes/SampleScene.h"
#include "scenes/WardrobeUi.h"
#include "scenarios/QuickAdNetwork.h"

// The real game scene, loaded by name as the game loads it, on the fixed 1/60 s clock with a
// fixed seed and an in-memory store (a test may store progress before Load).
class SampleSceneFixture : public ::testing::Test {
 protected:
  static constexpr double kStep = 1.0 / 60.0;

  void SetUp() override {
    NALVEX::Gumbrawl::SampleScene::Register();
    platform::AudioSystem::SetPaused(false);
    InstallQuickAdNetwork();
    engine = std::make_unique<platform::Engine>(platform::Engine::Def{.seed = 7, .settings = nullptr});
  }
  void TearDown() override {
    engine.reset();
    platform::Ads::Install(nullptr);
    platform::AudioSystem::SetPaused(false);
  }

  void Store(int level, int wave, int total) {
    platform::Settings& s = engine->GetSettings();
    s.SetInt("LevelIndex", level);
    s.SetInt("SubLevelIndex", wave);
    s.SetInt("TotalLevelPassed", total);
  }

  // Loads the scene and runs its first frame (the managers' first-frame set-up).
  void Load() {
    ASSERT_TRUE(engine->LoadScene(NALVEX::Gumbrawl::SampleScene::kName));
    scene = engine->ActiveScene();
    ASSERT_NE(scene, nullptr);
    Frames(1);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(kStep);
  }
  void Seconds(double realSeconds) { Frames(static_cast<int>(realSeconds * 60.0 + 0.5)); }
  // The menu and the wardrobe hand over: the closing clip runs back, then the other panel shows.
  void HandOver() {
    Seconds(NALVEX::Gumbrawl::WardrobeUi::kPanelTransitionSeconds);
    Frames(1);
  }

  NALVEX::Gumbrawl::GameController& Gc() { return *NALVEX::Gumbrawl::GameController::instance; }
  NALVEX::Gumbrawl::PlayerController& Player() { return *Gc().player; }

  platform::SceneObject& Object(const std::string& path) {
    platform::SceneObject* o = scene->FindIncludingInactive(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  bool Shown(const std::string& path) { return Object(path).ActiveInHierarchy(); }

  // A complete pointer click on the active object `name`, as a tap would give it.
  void Click(const std::string& name) {
    platform::SceneObject* o = scene->Find(name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(scene->Service<platform::UiSystem>().Click(*o)) << name << " takes no clicks";
  }

  std::vector<NALVEX::Gumbrawl::EnemyController*> Living() const {
    std::vector<NALVEX::Gumbrawl::EnemyController*> out;
    for (auto* e : scene->FindComponents<NALVEX::Gumbrawl::EnemyController>())
      if (!e->isDead) out.push_back(e);
    return out;
  }

  // One blow from the player's side that is more than the enemy has left: it falls as the
  // match sees a fall (its Dead raises the kill event). A blocking enemy is waited out.
  void Fell(NALVEX::Gumbrawl::EnemyController& enemy) {
    for (int i = 0; i < 600 && !enemy.isDead; ++i) {
      enemy.TakeHit(0, enemy.currentHealth + 1);
      if (!enemy.isDead) Frames(1);
    }
    ASSERT_TRUE(enemy.isDead);
  }

  // Runs until the next-wave button shows (the board's timeline, slow motion included).
  void UntilNextWaveButton() {
    for (int i = 0; i < 60 * 20 && !scene->Find("NextWaveButton"); ++i) Frames(1);
    ASSERT_NE(scene->Find("NextWaveButton"), nullptr) << "the next-wave button never showed";
  }

  // The fight itself, played through the controls: the attack key held, and let go while the
  // warning sign is up when `heedWarnings`. Runs until the wave ends or `seconds` pass.
  void Fight(bool heedWarnings, double seconds) {
    platform::SceneObject& warning = Object("WarningImage");
    for (int i = 0; i < static_cast<int>(seconds * 60) && !Gc().isGameOver; ++i) {
      platform::Input::SetKeyState(platform::Key::Space, !(heedWarnings && warning.ActiveInHierarchy()));
      Frames(1);
    }
    platform::Input::SetKeyState(platform::Key::Space, false);
  }

  int StoredInt(const char* key) { return engine->GetSettings().GetInt(key, -1); }

  std::unique_ptr<platform::Engine> engine;
  platform::Scene* scene = nullptr;
};
