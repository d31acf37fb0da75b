/*
 * Checks how physical keys and pad buttons are turned into the keys the game reads. Device key
 * states pass through the bindings, so a key bound to the attack shows up as space, while states
 * set with SetKeyState skip the bindings. A changed state is read after a frame has run. The
 * capture tests cover choosing a new key or button: a capture waits, takes or cancels on an input,
 * and holds its result until it is ended or replaced.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "platform/input/Input.h"

using namespace platform;

namespace {

// What the game reads while one device key is pressed: both axes and the attack key.
struct Reading {
  float horizontal, vertical;
  bool attack;
  // Exact float comparison is enough here, since the expected axes are just -1, 0 or 1.
  bool operator==(const Reading&) const = default;
};

class KeyBindingsTest : public EngineFixture {
 protected:
  // Goes in as a device key but reads the game's side, where space stands for the attack whatever
  // key is bound to it. The release and second frame leave nothing held for the next press.
  Reading Press(Key key) {
    Input::SetDeviceKeyState(key, true);
    Frames(1);
    const Reading r{Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"), Input::GetKey(Key::Space)};
    Input::SetDeviceKeyState(key, false);
    Frames(1);
    return r;
  }
};

TEST_F(KeyBindingsTest, ChosenKeysReplaceTheDefaultsAndMoveToTheNewestAction) {
  struct Step {
    const char* what;
    KeyAction action;
    Key key;  // Key::None: back to the defaults
    std::vector<std::pair<Key, Reading>> presses;
  };
  const Step steps[] = {
      {"defaults: J attacks like space, the arrows move like WASD", KeyAction::Attack, Key::None,
       {{Key::Space, {0, 0, true}}, {Key::J, {0, 0, true}}, {Key::Up, {0, 1, false}}, {Key::A, {-1, 0, false}}}},
      {"K attacks in place of space and J", KeyAction::Attack, Key::K,
       {{Key::K, {0, 0, true}}, {Key::Space, {0, 0, false}}, {Key::J, {0, 0, false}}}},
      {"I moves up in place of W and the up arrow", KeyAction::Up, Key::I,
       {{Key::I, {0, 1, false}}, {Key::W, {0, 0, false}}, {Key::Up, {0, 0, false}}, {Key::S, {0, -1, false}}}},
      {"K chosen for left leaves the attack, which has its defaults back", KeyAction::Left, Key::K,
       {{Key::K, {-1, 0, false}}, {Key::Space, {0, 0, true}}, {Key::A, {0, 0, false}}, {Key::Left, {0, 0, false}}}},
      {"a default of another action taken: D attacks, right keeps its arrow", KeyAction::Attack, Key::D,
       {{Key::D, {0, 0, true}}, {Key::Right, {1, 0, false}}, {Key::Space, {0, 0, false}}}},
  };
  for (const Step& s : steps) {
    // Binding Key::None also succeeds, and BoundKey then reports None, meaning that the defaults
    // apply.
    ASSERT_TRUE(Input::BindKey(s.action, s.key)) << s.what;
    EXPECT_EQ(Input::BoundKey(s.action), s.key) << s.what;
    for (const auto& [key, want] : s.presses) {
      const Reading got = Press(key);
      // Reading has no stream operator, so gtest would print raw bytes; the message spells out the
      // values.
      EXPECT_EQ(got, want) << s.what << ": " << Input::KeyName(key) << " reads " << got.horizontal << ", "
                           << got.vertical << ", " << got.attack;
    }
  }
  // Later steps must not disturb earlier choices: left still has K after D went to the attack.
  // Down was never bound and keeps both defaults, in this order.
  EXPECT_EQ(Input::BoundKey(KeyAction::Left), Key::K);
  EXPECT_EQ(Input::KeysOf(KeyAction::Right), std::vector<Key>{Key::Right}) << "D is the attack's";
  EXPECT_EQ(Input::KeysOf(KeyAction::Down), (std::vector<Key>{Key::S, Key::Down}));

  // Each press undoes one kind of change: D was taken by the attack, K was chosen for left, and W
  // was replaced by I.
  Input::ResetKeyBindings();
  EXPECT_EQ(Press(Key::D), (Reading{1, 0, false}));
  EXPECT_EQ(Press(Key::K), (Reading{0, 0, false}));
  EXPECT_EQ(Press(Key::W), (Reading{0, 1, false}));
}

TEST_F(KeyBindingsTest, ReservedKeysCannotBeChosen) {
  for (Key key : {Key::Enter, Key::Escape, Key::F11}) {
    EXPECT_FALSE(Input::BindKey(KeyAction::Attack, key)) << Input::KeyName(key);
    // A refused key must leave the action on its defaults, not half bound.
    EXPECT_EQ(Input::BoundKey(KeyAction::Attack), Key::None);
  }
  EXPECT_FALSE(Input::SetPadAttackButton(PadButton::Start));
  EXPECT_EQ(Input::PadAttackButton(), PadButton::A);
}

TEST_F(KeyBindingsTest, AKeyHeldAcrossARebindTakesItsNewMeaningWithoutStickingTheOld) {
  Input::SetDeviceKeyState(Key::Space, true);
  Frames(1);
  ASSERT_TRUE(Input::GetKey(Key::Space));
  // The rebind happens while space is physically down. The game's attack key must drop on the next
  // frame and report a release, as if the player had let go.
  Input::BindKey(KeyAction::Attack, Key::K);
  Frames(1);
  EXPECT_FALSE(Input::GetKey(Key::Space)) << "space no longer attacks, though it is still down";
  EXPECT_TRUE(Input::GetKeyUp(Key::Space));
  Input::SetDeviceKeyState(Key::K, true);
  Frames(1);
  EXPECT_TRUE(Input::GetKey(Key::Space));
  Input::BindKey(KeyAction::Attack, Key::None);  // K down, space down: space attacks again
  Frames(1);
  EXPECT_TRUE(Input::GetKey(Key::Space));
  Input::SetDeviceKeyState(Key::Space, false);
  Input::SetDeviceKeyState(Key::K, false);
  Frames(1);
  EXPECT_FALSE(Input::GetKey(Key::Space));
  // K is checked as well because, once unbound, it is an ordinary key again and could be left held
  // by itself.
  EXPECT_FALSE(Input::GetKey(Key::K));
}

TEST_F(KeyBindingsTest, GameKeysSetDirectlyIgnoreTheBindings) {
  // A bot or a replay holds what the game reads, whatever the player chose.
  Input::BindKey(KeyAction::Attack, Key::K);
  Input::SetKeyState(Key::Space, true);
  Frames(1);
  EXPECT_TRUE(Input::GetKey(Key::Space));
  Input::SetDeviceKeyState(Key::K, true);
  // Two sources now hold the attack, the direct state and the device's K. Dropping one must not
  // release the other's hold.
  Input::SetKeyState(Key::Space, false);
  Frames(1);
  EXPECT_TRUE(Input::GetKey(Key::Space)) << "K still holds it";
  // Clears device keys too: K was never released on its own, yet the attack ends.
  Input::ReleaseAll();
  Frames(1);
  EXPECT_FALSE(Input::GetKey(Key::Space));
}

TEST_F(KeyBindingsTest, ACaptureTakesTheNextKeyPressAndEscapeCancels) {
  struct Case {
    const char* what;
    std::vector<Key> pressed;
    Input::Capture::State state;
    Key taken;
  };
  const Case cases[] = {
      {"a letter is taken", {Key::K}, Input::Capture::State::Taken, Key::K},
      {"Enter and F11 go by, the next key is taken", {Key::Enter, Key::F11, Key::Left}, Input::Capture::State::Taken,
       Key::Left},
      {"escape cancels", {Key::Escape}, Input::Capture::State::Cancelled, Key::None},
  };
  for (const Case& c : cases) {
    Input::CaptureNextKey();
    EXPECT_EQ(Input::CaptureResult().state, Input::Capture::State::Waiting) << c.what;
    std::vector<bool> seen;  // whether the game saw the press or the release
    for (Key key : c.pressed) {
      Input::SetDeviceKeyState(key, true);
      Frames(1);
      bool any = Input::GetKey(key) || Input::GetKeyDown(key);
      Input::SetDeviceKeyState(key, false);
      Frames(1);
      // The release is looked at as well, since a key taken on its press must stay hidden when it
      // comes up, after the capture has stopped waiting.
      seen.push_back(any || Input::GetKeyUp(key));
    }
    EXPECT_EQ(Input::CaptureResult().state, c.state) << c.what;
    EXPECT_EQ(Input::CaptureResult().key, c.taken) << c.what;
    // The captured key (or the cancelling escape) never reaches the game; Enter and F11 do.
    for (std::size_t i = 0; i < c.pressed.size(); ++i) {
      const bool passes = c.pressed[i] == Key::Enter || c.pressed[i] == Key::F11;
      EXPECT_EQ(seen[i], passes) << c.what << ": " << Input::KeyName(c.pressed[i]);
    }
    Input::EndCapture();
    EXPECT_EQ(Input::CaptureResult().state, Input::Capture::State::Idle);
  }
  Input::SetDeviceKeyState(Key::K, true);
  Frames(1);
  EXPECT_TRUE(Input::GetKey(Key::K)) << "with no capture waiting a key is a key";
}

TEST_F(KeyBindingsTest, APadCaptureTakesTheNextButtonAndStartCancels) {
  EXPECT_FALSE(Input::OfferPadButton(PadButton::X)) << "nothing waits";
  Input::CaptureNextKey();
  EXPECT_FALSE(Input::OfferPadButton(PadButton::X)) << "a key capture takes no button";
  Input::CaptureNextPadButton();
  // True means that the capture used the button up. Start returns true below as well, although it
  // cancels instead of being taken.
  EXPECT_TRUE(Input::OfferPadButton(PadButton::RightShoulder));
  EXPECT_EQ(Input::CaptureResult().state, Input::Capture::State::Taken);
  EXPECT_EQ(Input::CaptureResult().button, PadButton::RightShoulder);
  Input::CaptureNextPadButton();
  EXPECT_TRUE(Input::OfferPadButton(PadButton::Start));
  EXPECT_EQ(Input::CaptureResult().state, Input::Capture::State::Cancelled);

  for (PadButton b : {PadButton::A, PadButton::B, PadButton::X, PadButton::Y, PadButton::LeftShoulder,
                      PadButton::RightShoulder, PadButton::Start}) {
    // Starting from Start exposes a lookup that reports success without writing its result, for
    // the six other buttons.
    PadButton back = PadButton::Start;
    ASSERT_TRUE(Input::PadButtonFromName(Input::PadButtonName(b), back));
    EXPECT_EQ(back, b);
  }
  PadButton unused;
  EXPECT_FALSE(Input::PadButtonFromName("trigger", unused));
}

}  // namespace
