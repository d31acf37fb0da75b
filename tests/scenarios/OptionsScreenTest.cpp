// The options screen of the game scene played through its rows, and the options taking effect.
#include <cmath>
#include <string>

#include "SampleSceneFixture.h"
#include "menus/GameOptions.h"
#include "menus/OptionsScreen.h"
#include "platform/input/Input.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "scenes/ControlsLayout.h"

namespace {

using NALVEX::Gumbrawl::ControlsLayout;
using NALVEX::Gumbrawl::GameOptions;
using platform::Input;
using platform::Key;

// Plays the options screen as a player would, by clicks, slider values and key or pad presses,
// then checks an option in up to three places: the text on its row, the value in the engine's
// settings and the effect on the controls, the input bindings or the volume. The helpers rely on
// an option's key also naming its row's objects, as in key + "Slider". Load comes before Open
// because objects are looked up in the loaded scene, while settings can be written before it,
// since the engine exists from SetUp.
class OptionsScreenTest : public SampleSceneFixture {
 protected:
  void Open() {
    Click("OptionsButton");
    HandOver();
    ASSERT_TRUE(Shown("Canvas/Options"));
  }
  void Back() {
    Click("OptionsBackButton");
    HandOver();
    ASSERT_TRUE(Shown("Canvas/Menu"));
  }
  // Object also finds inactive objects, so a row can be read while its tab is hidden.
  std::string Reads(const std::string& key) { return Object(key + "Value").GetComponent<platform::Text>()->GetText(); }
  std::string Stored(const char* key) { return GameOptions::Text(engine->GetSettings(), key); }
  int StoredOption(const char* key) { return GameOptions::Int(engine->GetSettings(), key); }
  // The controls as they are laid out now: which corner the stick takes, and its size.
  ControlsLayout::Options Layout() {
    platform::UiRect& stick = platform::UiRect::Ensure(Object("Canvas/Controls/Joystick"));
    const auto* fade = Object("Canvas/Controls/Joystick").GetComponent<platform::OpacityGroup>();
    // Measured from the scene's objects, not from the settings, so a stored option that was never
    // applied shows up. Anchor x 1 is the right edge. Rounding absorbs float error: a stick 1.4
    // times the base size gives 140, where a plain cast could give 139. With no opacity group the
    // controls count as fully opaque.
    return {.leftHanded = stick.AnchorMin().x == 1.f,
            .sizePercent = static_cast<int>(std::lround(stick.SizeDelta().x / ControlsLayout::kStickSize * 100.f)),
            .opacityPercent = fade ? static_cast<int>(std::lround(fade->Alpha() * 100.f)) : 100};
  }
  // A key typed on the keyboard: down for a frame, then up.
  void Type(Key key) {
    // The frame between down and up lets the scene update while the key is held.
    Input::SetDeviceKeyState(key, true);
    Frames(1);
    Input::SetDeviceKeyState(key, false);
    Frames(1);
  }
};

TEST_F(OptionsScreenTest, TogglesAndSlidersStoreAtOnceTakeEffectAndResetBringsTheDefaultsBack) {
  Load();
  Open();
  EXPECT_EQ(Reads(GameOptions::LeftHanded), "OFF");
  Click("OptionLeftHandedToggle");
  EXPECT_EQ(StoredOption(GameOptions::LeftHanded), 1);
  EXPECT_EQ(Reads(GameOptions::LeftHanded), "ON");
  EXPECT_TRUE(Layout().leftHanded) << "the controls swap while the screen is still up";

  // A drag lands on whole steps of five.
  struct Case {
    const char* key;
    float dragged;
    int stored;
  };
  // Both directions of rounding are covered: 143 is 28.6 steps and goes up to 29, so 145; 21 is
  // 4.2 steps and goes down to 4, so 20. The order matters, as the last case of each option is
  // what the layout is checked against after the loop.
  for (const Case& c : {Case{GameOptions::ControlsSize, 143.f, 145}, Case{GameOptions::ControlsSize, 60.f, 60},
                        Case{GameOptions::ControlsOpacity, 21.f, 20}, Case{GameOptions::ControlsOpacity, 99.f, 100}}) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.dragged));
    // No frame runs before the checks, so the store and the label must change within this call.
    Object(std::string(c.key) + "Slider").GetComponent<platform::Slider>()->SetValue(c.dragged);
    EXPECT_EQ(StoredOption(c.key), c.stored);
    EXPECT_EQ(Reads(c.key), std::to_string(c.stored) + "%");
  }
  EXPECT_EQ(Layout().sizePercent, 60);
  EXPECT_EQ(Layout().opacityPercent, 100);

  Click("OptionsHearingTab");
  EXPECT_FALSE(Shown("Canvas/Options/OptionsControls"));
  Object("OptionMusicVolumeSlider").GetComponent<platform::Slider>()->SetValue(30.f);
  Frames(1);
  EXPECT_FLOAT_EQ(scene->Service<platform::AudioSystem>().BusVolume(platform::AudioBus::Music), 0.3f);

  // Pressed from the hearing tab, yet it must also undo the left-handed layout and the 60% size
  // set on the other tab.
  Click("OptionsResetButton");
  EXPECT_TRUE(GameOptions::AllDefault(engine->GetSettings()));
  EXPECT_EQ(Reads(GameOptions::MusicVolume), "100%");
  EXPECT_FLOAT_EQ(scene->Service<platform::AudioSystem>().BusVolume(platform::AudioBus::Music), 1.f);
  EXPECT_EQ(Layout(), ControlsLayout::Options{});
  Back();
  // -1 is the fallback for an absent key, so neither the options nor the reset wrote this one.
  EXPECT_EQ(engine->GetSettings().GetInt("Sound", -1), -1) << "the game's own keys are not the options'";
}

TEST_F(OptionsScreenTest, AKeyPressedOnARowBecomesItsActionsKeyAndAttacksInTheFight) {
  Load();
  Open();
  Click("OptionKeyUpButton");
  EXPECT_EQ(Reads(GameOptions::KeyUp), "PRESS A KEY");
  Type(Key::K);
  EXPECT_EQ(Stored(GameOptions::KeyUp), "k");
  EXPECT_EQ(Reads(GameOptions::KeyUp), "K");

  // Escape gives up waiting and changes nothing; the screen stays.
  Click("OptionKeyAttackButton");
  Type(Key::Escape);
  EXPECT_EQ(Stored(GameOptions::KeyAttack), "");
  EXPECT_EQ(Reads(GameOptions::KeyAttack), "SPACE / J");
  EXPECT_TRUE(Shown("Canvas/Options"));

  // A key does one thing: taken for the attack, it leaves moving up to its defaults.
  Click("OptionKeyAttackButton");
  Type(Key::K);
  EXPECT_EQ(Stored(GameOptions::KeyAttack), "k");
  EXPECT_EQ(Stored(GameOptions::KeyUp), "");
  EXPECT_EQ(Reads(GameOptions::KeyUp), "W / UP");
  // The gamepad's row takes the next button pressed; Start gives up.
  Click("OptionPadAttackButton");
  EXPECT_EQ(Reads(GameOptions::PadAttack), "PRESS A BUTTON");
  // The waiting row takes Start too, although it binds nothing.
  EXPECT_TRUE(Input::OfferPadButton(platform::PadButton::Start));
  Frames(1);
  EXPECT_EQ(Stored(GameOptions::PadAttack), "");
  Click("OptionPadAttackButton");
  EXPECT_TRUE(Input::OfferPadButton(platform::PadButton::RightShoulder));
  Frames(1);
  EXPECT_EQ(Stored(GameOptions::PadAttack), "rightshoulder");
  EXPECT_EQ(Input::PadAttackButton(), platform::PadButton::RightShoulder);
  Back();

  Click("PlayButton");
  Frames(2);
  auto& reader = *NALVEX::Helpers::InputManager::instance;
  Input::SetDeviceKeyState(Key::K, true);
  Frames(2);
  EXPECT_TRUE(reader.IsAttacking()) << "the chosen key attacks";
  // K goes up before Space goes down; otherwise K alone could keep the attack on and hide what
  // Space does.
  Input::SetDeviceKeyState(Key::K, false);
  Input::SetDeviceKeyState(Key::Space, true);
  Frames(2);
  EXPECT_FALSE(reader.IsAttacking()) << "the default key no longer does";
  Input::SetDeviceKeyState(Key::Space, false);
}

TEST_F(OptionsScreenTest, StoredOptionsTakeEffectAsTheSceneStarts) {
  platform::Settings& store = engine->GetSettings();
  // Everything is stored before Load, so only the scene's start can apply it.
  ASSERT_TRUE(GameOptions::SetInt(store, GameOptions::LeftHanded, 1));
  ASSERT_TRUE(GameOptions::SetInt(store, GameOptions::ControlsSize, 140));
  ASSERT_TRUE(GameOptions::SetText(store, GameOptions::KeyAttack, "k"));
  ASSERT_TRUE(GameOptions::SetText(store, GameOptions::PadAttack, "x"));
  ASSERT_TRUE(GameOptions::SetInt(store, GameOptions::EffectsVolume, 35));
  Load();
  // Opacity was not stored and stays at its default of 100.
  EXPECT_EQ(Layout(), (ControlsLayout::Options{.leftHanded = true, .sizePercent = 140, .opacityPercent = 100}));
  EXPECT_EQ(Input::BoundKey(platform::KeyAction::Attack), Key::K);
  EXPECT_EQ(Input::PadAttackButton(), platform::PadButton::X);
  EXPECT_FLOAT_EQ(scene->Service<platform::AudioSystem>().BusVolume(platform::AudioBus::Effects), 0.35f);
  // Opened only after the effects were checked, which shows they do not depend on visiting the
  // screen.
  Open();
  EXPECT_EQ(Reads(GameOptions::KeyAttack), "K");
  EXPECT_EQ(Reads(GameOptions::PadAttack), "X");
  EXPECT_EQ(Reads(GameOptions::ControlsSize), "140%");
}

}  // namespace
