/*
 * Builds the options screen and connects it to the screen it opens from. Build makes a hidden
 * panel with three tabbed sections and a row per option, where the kind GameOptions gives for the
 * key decides between a toggle, a slider and a key button. Sections and rows are stored in the
 * panel's OptionsScreen. Wire, called after Build, links the opening and back buttons, adds the
 * click sounds and has the options applied whenever the screen reports a change.
 */
#include "scenes/OptionsUi.h"

#include <string>

#include "art/SpriteArt.h"
#include "helpers/AnimPlayer.h"
#include "menus/GameOptions.h"
#include "menus/OptionsScreen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiRect.h"
#include "scenes/OptionEffects.h"
#include "scenes/SceneWiring.h"
#include "scenes/UiBuild.h"

namespace NALVEX::Gumbrawl {

namespace {

using namespace UiBuild;
using platform::Alignment;
using platform::ColorFromBytes;
using platform::Ref;
using platform::SceneObject;

constexpr float kRowWidth = 560.f, kRowHeight = 60.f, kRowStep = 70.f, kFirstRow = -190.f;
// With rows 560 wide the left column spans -580 to -20 and the right one 20 to 580, which leaves
// 40 between them and 60 at either side of a 1280-unit screen.
constexpr float kColumn = 300.f;  // either column's middle from the screen's
// A portrait screen is too narrow for the title between the corner buttons, or for two columns:
// the title goes under them, the tabs under it, and the rows follow in one column.
constexpr float kPortraitTitle = -100.f, kPortraitTabs = -180.f, kPortraitFirstRow = -260.f;

const platform::Color kRowTint = ColorFromBytes(40, 46, 66);
const platform::Color kControlTint = ColorFromBytes(235, 235, 240);

// The key finds the option's kind, names the row's objects and is stored in the Row. It must be
// one GameOptions::Find knows, because BuildRow reads the kind from the result at once.
struct RowSpec {
  const char* key;
  const char* label;
};

// The row of one option: its name on the left, what changes it on the right.
OptionsScreen::Row BuildRow(platform::Scene& scene, SceneObject& section, const RowSpec& spec, glm::vec2 at,
                            glm::vec2 portraitAt) {
  SceneObject& row = Place(scene, spec.key, section, {0.5f, 1.f}, {0.5f, 1.f}, at, {kRowWidth, kRowHeight});
  InPortrait(row, {0.5f, 1.f}, {0.5f, 1.f}, portraitAt, {kRowWidth, kRowHeight});
  Panel(row, kRowTint, false, 0.6f);
  const GameOptions::Kind kind = GameOptions::Find(spec.key)->kind;
  // A toggle is narrow, so its name may run longer.
  const float labelWidth = kind == GameOptions::Kind::Toggle ? 360.f : 270.f;
  // Name and control share the row's 560 units: a toggle starts at 398, after a name ending at
  // 380; a slider starts at 310 and a key button at 318, after a name ending at 290.
  Label(Place(scene, "Label", row, {0.f, 0.5f}, {0.f, 0.5f}, {20.f, 0.f}, {labelWidth, 50.f}), spec.label, 24.f, kWhite,
        Alignment::MiddleLeft);
  // Only the parts this kind uses get set: a slider row leaves button and face empty, a key row
  // leaves slider and face empty.
  OptionsScreen::Row out;
  out.key = spec.key;
  const std::string key = spec.key;
  switch (kind) {
    case GameOptions::Kind::Toggle: {
      SceneObject& toggle = Place(scene, key + "Toggle", row, {1.f, 0.5f}, {1.f, 0.5f}, {-12.f, 0.f}, {150.f, 46.f});
      out.button = ButtonOn(scene, toggle, SpriteArt::kButton, kControlTint, "", 0.f);
      out.face = toggle.GetComponent<platform::Image>();
      out.value = Label(Fill(scene, key + "Value", toggle), "OFF", 24.f, kInk);
      break;
    }
    case GameOptions::Kind::Percent: {
      SceneObject& track = Place(scene, key + "Slider", row, {1.f, 0.5f}, {1.f, 0.5f}, {-106.f, 0.f}, {144.f, 24.f});
      Panel(track, ColorFromBytes(20, 22, 32), true, 0.5f);  // the whole track takes the finger
      SceneObject& fill = Fill(scene, "Fill", Fill(scene, "FillArea", track));
      Panel(fill, ColorFromBytes(120, 180, 250), false, 0.5f);
      // The knob rides the fill's end, so it goes with the value without a place of its own.
      Picture(Place(scene, "Handle", fill, {1.f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {28.f, 40.f}), SpriteArt::kIndicator, kWhite);
      auto& slider = track.AddComponent<platform::Slider>();
      slider.fillRect = platform::UiRect::Ensure(fill);
      out.slider = slider;
      out.value = Label(Place(scene, key + "Value", row, {1.f, 0.5f}, {1.f, 0.5f}, {-12.f, 0.f}, {78.f, 40.f}), "100%",
                        22.f, kWhite, Alignment::MiddleRight);
      break;
    }
    case GameOptions::Kind::KeyName:
    case GameOptions::Kind::PadButton: {
      SceneObject& button = Place(scene, key + "Button", row, {1.f, 0.5f}, {1.f, 0.5f}, {-12.f, 0.f}, {230.f, 46.f});
      out.button = ButtonOn(scene, button, SpriteArt::kButton, kControlTint, "", 0.f);
      out.value = Label(Fill(scene, key + "Value", button), "", 22.f, kInk);
      break;
    }
  }
  return out;
}

// A column of rows at `x`; on a portrait screen every column of a section stands in one, the
// rows from `portraitRow` on.
void BuildColumn(platform::Scene& scene, SceneObject& section, std::initializer_list<RowSpec> specs, float x,
                 int portraitRow, std::vector<OptionsScreen::Row>& rows) {
  float y = kFirstRow;
  // portraitRow counts the rows already above in the single portrait column: 3 gives -260 - 70 × 3
  // = -470, the next place after rows at -260, -330 and -400.
  float portraitY = kPortraitFirstRow - kRowStep * static_cast<float>(portraitRow);
  for (const RowSpec& spec : specs) {
    rows.push_back(BuildRow(scene, section, spec, {x, y}, {0.f, portraitY}));
    y -= kRowStep;
    portraitY -= kRowStep;
  }
}

}  // namespace

OptionsUi::Refs OptionsUi::Build(platform::Scene& scene, SceneObject& canvas) {
  Refs refs;
  SceneObject& panel = Fill(scene, "Options", canvas);
  Picture(panel, "", ColorFromBytes(16, 20, 36), true);  // opaque, and nothing under it takes a tap
  refs.panel = panel;
  SceneObject& title = Place(scene, "OptionsTitle", panel, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -24.f}, {420.f, 64.f});
  Label(title, "OPTIONS", 48.f, ColorFromBytes(255, 220, 60));
  InPortrait(title, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, kPortraitTitle}, {420.f, 64.f});
  SceneObject& back = Place(scene, "OptionsBackButton", panel, {0.f, 1.f}, {0.f, 1.f}, {24.f, -24.f}, {160.f, 64.f});
  refs.backButton = ButtonOn(scene, back, SpriteArt::kButton, kControlTint, "BACK", 28.f);
  SceneObject& reset = Place(scene, "OptionsResetButton", panel, {1.f, 1.f}, {1.f, 1.f}, {-24.f, -24.f}, {240.f, 64.f});
  platform::Button& resetButton = ButtonOn(scene, reset, SpriteArt::kButton, ColorFromBytes(250, 200, 60), "DEFAULTS", 28.f);

  auto& screen = panel.AddComponent<OptionsScreen>();
  screen.resetButton = resetButton;
  // The first string goes into object names, such as OptionsControlsTab, the second onto the tab.
  // The order matters: the code below takes sections 0, 1 and 2 as Controls, Seeing and Hearing.
  const char* kSections[][2] = {{"Controls", "CONTROLS"}, {"Seeing", "SEEING"}, {"Hearing", "HEARING"}};
  for (int i = 0; i < 3; ++i) {
    const std::string name = kSections[i][0];
    SceneObject& tab = Place(scene, "Options" + name + "Tab", panel, {0.5f, 1.f}, {0.5f, 1.f},
                             {260.f * static_cast<float>(i - 1), -110.f}, {240.f, 56.f});
    // Upright, the title ends at -164, the tabs run from -180 to -236 and the rows begin at -260.
    // Tabs 220 wide on centres 230 apart leave 10 between them.
    InPortrait(tab, {0.5f, 1.f}, {0.5f, 1.f}, {230.f * static_cast<float>(i - 1), kPortraitTabs}, {220.f, 56.f});
    OptionsScreen::Section section;
    section.tab = ButtonOn(scene, tab, SpriteArt::kButton, kWhite, "", 0.f);
    section.tabText = Label(Fill(scene, "Label", tab), kSections[i][1], 26.f, kInk);
    section.panel = Fill(scene, "Options" + name, panel);
    screen.sections.push_back(section);
  }
  SceneObject& controls = *screen.sections[0].panel;
  BuildColumn(scene, controls,
              {{GameOptions::LeftHanded, "LEFT-HANDED"},
               {GameOptions::ControlsSize, "CONTROLS SIZE"},
               {GameOptions::ControlsOpacity, "CONTROLS OPACITY"}},
              -kColumn, 0, screen.rows);
  // The 3 passed below is the number of rows in the column above. Adding or removing a row there
  // means changing it, or the two columns overlap or gape in portrait.
  BuildColumn(scene, controls,
              {{GameOptions::KeyUp, "MOVE UP"},
               {GameOptions::KeyDown, "MOVE DOWN"},
               {GameOptions::KeyLeft, "MOVE LEFT"},
               {GameOptions::KeyRight, "MOVE RIGHT"},
               {GameOptions::KeyAttack, "ATTACK"},
               {GameOptions::PadAttack, "GAMEPAD ATTACK"}},
              kColumn, 3, screen.rows);
  BuildColumn(scene, *screen.sections[1].panel,
              {{GameOptions::TextSize, "TEXT SIZE"},
               {GameOptions::HighContrastSign, "HIGH-CONTRAST SIGN"},
               {GameOptions::ReducedFlashing, "REDUCED FLASHING"}},
              0.f, 0, screen.rows);
  SceneObject& hearing = *screen.sections[2].panel;
  BuildColumn(scene, hearing,
              {{GameOptions::EffectsVolume, "EFFECTS VOLUME"},
               {GameOptions::MusicVolume, "MUSIC VOLUME"},
               {GameOptions::WarningCue, "WARNING SOUND"}},
              0.f, 0, screen.rows);
  // The switch on the menu stays the master: say so where the volumes are.
  SceneObject& note = Place(scene, "OptionsSoundNote", hearing, {0.5f, 1.f}, {0.5f, 1.f},
                            {0.f, kFirstRow - 3 * kRowStep - 4.f}, {kRowWidth, 36.f});
  Label(note, "THE SOUND SWITCH SILENCES ALL", 20.f, ColorFromBytes(200, 205, 220));
  // The 3 in both positions counts the Hearing rows: the last ends at -390, or -460 upright, and
  // the note starts 14 lower. Another row needs both raised.
  InPortrait(note, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, kPortraitFirstRow - 3 * kRowStep - 4.f}, {kRowWidth, 36.f});
  refs.screen = screen;
  panel.SetActive(false);
  return refs;
}

// The anchor is also the pivot, so position runs from a corner of the parent to the same corner of
// the button. Without portraitAnchor no portrait placing is set. The text follows the height: 72
// gives 32.4.
platform::Button& OptionsUi::OpenButton(platform::Scene& scene, SceneObject& parent, glm::vec2 anchor, glm::vec2 position,
                                        glm::vec2 size, std::optional<glm::vec2> portraitAnchor,
                                        glm::vec2 portraitPosition) {
  SceneObject& o = Place(scene, "OptionsButton", parent, anchor, anchor, position, size);
  if (portraitAnchor) InPortrait(o, *portraitAnchor, *portraitAnchor, portraitPosition, size);
  return ButtonOn(scene, o, SpriteArt::kButton, ColorFromBytes(170, 200, 240), "OPTIONS", size.y * 0.45f);
}

// Call it once per built panel, since each call adds the listeners again. `open` and the handles
// in refs must be filled. The lambdas copy their Refs, so refs may be a local of the caller.
void OptionsUi::Wire(const Refs& refs, const Ref<platform::Button>& open, const Ref<SceneObject>& from) {
  const Ref<SceneObject> panel = refs.panel;
  // Stays empty when `from` is empty or has no AnimPlayer, which selects the plain opening below.
  const Ref<Helpers::AnimPlayer> fromTransition(from ? from->GetComponent<Helpers::AnimPlayer>() : nullptr);
  const Ref<Helpers::AnimPlayer> optionsTransition = PanelTransition(*refs.panel);
  open->onClick.AddListener([fromTransition, panel] {
    if (fromTransition)
      fromTransition->TogglePanel(panel);
    else if (panel)
      panel->SetActive(true);  // over a screen that does not close: the opening plays as it shows
  });
  // Closing goes through the options' own transition however they were opened, and hands over to
  // `from`; with that empty the button does nothing.
  refs.backButton->onClick.AddListener([optionsTransition, from] {
    if (optionsTransition && from) optionsTransition->TogglePanel(from);
  });
  const Ref<SceneObject> self = refs.panel;
  // The scene is reached through the panel's Ref, so a change reported after the panel is gone
  // applies nothing.
  refs.screen->onOptionsChanged.AddListener([self] {
    if (self) OptionEffects::Apply(platform::Engine::Current().GetSettings(), self->GetScene());
  });
  SceneWiring::ClickSound(open, 3);
  SceneWiring::ClickSound(refs.backButton, 3);
  SceneWiring::ClickSound(refs.screen->resetButton, 1);
  // Walks the lists Build filled, so a new row or tab needs no extra line here.
  for (const OptionsScreen::Row& row : refs.screen->rows) SceneWiring::ClickSound(row.button, 3);
  for (const OptionsScreen::Section& section : refs.screen->sections) SceneWiring::ClickSound(section.tab, 3);
}

}  // namespace NALVEX::Gumbrawl
