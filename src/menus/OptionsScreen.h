#pragma once
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace NALVEX::Gumbrawl {

/// The options screen: sections (Controls, Seeing, Hearing) of rows, each row one option of
/// GameOptions. A toggle flips its option, a slider sets it in steps of kSliderStep, a key row
/// waits for the next key (or gamepad button) pressed and takes it; reset brings every option
/// back to its default. Every change is stored (and flushed) at once, the rows show it, and
/// `onOptionsChanged` lets the scene put it into effect. Fields are scene values.
class OptionsScreen : public platform::Component {
 public:
  static constexpr int kSliderStep = 5;
  /// Shown on a key row while it waits for a key.
  static constexpr const char* kPressAKey = "PRESS A KEY";
  static constexpr const char* kPressAButton = "PRESS A BUTTON";

  struct Row {
    /// The option's key (GameOptions).
    std::string key;
    /// Toggles and key rows: what is clicked. Sliders: unset.
    platform::Ref<platform::Button> button;
    /// Sliders: the slider (its range is the option's).
    platform::Ref<platform::Slider> slider;
    /// What the row reads: "ON"/"OFF", "120%", the key's name.
    platform::Ref<platform::Text> value;
    /// Toggles: the button's picture, green while on.
    platform::Ref<platform::Image> face;
  };

  struct Section {
    platform::Ref<platform::SceneObject> panel;
    platform::Ref<platform::Button> tab;
    platform::Ref<platform::Text> tabText;
  };

  std::vector<Row> rows;
  std::vector<Section> sections;
  platform::Ref<platform::Button> resetButton;
  /// Invoked after every change the player makes here (a reset included).
  platform::Event<> onOptionsChanged;

  OptionsScreen();

  /// Shows section `index` (0 Controls, 1 Seeing, 2 Hearing) and hides the others.
  void ShowSection(int index);
  int ShownSection() const { return shownSection; }
  /// Every option back to its default, stored at once.
  void ResetToDefaults();
  /// The rows read the stored options again.
  void Refresh();
  /// The key row of `key` waiting for a key or button now; empty when none waits.
  const std::string& Capturing() const { return capturing; }

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  void Bind();
  void Flip(const Row& row);
  void Slide(const Row& row, float value);
  void StartCapture(const Row& row);
  void StopCapture();
  void TakeKey(const std::string& name);
  void Changed();
  void ShowRow(const Row& row);

  int shownSection = 0;
  std::string capturing;
  bool bound = false;
};

}  // namespace NALVEX::Gumbrawl
