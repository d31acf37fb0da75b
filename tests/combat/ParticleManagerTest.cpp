/*
 * Checks that effects and damage numbers are spawned as independent root copies of inactive
 * templates, and that each copy leaves the scene on time. The fixture builds the templates first,
 * then a manager that refers to them. Most tests note the number of scene roots, call the manager,
 * and pick out whatever was added after that count. Frames are then stepped to see when a copy
 * disappears, at 60 frames to a game second.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "EngineFixture.h"
#include "combat/DamagePopUp.h"
#include "combat/ParticleManager.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"

using NALVEX::Gumbrawl::DamagePopUp;
using NALVEX::Gumbrawl::ParticleManager;
using platform::ParticleSystem;
using platform::Ref;
using platform::SceneObject;

namespace {

// Templates as a scene keeps them: active objects under an inactive holder, turned and
// placed away from the origin so a copy's own placement shows. Each effect bursts at once.
class ParticleManagerTest : public EngineFixture {
 protected:
  // The holder must exist before the first call to Effect, which parents its object there.
  void SetUp() override {
    EngineFixture::SetUp();
    holder = &scene->CreateObject("Templates");
    holder->SetActive(false);
    for (int i = 0; i < 3; ++i) hitTemplates.push_back(&Effect("Hit" + std::to_string(i)));
    confetti = &Effect("Confetti");
    popUpTemplate = &scene->CreateObject("DamagePopUp", &holder->GetTransform());
    // The label is a child of the template, so the reference starts out pointing inside the
    // template; a copy has to end up with a reference to its own label instead.
    popUpTemplate->AddComponent<DamagePopUp>().damageText =
        scene->CreateObject("Label", &popUpTemplate->GetTransform()).AddComponent<platform::Text>();

    SceneObject& managerObject = scene->CreateObject("ParticleManager");
    // Kept inactive while the lists and templates are filled in, so the manager is fully set up by
    // the time it is switched on.
    managerObject.SetActive(false);
    manager = &managerObject.AddComponent<ParticleManager>();
    manager->SetHitFXs({hitTemplates.begin(), hitTemplates.end()});
    manager->confettiBlastRainbowPrefab = confetti;
    manager->damagePopUp = popUpTemplate;
    managerObject.SetActive(true);
  }

  // The offset of 5 and the 40 degree turn differ from what the tests expect of a copy, so one
  // that kept its template's placement would fail.
  SceneObject& Effect(std::string name) {
    SceneObject& o = scene->CreateObject(std::move(name), &holder->GetTransform());
    o.GetTransform().SetPosition({5, 5, 5});
    o.GetTransform().SetRotation(glm::angleAxis(glm::radians(40.f), glm::vec3(0, 1, 0)));
    // With a rate of 0, the 5 particles of the burst at time 0 are the only ones. They live 0.5 s,
    // far less than the copy's 2 s, so the copy's removal cannot be judged by its particles.
    o.AddComponent<ParticleSystem>(ParticleSystem::Def{
        .duration = 1.f, .looping = false, .rateOverTime = 0.f, .bursts = {{0.f, 5}}, .startLifetime = 0.5f});
    return o;
  }

  // Root objects made since `before`, in sibling order.
  std::vector<SceneObject*> NewRoots(std::size_t before) {
    // Relies on new roots being appended and on no older root leaving since the count was taken; a
    // removal in between would shift the indices and hide a new object.
    std::vector<SceneObject*> out;
    for (std::size_t i = before; i < scene->Roots().size(); ++i) out.push_back(&scene->Roots()[i]->Object());
    return out;
  }

  SceneObject* holder = nullptr;
  std::vector<SceneObject*> hitTemplates;
  SceneObject* confetti = nullptr;
  SceneObject* popUpTemplate = nullptr;
  ParticleManager* manager = nullptr;
};

TEST_F(ParticleManagerTest, CreationRegistersTheInstance) {
  EXPECT_EQ(ParticleManager::instance.Get(), manager);
}

// Hit effects and confetti: an unrotated copy at the root, playing by itself, that lives
// exactly 2 game seconds (longer in real time when the game runs slow).
TEST_F(ParticleManagerTest, TimedEffectsAreUnrotatedRootCopiesThatLiveTwoGameSeconds) {
  struct Case {
    const char* name;
    std::function<void(glm::vec3)> spawn;
    float timeScale;
    // Frames until the copy must be gone: 2 game seconds are 120 frames at full speed, and 240 at
    // half speed, where a frame advances game time by half as much.
    int framesToLive;
  };
  const Case cases[] = {
      {"hit", [&](glm::vec3 p) { manager->SpawnHitFx(p); }, 1.f, 120},
      {"confetti", [&](glm::vec3 p) { manager->ItemUnlock(p); }, 1.f, 120},
      {"hit in slow motion", [&](glm::vec3 p) { manager->SpawnHitFx(p); }, 0.5f, 240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clock().SetTimeScale(c.timeScale);
    const std::size_t before = scene->Roots().size();
    c.spawn({1, 2, 3});
    std::vector<SceneObject*> made = NewRoots(before);
    ASSERT_EQ(made.size(), 1u);
    // The reference turns false once the object is destroyed, which a raw pointer could not show.
    Ref<SceneObject> copy = made[0];
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_EQ(copy->GetTransform().Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(copy->GetTransform().Rotation(), glm::quat(1, 0, 0, 0));
    Frames(1);
    EXPECT_GT(copy->GetComponent<ParticleSystem>()->ParticleCount(), 0u);
    // One frame has already run, so this reaches one frame short of the limit: 1 + 118 = 119 of
    // 120, or 239 of 240. The copy must still exist here and be gone one frame later.
    Frames(c.framesToLive - 2);
    EXPECT_TRUE(copy);
    Frames(1);
    EXPECT_FALSE(copy);
  }
}

TEST_F(ParticleManagerTest, RandomHitEffectsComeEvenlyFromTheWholeList) {
  std::array<int, 3> counts{};
  for (int i = 0; i < 600; ++i) {
    SceneObject* fx = manager->GetRandomHitFX();
    for (std::size_t k = 0; k < hitTemplates.size(); ++k) counts[k] += fx == hitTemplates[k];
  }
  // A null or unknown result matches no template and adds nothing, so a total of 600 proves that
  // every draw came from the list.
  EXPECT_EQ(counts[0] + counts[1] + counts[2], 600);
  // An even split gives 200 each with a standard deviation of about 11.5, so a margin of 50 rarely
  // fails by chance yet catches a template that is left out.
  for (int n : counts) EXPECT_NEAR(n, 200, 50);
}

TEST_F(ParticleManagerTest, MissingTemplatesSpawnNothingAndSaySo) {
  // Capturing has to start before the calls whose messages are checked below.
  platform::LogCapture log;
  manager->SetHitFXs({});
  manager->confettiBlastRainbowPrefab = nullptr;
  manager->damagePopUp = nullptr;
  const std::size_t before = scene->Roots().size();
  EXPECT_EQ(manager->GetRandomHitFX(), nullptr);
  manager->SpawnHitFx({0, 0, 0});
  manager->ItemUnlock({0, 0, 0});
  manager->DamagePopUp({0, 0, 0}, {1, 0, 0, 0}, 1);
  EXPECT_TRUE(NewRoots(before).empty());
  EXPECT_TRUE(log.Contains("hitFXs is empty"));
  EXPECT_TRUE(log.Contains("confettiBlastRainbowPrefab is not set"));
  EXPECT_TRUE(log.Contains("damagePopUp is not set"));
}

TEST_F(ParticleManagerTest, DamageNumbersShowMinusTheBlowAtTheGivenPlacement) {
  const glm::quat facing = glm::angleAxis(glm::radians(180.f), glm::vec3(0, 1, 0));
  for (int blow : {1, 2, 10}) {
    SCOPED_TRACE(blow);
    // Counted afresh for each blow, because no frames run between blows and the earlier pop-ups
    // are still in the scene.
    const std::size_t before = scene->Roots().size();
    manager->DamagePopUp({0, 2, 1}, facing, blow);
    std::vector<SceneObject*> made = NewRoots(before);
    ASSERT_EQ(made.size(), 1u);
    auto* popUp = made[0]->GetComponent<DamagePopUp>();
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->damageText->GetText(), "-" + std::to_string(blow));
    // If the copy still referred to the template's label, the number would be written into the
    // template and shared by later pop-ups.
    EXPECT_NE(popUp->damageText.Get(), popUpTemplate->GetComponent<DamagePopUp>()->damageText.Get());
    EXPECT_EQ(made[0]->GetTransform().Position(), glm::vec3(0, 2, 1));
    // The dot product of two unit quaternions is 1 when they are equal, which tolerates rounding
    // where an exact comparison would not.
    EXPECT_NEAR(glm::dot(made[0]->GetTransform().Rotation(), facing), 1.f, 1e-6f);
  }
}

// Two blows in quick succession: two pop-ups at one place, each on its own timeline.
TEST_F(ParticleManagerTest, QuickBlowsGiveIndependentPopUps) {
  const std::size_t before = scene->Roots().size();
  manager->DamagePopUp({0, 1, 0}, {1, 0, 0, 0}, 1);
  Frames(3);
  manager->DamagePopUp({0, 1, 0}, {1, 0, 0, 0}, 2);
  std::vector<SceneObject*> made = NewRoots(before);
  ASSERT_EQ(made.size(), 2u);
  Ref<SceneObject> first = made[0], second = made[1];
  EXPECT_NE(first->GetComponent<DamagePopUp>()->cGroup.Get(), second->GetComponent<DamagePopUp>()->cGroup.Get());
  Frames(1);
  // The first pop-up is now 4 frames old and already fading, while the second has had a single
  // frame and is still opaque.
  EXPECT_LT(first->GetComponent<DamagePopUp>()->cGroup->Alpha(), 1.f);
  EXPECT_FLOAT_EQ(second->GetComponent<DamagePopUp>()->cGroup->Alpha(), 1.f);
  Frames(21);  // the first one's fade of 24 frames ends after 1 + 24 frames
  EXPECT_FALSE(first);
  ASSERT_TRUE(second);
  // At 1 + 21 = 22 frames the second is still partly visible; the 3 frames below bring it to 25,
  // the age at which the first one vanished.
  EXPECT_GT(second->GetComponent<DamagePopUp>()->cGroup->Alpha(), 0.f);
  Frames(3);
  EXPECT_FALSE(second);
}

}  // namespace
