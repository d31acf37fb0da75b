/*
 * Checks that a button's Click runs its listeners and returns true only when the button is
 * interactable and enabled and both its object and the parent object are active. One button goes
 * through a table that turns off one condition at a time.
 */
#include "EngineFixture.h"
#include "platform/ui/Button.h"

using namespace platform;

namespace {

using ButtonTest = EngineFixture;

TEST_F(ButtonTest, ClickFiresOnlyWhileInteractableActiveAndEnabled) {
  SceneObject& parent = scene->CreateObject("Panel");
  SceneObject& obj = scene->CreateObject("Play", &parent.GetTransform());
  auto& button = obj.AddComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });

  struct Case {
    const char* what;
    bool interactable, enabled, objectActive, parentActive;
    bool fires;
  };
  const Case cases[] = {
      {"all on", true, true, true, true, true},
      {"not interactable", false, true, true, true, false},
      {"component disabled", true, false, true, true, false},
      {"object inactive", true, true, false, true, false},
      {"parent inactive", true, true, true, false, false},
  };
  for (const Case& c : cases) {
    // Each row sets all four switches, so nothing carries over from the row before.
    button.interactable = c.interactable;
    button.SetEnabled(c.enabled);
    obj.SetActive(c.objectActive);
    parent.SetActive(c.parentActive);
    clicks = 0;
    EXPECT_EQ(button.Click(), c.fires) << c.what;
    EXPECT_EQ(clicks, c.fires ? 1 : 0) << c.what;
  }
}

}  // namespace
