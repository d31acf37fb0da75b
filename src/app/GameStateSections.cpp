/*
 * Builds the game's part of the state dump: small functions that read one area of the running game
 * and return it as JSON. RegisterGameStateSections hands them to StateDump under fixed names, and
 * UnregisterGameStateSections takes the same names out again through kSections. The functions look
 * up their data through singleton instances or the engine's active scene at the time of the call,
 * and keep nothing between calls. Where a manager or scene is absent they return null, or an empty
 * array for lists, so a dump can also be taken outside a match.
 */
#include "app/GameStateSections.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "combat/AnimatorParams.h"
#include "combat/EnemyController.h"
#include "combat/FieldOfView.h"
#include "combat/PlayerController.h"
#include "match/GameController.h"
#include "helpers/LevelManager.h"
#include "match/LevelInfoBar.h"
#include "menus/Notification.h"
#include "platform/ads/AdFormat.h"
#include "platform/ads/Ads.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/dump/StateDump.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "platform/input/JoystickController.h"
#include "platform/os/HeadlessOs.h"
#include "platform/os/Os.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/PointerTrigger.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "rage/RageCam.h"
#include "rage/RageMeter.h"
#include "rage/TimeManager.h"
#include "wardrobe/CoinManager.h"
#include "wardrobe/OutfitChanger.h"

namespace NALVEX::Gumbrawl {

namespace {

using Json = platform::StateDump::Json;

Json Vec(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }
Json Rgba(const platform::Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }

// Null when no match controller exists, so callers test the result before reading through it.
GameController* Match() { return GameController::instance.Get(); }

Json MatchSection(platform::Engine&) {
  const GameController* gc = Match();
  if (!gc) return nullptr;
  // The image may be missing; warningShown then reads false instead of failing the whole section.
  const platform::Image* warning = gc->warningImage.Get();
  return {{"levelIndex", gc->LevelIndex()},
          {"subLevelIndex", gc->SubLevelIndex()},
          {"totalLevelPassed", gc->TotalLevelPassed()},
          {"isGameOver", gc->isGameOver},
          {"totalEnemiesCount", gc->totalEnemiesCount},
          {"totalEnemiesKilled", gc->totalEnemiesKilled},
          {"spawnableEnemies", gc->SpawnableEnemies()},
          {"warningShown", warning && warning->Object().ActiveInHierarchy()}};
}

// The ten parameters by name, read with the kind the fighters use them as.
Json Params(const platform::Animator* anim) {
  // Starts as an object, so a fighter without an Animator gives {} and not null.
  Json out = Json::object();
  if (!anim) return out;
  constexpr std::pair<std::string_view, int> kBools[] = {
      {"Move", AnimatorParams::Move}, {"IsFighting", AnimatorParams::IsFighting},
      {"IsBlocking", AnimatorParams::IsBlocking}, {"HitA", AnimatorParams::HitA},
      {"HitB", AnimatorParams::HitB}, {"HitC", AnimatorParams::HitC},
      {"HitD", AnimatorParams::HitD}, {"Win", AnimatorParams::Win}, {"Dead", AnimatorParams::Dead}};
  // A parameter this animator does not have is left out, so a reader can tell "absent" from
  // "false".
  for (const auto& [name, id] : kBools)
    if (anim->HasParameter(id)) out[std::string(name)] = anim->GetBool(id);
  // StateID holds an integer, so it is read apart from the table of booleans above.
  if (anim->HasParameter(AnimatorParams::StateID))
    out["StateID"] = anim->GetInteger(AnimatorParams::StateID);
  return out;
}

Json PlayerSection(platform::Engine&) {
  const GameController* gc = Match();
  // Each link of the chain from controller to player can be null, and either gap makes the section
  // null.
  const PlayerController* player = gc ? gc->player.Get() : nullptr;
  if (!player) return nullptr;
  const platform::Transform& t = player->GetTransform();
  const FieldOfView* finder = player->FOV.Get();
  const platform::SceneObject* target = finder ? finder->target.Get() : nullptr;
  // Both arms of the target choice are wrapped in Json because the conditional operator needs one
  // common type for a path and a null.
  return {{"position", Vec(t.Position())},
          {"yaw", t.EulerAngles().y},
          {"isDead", player->isDead},
          {"target", target ? Json(target->Path()) : Json(nullptr)},
          {"currentMove", static_cast<int>(player->currentMove)},
          {"moveNumber", player->moveNumber},
          {"params", Params(player->Object().GetComponent<platform::Animator>())}};
}

Json EnemiesSection(platform::Engine& engine) {
  // No scene gives an empty list, the same as a scene without enemies.
  Json out = Json::array();
  platform::Scene* scene = engine.ActiveScene();
  if (!scene) return out;
  // Dead enemies are not filtered out; isDead tells them apart. A faceState of 0 can also mean
  // that the enemy has no outfit changer.
  for (const EnemyController* e : scene->FindComponents<EnemyController>())
    out.push_back({{"path", e->Object().Path()},
                   {"isBoss", e->isBoss},
                   {"bossIndex", e->bossIndex},
                   {"isLastEnemy", e->isLastEnemy},
                   {"isDead", e->isDead},
                   {"currentHealth", e->currentHealth},
                   {"faceState", e->outfitChanger ? e->outfitChanger->faceState : 0},
                   {"position", Vec(e->GetTransform().Position())}});
  return out;
}

Json RageSection(platform::Engine&) {
  const RageMeter* meter = RageMeter::instance.Get();
  if (!meter) return nullptr;
  // Only the bar's value depends on the slider; without one, value is null while max and inRage
  // are still reported.
  const platform::Slider* bar = meter->rageMeter.Get();
  return {{"value", bar ? Json(bar->Value()) : Json(nullptr)}, {"max", meter->maxRageValue}, {"inRage", meter->inRage}};
}

// The wallet's balance, in any scene that has a wallet (the menu too).
Json CoinsSection(platform::Engine&) {
  // Null means there is no wallet, which differs from a wallet that holds 0 coins.
  const CoinManager* wallet = CoinManager::instance.Get();
  return wallet ? Json(wallet->Coins()) : Json(nullptr);
}

Json SlowMotionSection(platform::Engine&) {
  const TimeManager* time = TimeManager::instance.Get();
  if (!time) return nullptr;
  return {{"isActive", time->isActive}, {"isSlow", time->isSlow}};
}

Json CameraSection(platform::Engine&) {
  const GameController* gc = Match();
  // A non-null cam implies a non-null gc, which is why gc->joystick below is read without another
  // test.
  const RageCam* cam = gc ? gc->rageCam.Get() : nullptr;
  if (!cam) return nullptr;
  Json out = {{"position", Vec(cam->GetTransform().Position())},
              {"rotation", Vec(cam->GetTransform().EulerAngles())},
              {"rageCam", {{"isOn", cam->isOn}, {"target", Vec(cam->Target())}, {"damping", cam->Damping()}}}};
  // The key is written in both branches, so joystickCamera is present whenever the section is not
  // null.
  if (const platform::JoystickController* stick = gc->joystick.Get())
    out["joystickCamera"] = {{"enabled", stick->cameraControlOn},
                             {"steeringTurn", stick->steeringTurn},
                             {"followOffset", Vec(stick->followOffset)},
                             {"lookAtOffset", Vec(stick->lookAtOffset)}};
  else
    out["joystickCamera"] = nullptr;
  return out;
}

Json EnvironmentSection(platform::Engine& engine) {
  platform::Scene* scene = engine.ActiveScene();
  if (!scene) return nullptr;
  const platform::RenderSettings& rs = platform::RenderSettings::Of(*scene);
  // The sun is optional: without one its path reads null and the fog values are still given.
  const platform::Light* sun = rs.sun.Get();
  return {{"sun", sun ? Json(sun->Object().Path()) : Json(nullptr)},
          {"fog",
           {{"on", rs.fog}, {"start", rs.fogStartDistance}, {"end", rs.fogEndDistance}, {"color", Rgba(rs.fogColor)}}}};
}

Json LevelInfoSection(platform::Engine&) {
  Json out = Json::array();
  const GameController* gc = Match();
  if (!gc) return out;
  for (const auto& ref : gc->LevelsInfo()) {
    const LevelInfoBar* cell = ref.Get();
    // Empty references are skipped without a placeholder, so an index in the output can be lower
    // than the cell's index in LevelsInfo().
    if (!cell) continue;
    // A cell without an image counts as not completed, and one without a rectangle gets a null
    // height.
    const platform::Image* face = cell->image.Get();
    const platform::UiRect* rect = cell->Object().GetComponent<platform::UiRect>();
    // A won wave's cell is green; every other cell is white.
    const bool completed = face && face->color.r == 0.f && face->color.g == 1.f && face->color.b == 0.f;
    out.push_back({{"completed", completed},
                   {"current", cell->CurrentLevel()},
                   {"boss", cell->BossLevel()},
                   {"height", rect ? Json(rect->Size().y) : Json(nullptr)}});
  }
  return out;
}

// The toasts on screen now, oldest first.
Json ToastsSection(platform::Engine& engine) {
  Json out = Json::array();
  platform::Scene* scene = engine.ActiveScene();
  if (!scene) return out;
  for (const Notification* toast : scene->FindComponents<Notification>()) {
    const platform::Text* label = toast->notificationText.Get();
    // A toast without a label still adds an empty string, so the array's length equals the number
    // of toasts found.
    out.push_back(label ? label->text : std::string());
  }
  return out;
}

// What the game asked of the operating system (recorded only by the headless backend).
Json OsSection(platform::Engine&) {
  // The cast yields null for any other backend, and the section then reads null, which differs
  // from a headless run with nothing shared or opened.
  const auto* os = dynamic_cast<const platform::HeadlessOs*>(&platform::Os::Backend());
  if (!os) return nullptr;
  return {{"shares", os->SharedTexts()}, {"opened", os->OpenedUrls()}};
}

Json LoadingSection(platform::Engine&) {
  const NALVEX::Helpers::LevelManager* loader = NALVEX::Helpers::LevelManager::instance.Get();
  if (!loader) return nullptr;
  const platform::SceneObject* screen = loader->loadingScreen.Get();
  const platform::Slider* bar = loader->loadingBar.Get();
  const platform::SceneObject* next = loader->sceneActivationButton.Get();
  // The screen and the button count as shown only if they exist and are active together with their
  // ancestors, so a button under a hidden parent reads false.
  return {{"screenShown", screen && screen->ActiveInHierarchy()},
          {"bar", bar ? Json(bar->Value()) : Json(nullptr)},
          {"continueShown", next && next->ActiveInHierarchy()}};
}

// The simulated advertisement over the game, if any; `held` says the game's frames stand still.
Json AdScreenSection(platform::Engine& engine) {
  platform::AdService* service = platform::Ads::Service();
  // Without an ad service a default-constructed screen stands in, so the code below needs no null
  // test. The held flag comes from the engine and is reported either way.
  const platform::SimulatedAdScreen screen = service ? service->Screen() : platform::SimulatedAdScreen{};
  Json out = {{"showing", screen.showing}, {"held", engine.FrameHeld()}};
  // The remaining keys describe a running advertisement and appear only while one is showing.
  if (!screen.showing) return out;
  out["format"] = platform::AdFormatName(screen.format);
  out["unitId"] = screen.unitId;
  out["secondsLeft"] = screen.secondsLeft;
  out["closeAvailable"] = screen.closeAvailable;
  out["rewardEarned"] = screen.rewardEarned;
  return out;
}

// What a player would call the element: the control on its object wins over its picture.
const char* UiKind(const platform::Graphic& g) {
  const platform::SceneObject& o = g.Object();
  // The order of the tests decides: an object with both a Button and a Slider is a "button", and a
  // Text whose own object carries a Button is a "button" too. Only a graphic with no control
  // beside it is named by its own class.
  if (o.GetComponent<platform::Button>()) return "button";
  if (o.GetComponent<platform::Slider>()) return "slider";
  if (o.GetComponent<platform::ScrollView>()) return "scrollView";
  if (o.GetComponent<platform::Joystick>()) return "joystick";
  if (o.GetComponent<platform::PointerTrigger>()) return "control";
  if (dynamic_cast<const platform::Text*>(&g)) return "text";
  return "image";
}

// Rounds to two decimals to keep the numbers in the dump short: 0.126 becomes 12.6, then 13, then
// 0.13.
float Round2(float v) { return std::round(v * 100.f) / 100.f; }

// Every graphic the live screen canvases draw or that takes pointers, in draw order (the
// last is topmost). Rectangles are [x, y, width, height] in pixels from the screen's top-left,
// y down, cut to the clipping ancestors (a scroll view's viewport); one cut away entirely is
// left out.
Json UiSection(platform::Engine& engine) {
  Json out = Json::array();
  platform::Scene* scene = engine.ActiveScene();
  const platform::UiSystem* ui = scene ? scene->FindService<platform::UiSystem>() : nullptr;
  if (!ui) return out;
  // Screen rectangles have y growing upwards, while the dump counts down from the top, so the
  // height is needed to flip them.
  const float screenHeight = platform::Input::ScreenSize().y;
  for (platform::Graphic* g : ui->DrawOrder()) {
    platform::SceneObject& o = g->Object();
    platform::UiRect* rect = o.GetComponent<platform::UiRect>();
    if (!rect) continue;
    std::optional<platform::Rect2D> box = rect->ScreenRect();
    if (!box) continue;
    bool clipped = false;
    // The walk begins at the parent, so an element's own clipsChildren does not cut the element
    // itself. It goes on to the root, so nested clipping areas narrow the box one after another.
    for (const platform::Transform* t = o.GetTransform().Parent(); t; t = t->Parent()) {
      platform::UiRect* clip = t->Object().GetComponent<platform::UiRect>();
      if (!clip || !clip->clipsChildren) continue;
      const std::optional<platform::Rect2D> c = clip->ScreenRect();
      if (!c) continue;
      // Intersects the two boxes. A span of 100 to 300 under a clip of 150 to 250 becomes 150 to
      // 250; a span of 300 to 400 under a clip of 100 to 200 becomes min 300 and max 200, a width
      // of -100.
      const platform::Rect2D cut{glm::max(box->min, c->min), glm::min(box->max, c->max)};
      if (cut != *box) clipped = true;
      box = cut;
    }
    // Boxes that do not overlap leave a negative size and touching ones leave zero; both mean that
    // nothing is visible.
    if (box->Width() <= 0.f || box->Height() <= 0.f) continue;
    const float alpha = g->EffectiveColor().a;
    // The graphic must be a raycast target itself, and the opacity groups must let it take
    // pointers as well.
    const bool pointer = g->raycastTarget && platform::OpacityGroup::BlocksPointerAt(o);
    // A fully transparent graphic is kept if it takes pointers, because it can still receive or
    // block a touch.
    if (alpha <= 0.f && !pointer) continue;
    Json e = {{"path", o.Path()},
              {"kind", UiKind(*g)},
              {"rect", Json::array({Round2(box->min.x), Round2(screenHeight - box->max.y), Round2(box->Width()),
                                    Round2(box->Height())})},
              {"pointer", pointer},
              {"alpha", Round2(alpha)}};
    // Written only when an ancestor really cut the box, so a missing key means that the rectangle
    // is whole.
    if (clipped) e["clipped"] = true;
    if (const auto* text = dynamic_cast<const platform::Text*>(g)) e["text"] = text->text;
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace

// Must hold every name that RegisterGameStateSections adds. A name left out here would stay
// registered after UnregisterGameStateSections and leak into a later run in the same process.
constexpr const char* kSections[] = {"match",  "player", "enemies", "rage",        "slowMotion", "camera",
                                     "environment", "levelInfo", "toasts", "os", "loading", "audioPaused",
                                     "adScreen", "coins", "ui"};

void UnregisterGameStateSections() {
  for (const char* name : kSections) platform::StateDump::RemoveSection(name);
}

// Only hands over the functions; no game data is read here, so this can run before an engine or
// scene exists. A new section needs its name in kSections too.
void RegisterGameStateSections() {
  platform::StateDump::AddSection("match", MatchSection);
  platform::StateDump::AddSection("player", PlayerSection);
  platform::StateDump::AddSection("enemies", EnemiesSection);
  platform::StateDump::AddSection("rage", RageSection);
  platform::StateDump::AddSection("slowMotion", SlowMotionSection);
  platform::StateDump::AddSection("camera", CameraSection);
  platform::StateDump::AddSection("environment", EnvironmentSection);
  platform::StateDump::AddSection("levelInfo", LevelInfoSection);
  platform::StateDump::AddSection("toasts", ToastsSection);
  platform::StateDump::AddSection("os", OsSection);
  platform::StateDump::AddSection("loading", LoadingSection);
  platform::StateDump::AddSection("audioPaused", [](platform::Engine&) { return Json(platform::AudioSystem::IsPaused()); });
  platform::StateDump::AddSection("adScreen", AdScreenSection);
  platform::StateDump::AddSection("coins", CoinsSection);
  platform::StateDump::AddSection("ui", UiSection);
}

}  // namespace NALVEX::Gumbrawl
