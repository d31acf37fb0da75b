#pragma once
#include <memory>
#include <string>
#include <vector>

#include "combat/DamagePopUp.h"
#include "combat/FieldOfView.h"
#include "combat/FighterFixture.h"
#include "combat/ParticleManager.h"
#include "helpers/InputManager.h"
#include "menus/AudioManager.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Random.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/nav/NavMesh.h"
#include "platform/render/Material.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "rage/RageCam.h"
#include "rage/RageMeter.h"
#include "rage/TimeManager.h"
#include "wardrobe/Outfit.h"
#include "wardrobe/OutfitManager.h"
#include "wardrobe/ShaderParams.h"

// A whole fight on a 40 m floor with its navigation mesh: the match screen's managers (input
// reader with the attack flag written by the test, sounds, effects, outfits, rage bar, rage
// camera, slow motion, warning sign), the player's fighter with its target finder, rage aura,
// rage sound and punch effects, and the enemy template dressed as the scenes dress it (a
// "Body" mesh, the enemy layer, an agent that stops 1.5 units short). Every texture, clip and
// effect is named for what it is, so a failure reads "outfit1-face2" and not a pointer.
class FightFixture : public FighterFixture {
 protected:
  static constexpr int kEnemyLayer = 8;
  static constexpr int kWallLayer = 9;
  static constexpr float kStoppingDistance = 1.5f;
  static constexpr std::uint64_t kSeed = 20240611;

  void SetUp() override {
    FighterFixture::SetUp();
    platform::Random::Seed(kSeed);
    platform::AudioSystem::SetPaused(false);
  }

  static std::shared_ptr<const platform::Texture> Tex(const std::string& name) {
    return platform::Texture::Solid(name, 1, 1, {});
  }
  static NALVEX::Gumbrawl::Outfit MakeOutfit(const std::string& name) {
    NALVEX::Gumbrawl::Outfit o;
    o.name = name;
    for (int face = 0; face < 3; ++face) o.outfits.push_back(Tex(name + "-face" + std::to_string(face)));
    return o;
  }
  static std::shared_ptr<const platform::AudioClip> Clip(const std::string& name, float seconds = 0.3f) {
    return platform::AudioSynth::Make(name, {.frequency = 200.f, .seconds = seconds, .sampleRate = 1000});
  }

  // The managers, each filled while inactive as a scene does and then switched on.
  void MakeManagers() {
    platform::SceneObject& inputObject = scene->CreateObject("Input");
    inputObject.SetActive(false);
    input = &inputObject.AddComponent<NALVEX::Helpers::InputManager>();
    input->isMobileInput = true;
    inputObject.SetActive(true);

    platform::SceneObject& audioObject = scene->CreateObject("Audio");
    audioObject.SetActive(false);
    auto& audio = audioObject.AddComponent<NALVEX::Gumbrawl::AudioManager>();
    audio.attackAudioClips = {Clip("blow0"), Clip("blow1"), Clip("blow2")};
    audio.swordAudioClips = {Clip("sword0"), Clip("sword1")};
    audioObject.SetActive(true);

    holder = &scene->CreateObject("Templates");
    holder->SetActive(false);
    platform::SceneObject& popUp = scene->CreateObject("DamagePopUp", &holder->GetTransform());
    popUp.AddComponent<NALVEX::Gumbrawl::DamagePopUp>().damageText =
        scene->CreateObject("Label", &popUp.GetTransform()).AddComponent<platform::Text>();
    std::vector<platform::Ref<platform::SceneObject>> hits;
    for (int i = 0; i < 2; ++i) {
      platform::SceneObject& hit = scene->CreateObject("HitFx" + std::to_string(i), &holder->GetTransform());
      hit.AddComponent<platform::ParticleSystem>(platform::ParticleSystem::Def{
          .duration = 1.f, .looping = false, .rateOverTime = 0.f, .bursts = {{0.f, 3}}, .startLifetime = 0.5f});
      hits.emplace_back(hit);
    }
    platform::SceneObject& effectsObject = scene->CreateObject("ParticleManager");
    effectsObject.SetActive(false);
    effects = &effectsObject.AddComponent<NALVEX::Gumbrawl::ParticleManager>();
    effects->damagePopUp = popUp;
    effects->SetHitFXs(hits);
    effectsObject.SetActive(true);

    platform::SceneObject& outfitObject = scene->CreateObject("OutfitManager");
    outfitObject.SetActive(false);
    auto& outfits = outfitObject.AddComponent<NALVEX::Gumbrawl::OutfitManager>();
    // One outfit only, so every ordinary enemy's own faces are known in advance.
    outfits.allOutfits = {MakeOutfit("outfit0")};
    outfits.jiaoShen = MakeOutfit("boss0");
    outfits.bruise = MakeOutfit("boss1");
    outfits.sultan = MakeOutfit("boss2");
    outfits.bob = MakeOutfit("boss3");
    outfitObject.SetActive(true);

    bar = &scene->CreateObject("RageBar").AddComponent<platform::Slider>();
    platform::SceneObject& meterObject = scene->CreateObject("RageMeter");
    meterObject.SetActive(false);
    meter = &meterObject.AddComponent<NALVEX::Gumbrawl::RageMeter>();
    meter->rageMeter = *bar;
    meterObject.SetActive(true);

    cam = &scene->CreateObject("MatchCamera").AddComponent<NALVEX::Gumbrawl::RageCam>();
    scene->CreateObject("Time").AddComponent<NALVEX::Gumbrawl::TimeManager>();
    warning = &scene->CreateObject("Warning").AddComponent<platform::Image>();
    warning->Object().SetActive(false);

    platform::NavMesh& nav = scene->Service<platform::NavMesh>();
    nav.AddWalkableBox({0.f, -0.1f, 0.f}, {40.f, 0.2f, 40.f});
    const auto built = nav.Build();
    EXPECT_TRUE(built.ok) << built.error;
  }

  // The player's fighter at the origin facing +z, with everything a fight reads from it.
  ProbePlayer& MakeFighter() {
    ProbePlayer& p = MakePlayer();
    fov = &p.Object().AddComponent<FieldOfView>();
    fov->viewRadius = 10.f;
    fov->viewAngle = 90.f;
    fov->targetMask = platform::LayerMask::Of({kEnemyLayer});
    fov->obstacleMask = platform::LayerMask::Of({kWallLayer});
    p.FOV = *fov;
    const platform::ParticleSystem::Def glow{.playOnAwake = false, .rateOverTime = 20.f, .startLifetime = 1.f};
    aura = &scene->CreateObject("RageAura", &p.GetTransform()).AddComponent<platform::ParticleSystem>(glow);
    rageSound = &scene->CreateObject("RageAudio", &p.GetTransform()).AddComponent<platform::AudioSource>();
    rageSound->clip = Clip("rage", 30.f);
    p.rageAura = *aura;
    p.rageAudio = *rageSound;
    for (int i = 0; i < 2; ++i) {
      auto& fx = scene->CreateObject("PunchFx" + std::to_string(i), &p.GetTransform())
                     .AddComponent<platform::ParticleSystem>(glow);
      p.punchFx.emplace_back(fx);
    }
    return p;
  }

  // A body with two material slots under an enemy, as the fighters' model has; an ordinary
  // enemy's faces come from its own outfit (boss index -1).
  void Dress(platform::SceneObject& enemy) {
    auto& body = scene->CreateObject("Body", &enemy.GetTransform()).AddComponent<platform::SkinnedMeshRenderer>();
    std::vector<std::shared_ptr<const platform::Material>> materials;
    for (int slot = 0; slot < 2; ++slot) {
      auto material = std::make_shared<platform::Material>("body" + std::to_string(slot));
      material->SetTexture(NALVEX::Gumbrawl::ShaderParams::Texture, Tex("scene" + std::to_string(slot)));
      materials.push_back(material);
    }
    body.SetSharedMaterials(std::move(materials));
    enemy.SetLayer(kEnemyLayer);
    enemy.GetComponent<platform::NavMeshAgent>()->stoppingDistance = kStoppingDistance;
    enemy.GetComponent<NALVEX::Gumbrawl::EnemyController>()->bossIndex = -1;
  }

  // Everything above and a match whose wave has `spawnPoints` enemy spawn points, 10 units
  // ahead of the player (see FighterFixture::MakeMatch), one frame run. The wave is not begun.
  NALVEX::Gumbrawl::GameController& MakeFight(int spawnPoints) {
    MakeManagers();
    MakeFighter();
    NALVEX::Gumbrawl::GameController& m = MakeMatch(spawnPoints);
    Dress(enemyTemplate->Object());
    m.rageCam = *cam;
    m.warningImage = *warning;
    match = &m;
    Frames(1);
    return m;
  }

  // An enemy placed by hand (a boss, or one a test wants at a given place), dressed.
  ProbeEnemy& MakeDressedEnemy(std::string name, glm::vec3 at) {
    ProbeEnemy& e = MakeEnemy(std::move(name), at);
    Dress(e.Object());
    return e;
  }

  // The texture on an enemy's body slot 0: its face.
  static std::string Face(const NALVEX::Gumbrawl::EnemyController& e) {
    const auto* body = e.Object().GetComponentInChildren<platform::SkinnedMeshRenderer>();
    const platform::Material* m = body ? body->DrawnMaterial(0) : nullptr;
    const auto t = m ? m->GetTexture(NALVEX::Gumbrawl::ShaderParams::Texture) : nullptr;
    return t ? t->Name() : "none";
  }

  // The texts of the damage numbers alive in the scene, in creation order.
  std::vector<std::string> PopUps() const {
    std::vector<std::string> out;
    for (auto* p : scene->FindComponents<NALVEX::Gumbrawl::DamagePopUp>()) out.push_back(p->damageText->GetText());
    return out;
  }

  // Names of the clips the fighters' blow players sound (priority 0), as last handed to the output.
  std::vector<std::string> BlowSounds() {
    std::vector<std::string> out;
    for (const auto& v : scene->Service<platform::AudioSystem>().Voices())
      if (v.priority == 0 && v.clip) out.push_back(v.clip->Name());
    return out;
  }

  NALVEX::Helpers::InputManager* input = nullptr;
  NALVEX::Gumbrawl::ParticleManager* effects = nullptr;
  NALVEX::Gumbrawl::RageMeter* meter = nullptr;
  NALVEX::Gumbrawl::RageCam* cam = nullptr;
  NALVEX::Gumbrawl::GameController* match = nullptr;
  platform::Slider* bar = nullptr;
  platform::Image* warning = nullptr;
  platform::SceneObject* holder = nullptr;
  FieldOfView* fov = nullptr;
  platform::ParticleSystem* aura = nullptr;
  platform::AudioSource* rageSound = nullptr;
};
