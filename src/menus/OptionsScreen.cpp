/*
 * Connects rows of buttons and sliders to the stored options and keeps what they read in step with
 * the store. Bind attaches the listeners once; after that a click or drag goes through Flip, Slide
 * or StartCapture, writes the option and ends in Changed, which redraws the rows and then notifies
 * the scene. Key capture spans frames: StartCapture arms the input, OnUpdate polls it and TakeKey
 * stores the result. The capturing key is the single record of a wait, so at most one row waits at
 * a time.
 */
#include "menus/OptionsScreen.h"

#include <cctype>
#include <cmath>

#include "menus/GameOptions.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/storage/Settings.h"

namespace NALVEX::Gumbrawl {

namespace {

using Kind = GameOptions::Kind;

const platform::Color kOn = platform::ColorFromBytes(90, 210, 90);
const platform::Color kOff = platform::ColorFromBytes(170, 175, 185);
const platform::Color kTabShown{1.f, 1.f, 1.f, 1.f};
const platform::Color kTabHidden = platform::ColorFromBytes(120, 128, 150);

platform::Settings& Store() { return platform::Engine::Current().GetSettings(); }

std::string Upper(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is required: std::toupper is undefined for negative char values
  // other than EOF.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// What a key row reads while its option keeps the default keys.
const char* DefaultKeys(std::string_view key) {
  if (key == GameOptions::KeyUp) return "W / UP";
  if (key == GameOptions::KeyDown) return "S / DOWN";
  if (key == GameOptions::KeyLeft) return "A / LEFT";
  if (key == GameOptions::KeyRight) return "D / RIGHT";
  if (key == GameOptions::KeyAttack) return "SPACE / J";
  return "A";
}

}  // namespace

OptionsScreen::OptionsScreen() {
  RegisterCall("ResetToDefaults", &OptionsScreen::ResetToDefaults);
  RegisterCall("ShowSection", &OptionsScreen::ShowSection);
}

// ShowSection returns early when there are no sections, so the separate Refresh still fills the
// rows in that case.
void OptionsScreen::OnEnable() {
  Bind();
  ShowSection(0);
  Refresh();
}

void OptionsScreen::OnStart() { Refresh(); }

// OnUpdate is what collects a captured key, so a wait must not outlive the enabled screen.
void OptionsScreen::OnDisable() { StopCapture(); }

void OptionsScreen::Bind() {
  // The screen can be enabled many times; adding the listeners twice would make one click flip a
  // toggle and flip it back.
  if (bound) return;
  bound = true;
  // Listeners hold a Ref and an index instead of a Row pointer, and check both before use, since
  // the screen may be gone or the row list changed by the time they run.
  const platform::Ref<OptionsScreen> self(*this);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    const GameOptions::Info* info = GameOptions::Find(row.key);
    if (!info) {
      platform::Log::Write("OptionsScreen: no option is called " + platform::Log::Excerpt(row.key));
      continue;
    }
    if (row.slider) {
      // The range is set before the listener is added, so setting it up cannot reach Slide and
      // overwrite a stored value.
      row.slider->SetWholeNumbers(true);
      row.slider->SetMinValue(static_cast<float>(info->min));
      row.slider->SetMaxValue(static_cast<float>(info->max));
      row.slider->onValueChanged.AddListener([self, i](float value) {
        if (self && i < self->rows.size()) self->Slide(self->rows[i], value);
      });
    } else if (row.button) {
      const bool toggle = info->kind == Kind::Toggle;
      row.button->onClick.AddListener([self, i, toggle] {
        if (!self || i >= self->rows.size()) return;
        if (toggle)
          self->Flip(self->rows[i]);
        else
          self->StartCapture(self->rows[i]);
      });
    }
  }
  for (std::size_t s = 0; s < sections.size(); ++s)
    if (sections[s].tab)
      sections[s].tab->onClick.AddListener([self, s] {
        if (self) self->ShowSection(static_cast<int>(s));
      });
  if (resetButton)
    resetButton->onClick.AddListener([self] {
      if (self) self->ResetToDefaults();
    });
}

void OptionsScreen::ShowSection(int index) {
  // An index out of range leaves the current section as it is.
  if (index < 0 || index >= static_cast<int>(sections.size())) return;
  shownSection = index;
  for (std::size_t s = 0; s < sections.size(); ++s) {
    const bool shown = static_cast<int>(s) == index;
    if (sections[s].panel) sections[s].panel->SetActive(shown);
    if (sections[s].tab) sections[s].tab->normalColor = shown ? kTabShown : kTabHidden;
  }
  // A key waiting on a section no longer shown would be taken unseen.
  StopCapture();
  Refresh();
}

void OptionsScreen::Refresh() {
  for (const Row& row : rows) ShowRow(row);
}

void OptionsScreen::ShowRow(const Row& row) {
  const GameOptions::Info* info = GameOptions::Find(row.key);
  if (!info) return;
  std::string text;
  switch (info->kind) {
    case Kind::Toggle: {
      const bool on = GameOptions::Int(Store(), row.key) == 1;
      text = on ? "ON" : "OFF";
      if (row.face) row.face->color = on ? kOn : kOff;
      break;
    }
    case Kind::Percent: {
      const int value = GameOptions::Int(Store(), row.key);
      // Setting the value with a notification would call Slide again from inside a redraw.
      if (row.slider) row.slider->SetValueWithoutNotify(static_cast<float>(value));
      text = std::to_string(value) + "%";
      break;
    }
    case Kind::KeyName:
    case Kind::PadButton: {
      // The waiting row shows its prompt in place of the stored name, so a Refresh during a wait
      // keeps the prompt up.
      if (capturing == row.key) {
        text = info->kind == Kind::PadButton ? kPressAButton : kPressAKey;
        break;
      }
      const std::string name = GameOptions::Text(Store(), row.key);
      text = name.empty() ? DefaultKeys(row.key) : Upper(name);
      break;
    }
  }
  if (row.value) row.value->SetText(std::move(text));
}

void OptionsScreen::Flip(const Row& row) {
  StopCapture();
  const int now = GameOptions::Int(Store(), row.key);
  // A stored value other than 1 reads as OFF and so flips to 1.
  GameOptions::SetInt(Store(), row.key, now == 1 ? 0 : 1);
  Changed();
}

void OptionsScreen::Slide(const Row& row, float value) {
  const GameOptions::Info* info = GameOptions::Find(row.key);
  if (!info) return;
  // Steps of five from the bottom of the range: a drag makes a handful of changes, not one a pixel.
  const int steps = static_cast<int>(std::lround((value - static_cast<float>(info->min)) / kSliderStep));
  const int snapped = std::min(info->max, info->min + steps * kSliderStep);
  // Nothing new to store, but the handle may rest between steps; redrawing the row puts it back on
  // the stored value without raising onOptionsChanged.
  if (snapped == GameOptions::Int(Store(), row.key)) {
    ShowRow(row);
    return;
  }
  GameOptions::SetInt(Store(), row.key, snapped);
  Changed();
}

void OptionsScreen::StartCapture(const Row& row) {
  // Must be read before StopCapture, which clears the key it compares with.
  const bool again = capturing == row.key;
  StopCapture();
  if (again) {  // a second click on the waiting row gives up
    Refresh();
    return;
  }
  capturing = row.key;
  // Find is used unchecked here because Bind attaches clicks only to rows whose key it found; a
  // row's key must stay a known one afterwards.
  if (GameOptions::Find(row.key)->kind == Kind::PadButton)
    platform::Input::CaptureNextPadButton();
  else
    platform::Input::CaptureNextKey();
  Refresh();
}

void OptionsScreen::StopCapture() {
  // Ends the input capture only if this screen began one, so callers can use it freely when
  // nothing waits.
  if (capturing.empty()) return;
  capturing.clear();
  platform::Input::EndCapture();
}

void OptionsScreen::OnUpdate() {
  if (capturing.empty()) return;
  const platform::Input::Capture result = platform::Input::CaptureResult();
  const bool pad = GameOptions::Find(capturing)->kind == Kind::PadButton;
  switch (result.state) {
    case platform::Input::Capture::State::Taken:
      TakeKey(std::string(pad ? platform::Input::PadButtonName(result.button) : platform::Input::KeyName(result.key)));
      break;
    // Either way no key is coming: the wait ends and the row goes back to the stored key's name.
    case platform::Input::Capture::State::Cancelled:
    case platform::Input::Capture::State::Idle:
      StopCapture();
      Refresh();
      break;
    case platform::Input::Capture::State::Waiting:
      break;
  }
}

void OptionsScreen::TakeKey(const std::string& name) {
  // A copy is needed because StopCapture empties the member before the option is written.
  const std::string key = capturing;
  StopCapture();
  if (GameOptions::Find(key)->kind == Kind::KeyName)
    GameOptions::ChooseKey(Store(), key, name);  // a key does one thing: another action that had it lets go
  else
    GameOptions::SetText(Store(), key, name);
  Changed();
}

void OptionsScreen::ResetToDefaults() {
  StopCapture();
  GameOptions::ResetToDefaults(Store());
  Changed();
}

// All rows are redrawn because one change can touch several: a chosen key may be taken from
// another action, and a reset covers every option. Listeners run last, when both the store and the
// rows are up to date.
void OptionsScreen::Changed() {
  Refresh();
  onOptionsChanged.Invoke();
}

}  // namespace NALVEX::Gumbrawl
