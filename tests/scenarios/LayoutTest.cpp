#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameStateSections.h"
#include "combat/EnemyController.h"
#include "combat/PlayerController.h"
#include "fighters/FighterRig.h"
#include "match/GameController.h"
#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backends/desktop/AdOverlay.h"
#include "platform/backends/desktop/TextCache.h"
#include "platform/backends/desktop/UiDrawer.h"
#include "platform/dump/StateDump.h"
#include "platform/input/Input.h"
#include "platform/os/HeadlessOs.h"
#include "platform/os/Os.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "rage/RageCam.h"
#include "menus/GameOptions.h"
#include "scenes/MenuScene.h"
#include "scenes/SampleScene.h"
#include "scenarios/QuickAdNetwork.h"

// Every screen of the game at the five screen shapes, read from the state dump's `ui` section:
// nothing may leave the screen, and nothing may overlap anything else except by these rules:
//   - an element and its own ancestors or descendants (a label on its button, a tile in its list);
//   - a backdrop: an element as wide or as tall as the screen (a veil, a header strip, a floor glow);
//   - what is out of sight: wholly under an opaque element drawn after it (the menu under a
//     loading screen), or not drawn at all (alpha 0).
// Between waves and in the wardrobe the player's fighter, as the main camera sees it, counts as
// an element too: the menu's title and buttons must leave it in view. The desktop's notices
// ("Copied to the clipboard", drawn by its overlay over the game) count where a screen offers a
// share, their size estimated from the text. A label counts where its glyphs are drawn (its
// font measured as the renderer measures it, less the line's room above the capitals and below
// the baseline), so a text that outgrows its rectangle shows.
// Each shape is walked twice: with every option at its default, and with the options that move
// or grow the interface at their limits (left-handed, the largest controls, 150 % text, the
// high-contrast sign).
namespace {

using Json = platform::StateDump::Json;

struct Box {
  float x0, y0, x1, y1;  // pixels, y down
  float Area() const { return std::max(0.f, x1 - x0) * std::max(0.f, y1 - y0); }
};

Box Intersection(const Box& a, const Box& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

struct Element {
  std::string path;
  std::string kind;
  Box box;
  float alpha = 1.f;
  bool clipped = false;
};

bool AncestorOf(const std::string& a, const std::string& b) {
  return b.size() > a.size() && b.compare(0, a.size(), a) == 0 && b[a.size()] == '/';
}

struct ScreenShape {
  int width, height;
  bool options = false;  // the options at their limits
};

std::string Name(const ScreenShape& s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height) + (s.options ? "_options" : "");
}

class LayoutTest : public ::testing::TestWithParam<ScreenShape> {
 protected:
  static constexpr double kStep = 1.0 / 60.0;

  void SetUp() override {
    NALVEX::Gumbrawl::MenuScene::Register();
    NALVEX::Gumbrawl::SampleScene::Register();
    NALVEX::Gumbrawl::RegisterGameStateSections();
    platform::AudioSystem::SetPaused(false);
    InstallQuickAdNetwork();
    platform::Os::SetBackend(std::make_unique<platform::HeadlessOs>());
    engine = std::make_unique<platform::Engine>(platform::Engine::Def{.seed = 7, .settings = nullptr});
    platform::Input::SetScreenSize({static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)});
    if (GetParam().options) {
      using NALVEX::Gumbrawl::GameOptions;
      platform::Settings& store = engine->GetSettings();
      for (const auto& [key, value] : {std::pair{GameOptions::LeftHanded, 1}, {GameOptions::ControlsSize, 160},
                                       {GameOptions::ControlsOpacity, 20}, {GameOptions::TextSize, 150},
                                       {GameOptions::HighContrastSign, 1}})
        ASSERT_TRUE(GameOptions::SetInt(store, key, value)) << key;
    }
    std::string error;
    text = platform::TextCache::Create({}, error);
    ASSERT_TRUE(text) << error;
  }
  void TearDown() override {
    text.reset();
    platform::Text::SetSizeScale(1.f);
    engine.reset();
    NALVEX::Gumbrawl::UnregisterGameStateSections();
    platform::Ads::Install(nullptr);
    platform::Os::SetBackend(nullptr);
    platform::AudioSystem::SetPaused(false);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(kStep);
  }
  platform::Scene& Active() { return *engine->ActiveScene(); }
  void Click(const std::string& name) {
    platform::SceneObject* o = Active().Find(name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(Active().Service<platform::UiSystem>().Click(*o)) << name;
  }
  bool Shown(const std::string& name) { return Active().Find(name) != nullptr; }

  std::vector<Element> Elements() {
    std::vector<Element> out;
    const Json dump = platform::StateDump::Build(*engine);
    for (const Json& e : dump.at("ui")) {
      const Json& r = e.at("rect");
      const float x = r[0], y = r[1], w = r[2], h = r[3];
      Element element{e.at("path"), e.at("kind"), {x, y, x + w, y + h}, e.at("alpha"), e.value("clipped", false)};
      if (element.kind == "text") element.box = Glyphs(element);
      out.push_back(std::move(element));
    }
    return out;
  }

  // DejaVu Sans: ascent 0.93 em over a cap height of 0.73 em, descent 0.24 em.
  static constexpr float kAboveCaps = 0.18f, kBelowBaseline = 0.2f;

  // Where a label's glyphs are drawn on screen (pixels, y down), cut by what clips its rectangle.
  Box Glyphs(const Element& e) {
    platform::SceneObject* o = Active().Find(e.path);
    const platform::Text* label = o ? o->GetComponent<platform::Text>() : nullptr;
    platform::UiRect* rect = o ? o->GetComponent<platform::UiRect>() : nullptr;
    const std::optional<platform::Rect2D> screen = rect ? rect->ScreenRect() : std::nullopt;
    if (!label || !screen) return e.box;
    const platform::Rect2D local = rect->LocalRect();
    if (local.Width() <= 0.f) return e.box;
    const float ppu = screen->Width() / local.Width();
    const std::optional<platform::Rect2D> block = platform::UiDrawer::LabelBlock(*label, local, ppu, *text);
    if (!block) return e.box;
    const float h = static_cast<float>(GetParam().height);
    const glm::vec2 lo = screen->min + (block->min - local.min) * ppu, hi = screen->min + (block->max - local.min) * ppu;
    // The block holds a line's whole height; its ink starts under the room kept for accents
    // and ends near the baseline (the font's ascent over cap height, and its descent).
    const float em = label->DrawnFontSize() * ppu;
    Box glyphs{lo.x, h - hi.y + kAboveCaps * em, hi.x, h - lo.y - kBelowBaseline * em};
    return e.clipped ? Intersection(glyphs, e.box) : glyphs;
  }

  // The player's fighter as the main camera frames it, an upright box around its body.
  Element Fighter() {
    auto* gc = NALVEX::Gumbrawl::GameController::instance.Get();
    const platform::Camera* camera = gc ? gc->rageCam->Object().GetComponent<platform::Camera>() : nullptr;
    const glm::vec2 screen = platform::Input::ScreenSize();
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    const glm::vec3 feet = gc->player->GetTransform().Position();
    const float half = 0.3f, height = NALVEX::Gumbrawl::FighterRig::kHeight;
    for (float dx : {-half, half})
      for (float dz : {-half, half})
        for (float y : {0.f, height}) {
          const glm::vec3 v = camera->WorldToViewportPoint(feet + glm::vec3(dx, y, dz), screen.x / screen.y);
          const float px = v.x * screen.x, py = (1.f - v.y) * screen.y;
          box = {std::min(box.x0, px), std::min(box.y0, py), std::max(box.x1, px), std::max(box.y1, py)};
        }
    return {"(the player's fighter)", "fighter", box, 1.f, false};
  }

  // The desktop overlay's notice over the game, as a plated line of text.
  static std::vector<Element> Notices(glm::vec2 screen) {
    platform::AdOverlay overlay;
    overlay.Notify("Copied to the clipboard");
    std::vector<Element> out;
    for (const platform::AdOverlay::Label& l : overlay.Compose(screen).labels) {
      const float halfW = 0.3f * l.pixelSize * static_cast<float>(l.text.size()) + l.padding;
      const float halfH = 0.6f * l.pixelSize + l.padding;
      const float cy = screen.y - l.centre.y;
      out.push_back({"(desktop notice)", "notice", {l.centre.x - halfW, cy - halfH, l.centre.x + halfW, cy + halfH}, 1.f});
    }
    return out;
  }

  // Checks one screen; failures name the screen, the size and the elements.
  void Check(const std::string& screenName, bool withFighter = false, bool withNotice = false) {
    std::vector<Element> all = Elements();
    if (withFighter) all.push_back(Fighter());
    if (withNotice)
      for (const Element& e : Notices(platform::Input::ScreenSize())) all.push_back(e);
    const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
    constexpr float kSlack = 0.5f;  // rounding of the dump
    const auto backdrop = [&](const Element& e) {
      return e.kind != "fighter" && (e.box.x1 - e.box.x0 >= w - kSlack || e.box.y1 - e.box.y0 >= h - kSlack);
    };
    // Out of sight: wholly under an opaque element drawn later (the fighter is drawn first of all).
    std::vector<bool> hidden(all.size(), false);
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i].alpha <= 0.f) hidden[i] = true;
      for (std::size_t j = i + 1; j < all.size() && !hidden[i]; ++j) {
        if (all[j].kind == "fighter" || all[j].kind == "text" || all[j].kind == "notice" || all[j].alpha < 0.95f)
          continue;
        const Box cut = Intersection(all[i].box, all[j].box);
        if (cut.Area() >= all[i].box.Area() - 1.f) hidden[i] = true;
      }
    }
    std::ostringstream problems;
    for (std::size_t i = 0; i < all.size(); ++i) {
      const Element& a = all[i];
      if (hidden[i]) continue;
      if (a.box.x0 < -kSlack || a.box.y0 < -kSlack || a.box.x1 > w + kSlack || a.box.y1 > h + kSlack)
        problems << "\n  off screen: " << a.path << " [" << a.box.x0 << ", " << a.box.y0 << " .. " << a.box.x1 << ", "
                 << a.box.y1 << "]";
      if (backdrop(a)) continue;
      for (std::size_t j = i + 1; j < all.size(); ++j) {
        const Element& b = all[j];
        if (hidden[j] || backdrop(b) || AncestorOf(a.path, b.path) || AncestorOf(b.path, a.path)) continue;
        const Box cut = Intersection(a.box, b.box);
        if (cut.x1 - cut.x0 <= kSlack || cut.y1 - cut.y0 <= kSlack) continue;
        problems << "\n  overlap: " << a.path << " [" << a.box.x0 << ", " << a.box.y0 << " .. " << a.box.x1 << ", "
                 << a.box.y1 << "] and " << b.path << " [" << b.box.x0 << ", " << b.box.y0 << " .. " << b.box.x1
                 << ", " << b.box.y1 << "]";
      }
    }
    const std::string found = problems.str();
    EXPECT_TRUE(found.empty()) << screenName << " at " << Name(GetParam()) << ":" << found;
  }

  std::unique_ptr<platform::Engine> engine;
  std::unique_ptr<platform::TextCache> text;
};

TEST_P(LayoutTest, MenuSceneLoadingScreenAndAdvertisementVeil) {
  ASSERT_TRUE(engine->LoadScene(NALVEX::Gumbrawl::MenuScene::kName));
  Frames(2);
  Check("the menu");
  Click("ShareButton");  // a share's toast
  Frames(2);
  Check("the menu with a toast and the desktop's notice of the share", false, true);
  Frames(60 * 4);
  Click("PlayButton");
  Frames(1);
  ASSERT_TRUE(Shown("LoadingBar"));
  Check("the loading screen, loading");
  Frames(8);
  ASSERT_TRUE(Shown("ContinueButton"));
  Check("the loading screen, ready");
}

TEST_P(LayoutTest, GameSceneMenuFightAndScoreBoard) {
  ASSERT_TRUE(engine->LoadScene(NALVEX::Gumbrawl::SampleScene::kName));
  Frames(60 * 3);  // the camera glides to the front of the fighter
  Check("the game scene's menu", true, true);

  Click("VideoCoinsButton");
  Frames(2);
  ASSERT_TRUE(Shown("Canvas/Loading"));
  Check("the game scene's menu while an advertisement loads");
  Frames(60 * 3);  // the advertisement shows and closes itself; its coins come with a toast
  ASSERT_FALSE(Shown("Canvas/Loading"));

  Click("WardrobeButton");
  Frames(60 * 2);
  Check("the wardrobe, outfits", true);
  Click("Item_03");
  Frames(1);
  ASSERT_TRUE(Shown("BuyButton"));
  Click("BuyButton");  // 1000 coins are not enough
  Frames(2);
  Check("the wardrobe with a toast", true);
  Click("PropTab");
  Frames(30);
  Check("the wardrobe, props", true);
  Click("BackButton");
  Frames(60 * 4);

  Click("PlayButton");
  Frames(60);
  Active().FindIncludingInactive("WarningImage")->SetActive(true);  // an attack's warning
  Check("the fight, with the warning sign");
  {
    // Which corner each control takes, how opaque it is and which sign draws.
    std::map<std::string, Element> seen;
    for (const Element& e : Elements()) seen.emplace(e.path, e);
    const bool options = GetParam().options;
    ASSERT_TRUE(seen.count("Canvas/Controls/Joystick") && seen.count("Canvas/Controls/AttackButton"));
    const Element& stick = seen.at("Canvas/Controls/Joystick");
    const Element& attack = seen.at("Canvas/Controls/AttackButton");
    EXPECT_EQ(stick.box.x0 > attack.box.x1, options) << "left-handed puts the stick on the right";
    EXPECT_FLOAT_EQ(stick.alpha, options ? 0.2f : 1.f);
    EXPECT_FLOAT_EQ(attack.alpha, options ? 0.2f : 1.f);
    EXPECT_GT(stick.box.x1 - stick.box.x0, 0.f);
    EXPECT_EQ(seen.count("Canvas/Hud/WarningImage/HighContrast"), options ? 1u : 0u);
    EXPECT_EQ(seen.count("Canvas/Hud/WarningImage"), options ? 0u : 1u) << "the plain sign gives way";
  }
  Active().FindIncludingInactive("WarningImage")->SetActive(false);

  auto* gc = NALVEX::Gumbrawl::GameController::instance.Get();
  for (int i = 0; i < 60 * 60 && !Shown("NextWaveButton"); ++i) {
    if (!gc->isGameOver)
      for (auto* e : Active().FindComponents<NALVEX::Gumbrawl::EnemyController>())
        if (!e->isDead && e->Object().ActiveInHierarchy()) e->TakeHit(0, e->currentHealth + 1);
    Frames(1);
  }
  ASSERT_TRUE(Shown("NextWaveButton"));
  Frames(30);
  Check("the score board");
  Click("NextWaveButton");
  Frames(60 * 3);
  Click("RestartButton");
  Frames(1);
  Check("the game scene's loading screen, loading");
  Frames(8);
  ASSERT_TRUE(Shown("ContinueButton"));
  Check("the game scene's loading screen, ready");
}

// The boss wave's banner, with the rage bar full and the slow motion of its end.
TEST_P(LayoutTest, BossWaveBanner) {
  platform::Settings& s = engine->GetSettings();
  s.SetInt("LevelIndex", 0);
  s.SetInt("SubLevelIndex", 4);  // level 0 ends with its fifth wave
  ASSERT_TRUE(engine->LoadScene(NALVEX::Gumbrawl::SampleScene::kName));
  Frames(60);
  Click("PlayButton");
  Frames(10);
  ASSERT_TRUE(Shown("Canvas/Controls/BossFight"));
  Check("the boss wave's banner");
}

// The player's largest controls, swapped for the left hand, set through the options screen.
TEST_P(LayoutTest, TheFightWithTheLargestControlsLeftHanded) {
  if (GetParam().options) GTEST_SKIP() << "the options start at their limits here already";
  ASSERT_TRUE(engine->LoadScene(NALVEX::Gumbrawl::SampleScene::kName));
  Frames(60);
  Click("OptionsButton");
  Frames(30);
  Click("OptionLeftHandedToggle");
  Active().FindIncludingInactive("OptionControlsSizeSlider")->GetComponent<platform::Slider>()->SetValue(160.f);
  Click("OptionsBackButton");
  Frames(30);
  Click("PlayButton");
  Frames(60);
  const auto x = [&](const char* path) {
    for (const Element& e : Elements())
      if (e.path == path) return (e.box.x0 + e.box.x1) / 2;
    ADD_FAILURE() << path << " is not drawn";
    return 0.f;
  };
  EXPECT_GT(x("Canvas/Controls/Joystick"), x("Canvas/Controls/AttackButton")) << "the stick is on the right";
  Active().FindIncludingInactive("WarningImage")->SetActive(true);
  Check("the fight with the largest controls, left-handed, and the warning sign");
}

// The options screen, each of its sections, over the menu scene and over the game scene's menu;
// the controls' section also while a key row waits for a key (its longest text).
TEST_P(LayoutTest, OptionsScreenEverySectionInBothScenes) {
  for (const char* sceneName : {NALVEX::Gumbrawl::MenuScene::kName, NALVEX::Gumbrawl::SampleScene::kName}) {
    ASSERT_TRUE(engine->LoadScene(sceneName));
    Frames(60 * 3);
    Click("OptionsButton");
    Frames(30);  // the hand-over: the menu closes, the options open
    ASSERT_TRUE(Shown("Canvas/Options"));
    const std::string where = std::string(" over ") + sceneName;
    Click("OptionKeyAttackButton");
    Frames(1);
    Check("the options' controls, waiting for a key" + where);
    for (const char* tab : {"OptionsSeeingTab", "OptionsHearingTab", "OptionsControlsTab"}) {
      Click(tab);
      Frames(2);
      Check(std::string("the options after ") + tab + where);
    }
    Click("OptionsBackButton");
    Frames(30);
    ASSERT_FALSE(Shown("Canvas/Options"));
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutTest,
                         ::testing::Values(ScreenShape{1280, 720}, ScreenShape{2340, 1080}, ScreenShape{1024, 768},
                                           ScreenShape{2560, 1080}, ScreenShape{720, 1280},
                                           ScreenShape{1280, 720, true}, ScreenShape{2340, 1080, true},
                                           ScreenShape{1024, 768, true}, ScreenShape{2560, 1080, true},
                                           ScreenShape{720, 1280, true}),
                         [](const ::testing::TestParamInfo<ScreenShape>& info) { return Name(info.param); });

}  // namespace
