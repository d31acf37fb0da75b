/*
 * Presses and lifts a script's finger on a UI control and checks that the control hears both
 * events. A press has to last over many frames and over separate scripts, since the tests run
 * several of them against the fixture's one engine.
 */
#include <string>

#include "platform/backends/headless/HeadlessRunner.h"
#include "platform/backends/headless/Script.h"
#include "platform/ui/PointerTrigger.h"
#include "ui/UiFixture.h"

using namespace platform;

namespace {

// A hold control (the attack control) pressed and released by a script's finger.
class PointerScriptTest : public UiFixture {
 protected:
  int Run(std::string_view text) {
    std::string error;
    auto script = Script::Parse(text, "s", error);
    EXPECT_TRUE(script) << error;
    // Each call makes a new runner, so a finger put down in one call has to be remembered outside
    // the runner for the next call to lift it.
    HeadlessRunner runner(*engine);
    return script ? runner.RunScript(*script, nullptr) : -1;
  }
};

TEST_F(PointerScriptTest, FingerDownHoldsTheControlUnderItUntilLifted) {
  UiRect& rect = MakeRect("Attack", {100, 100}, {200, -150});
  rect.Object().AddComponent<Image>();
  auto& trigger = rect.Object().AddComponent<PointerTrigger>();
  bool held = false;
  trigger.onPointerDown.AddListener([&](const PointerEventData&) { held = true; });
  trigger.onPointerUp.AddListener([&](const PointerEventData&) { held = false; });

  // The frame after the command lets the press reach the trigger before the test looks at `held`.
  EXPECT_EQ(Run("frames 1\npointer-down Canvas/Attack\nframes 1"), 0);
  EXPECT_TRUE(held);
  EXPECT_EQ(Run("frames 30"), 0);
  EXPECT_TRUE(held) << "a finger held down keeps the control pressed";
  // Lifted by plain name although it was put down by path: both forms find the same object.
  EXPECT_EQ(Run("pointer-up Attack\nframes 1"), 0);
  EXPECT_FALSE(held);
}

TEST_F(PointerScriptTest, MissingObjectIsARunTimeFailure) {
  LogCapture logs;
  // The text parses well, because object names are looked up when the command runs; the failure is
  // counted in the result and logged.
  EXPECT_EQ(Run("pointer-down Nowhere\nframes 1"), 1);
  EXPECT_TRUE(logs.Contains("pointer-down: no active object 'Nowhere'"));
}

}  // namespace
