/*
 * Checks which widget receives pointer input and which events it hears. Pointer queues positions
 * and presses for one pointer, and Frames lets the UI work through them in order, so several may
 * fall into a single frame. The topmost raycast target under the pointer decides who is hit; a
 * press then stays bound to the widget that took it until release. OverlapTest supplies two
 * overlapping buttons with click counters, while the remaining tests build their own controls and
 * record trigger events.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/PointerTrigger.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

using PointerDispatchTest = UiFixture;

// Two overlapping buttons: "Under" first, "Over" last among the canvas's children.
class OverlapTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // At gives offsets from the screen centre. Under spans -100..100 across and Over 0..100, so x
    // = 60 lies in both and x = -60 only in Under.
    under = &MakeButton("Under", {200, 100}, {0, 0}, underClicks);
    over = &MakeButton("Over", {100, 100}, {50, 0}, overClicks);
  }
  Button* under = nullptr;
  Button* over = nullptr;
  int underClicks = 0;
  int overClicks = 0;
};

TEST_F(OverlapTest, TheTopmostWidgetGetsTheClickAndTheOneUnderItDoesNot) {
  Tap(At(60, 0));  // inside both
  EXPECT_EQ(overClicks, 1);
  EXPECT_EQ(underClicks, 0);
  Tap(At(-60, 0));  // only the one underneath
  EXPECT_EQ(underClicks, 1);

  under->GetTransform().SetAsLastSibling();  // drawn last: now on top
  Tap(At(60, 0));
  EXPECT_EQ(underClicks, 2);
  EXPECT_EQ(overClicks, 1);
}

TEST_F(OverlapTest, ALaterCanvasWithALowerSortOrderIsUnderneath) {
  // This canvas is made after the fixture's, so if creation order decided, its screen-filling
  // button would cover everything.
  SceneObject& back = MakeCanvas("Back", -1);
  int backClicks = 0;
  MakeButton("BackButton", {800, 600}, {0, 0}, backClicks, &back);
  Tap(At(60, 0));
  EXPECT_EQ(overClicks, 1);
  EXPECT_EQ(backClicks, 0);
  Tap(At(300, 250));  // outside the front canvas's buttons
  EXPECT_EQ(backClicks, 1);
  // Raising the order on the live canvas is enough: the next tap already sees it in front.
  back.GetComponent<Canvas>()->sortOrder = 1;
  Tap(At(60, 0));
  EXPECT_EQ(backClicks, 2);
  EXPECT_EQ(overClicks, 1);
}

TEST_F(OverlapTest, AClickIsAPressAndAReleaseOnTheSameWidget) {
  struct Case {
    const char* what;
    glm::vec2 press, release;
    int over, under;
  };
  // A click needs both ends on one widget. In the third row the release lands on Under, but Under
  // never had the press, so neither button counts.
  const Case cases[] = {
      {"press and release on it", At(60, 0), At(80, 10), 1, 0},
      {"dragged off it, released outside", At(60, 0), At(300, 200), 0, 0},
      {"dragged off it onto the one under", At(60, 0), At(-60, 0), 0, 0},
      {"pressed outside, released on it", At(300, 200), At(60, 0), 0, 0},
  };
  for (const Case& c : cases) {
    overClicks = underClicks = 0;
    Pointer(c.press, true);
    Frames(1);
    // The pointer moves while still held, so the UI sees the drag before the release arrives at
    // the same spot.
    Pointer(c.release, true);
    Frames(1);
    Pointer(c.release, false);
    Frames(1);
    EXPECT_EQ(overClicks, c.over) << c.what;
    EXPECT_EQ(underClicks, c.under) << c.what;
  }
}

TEST_F(OverlapTest, APressAndReleaseBetweenTwoFramesStillClicks) {
  // Both events wait in the queue before any frame runs; looking only at the button state once a
  // frame would miss this click.
  Pointer(At(60, 0), true);
  Pointer(At(60, 0), false);
  Frames(1);
  EXPECT_EQ(overClicks, 1);
}

TEST_F(OverlapTest, ButtonsThatCannotBeUsedSwallowOrPassClicksAsTheyShould) {
  struct Case {
    const char* what;
    std::function<void(Button&)> apply;
    int over, under;
  };
  // The image decides whether the pointer is stopped, the button whether the stopped click counts.
  // Turning off the button therefore loses the click, while turning off the image or the whole
  // object lets Under have it.
  const std::vector<Case> cases = {
      {"not interactable: swallows the click", [](Button& b) { b.interactable = false; }, 0, 0},
      {"button switched off: its image still covers", [](Button& b) { b.SetEnabled(false); }, 0, 0},
      {"object inactive: the one under gets it", [](Button& b) { b.Object().SetActive(false); }, 0, 1},
      {"image not a raycast target: passes through",
       [](Button& b) { b.Object().GetComponent<Image>()->raycastTarget = false; }, 0, 1},
      {"image switched off: passes through",
       [](Button& b) { b.Object().GetComponent<Image>()->SetEnabled(false); }, 0, 1},
  };
  for (const Case& c : cases) {
    overClicks = underClicks = 0;
    // Each case leaves one switch off, so all five are restored before the next is applied.
    over->interactable = true;
    over->SetEnabled(true);
    over->Object().SetActive(true);
    over->Object().GetComponent<Image>()->raycastTarget = true;
    over->Object().GetComponent<Image>()->SetEnabled(true);
    c.apply(*over);
    Tap(At(60, 0));
    EXPECT_EQ(overClicks, c.over) << c.what;
    EXPECT_EQ(underClicks, c.under) << c.what;
  }
}

TEST_F(OverlapTest, OpacityGroupsGovernPointersInteractionAndAlpha) {
  // The group has no image, so it catches no pointers itself; it only governs Over, which becomes
  // its child, while Under stays outside.
  SceneObject& group = MakeRect("Group", {800, 600}).Object();
  over->GetTransform().SetParent(&group.GetTransform(), false);
  auto& g = group.AddComponent<OpacityGroup>();

  g.blocksPointer = false;  // a fading pop-up over the controls
  Tap(At(60, 0));
  EXPECT_EQ(overClicks, 0);
  EXPECT_EQ(underClicks, 1) << "the pointer goes through to what lies under";

  g.blocksPointer = true;
  // Blocking and interaction are separate: the tap stops at Over and is lost there, so underClicks
  // keeps its 1 from the tap before.
  g.interactable = false;
  Tap(At(60, 0));
  EXPECT_EQ(overClicks, 0);
  EXPECT_EQ(underClicks, 1) << "still blocks, but the button is off";
  EXPECT_FALSE(over->IsInteractable());
  EXPECT_FALSE(over->Click());
  // The disabled tint is checked after a frame, as the button brings its image up to date there.
  Frames(1);
  EXPECT_EQ(over->Object().GetComponent<Image>()->Tint(), over->disabledColor);

  g.SetEnabled(false);  // a switched-off group has no say
  EXPECT_TRUE(over->IsInteractable());

  // The group's interactable is still false from above, which the check on ignoreParentGroups
  // further down depends on.
  g.SetEnabled(true);
  g.SetAlpha(0.5f);
  auto& inner = over->Object().AddComponent<OpacityGroup>();
  inner.SetAlpha(0.5f);
  Image& image = *over->Object().GetComponent<Image>();
  image.color = ColorFromBytes(255, 255, 255, 255);
  // Nested groups multiply: 0.5 × 0.5. Once the inner one ignores its parents, only its own 0.5 is
  // left.
  EXPECT_FLOAT_EQ(OpacityGroup::AlphaAt(over->Object()), 0.25f);
  inner.ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(OpacityGroup::AlphaAt(over->Object()), 0.5f);
  EXPECT_TRUE(over->IsInteractable()) << "the outer group's interactable=false is ignored too";
  // Alpha is clamped on setting, so a negative value reads back as exactly 0.
  inner.SetAlpha(-3.f);
  EXPECT_EQ(inner.Alpha(), 0.f);
}

TEST_F(OverlapTest, APressedButtonShowsItsPressedTintUntilReleased) {
  Image& image = *over->Object().GetComponent<Image>();
  Pointer(At(60, 0), true);
  Frames(1);
  EXPECT_TRUE(over->IsPressed());
  EXPECT_EQ(image.Tint(), over->pressedColor);
  Pointer(At(60, 0), false);
  Frames(1);
  EXPECT_FALSE(over->IsPressed());
  EXPECT_EQ(image.Tint(), over->normalColor);
  // With the normal tint and no group around it, the image is drawn in its own colour.
  EXPECT_EQ(image.EffectiveColor(), image.color);
}

TEST_F(OverlapTest, ClickHelperClicksByObjectWhateverCoversIt) {
  // This goes straight to the object without a hit test, so neither position nor covering widgets
  // matter.
  EXPECT_TRUE(Ui().Click(under->Object()));
  EXPECT_EQ(underClicks, 1);
  SceneObject& label = MakeRect("Label", {10, 10}).Object();
  label.AddComponent<Text>("hi");
  EXPECT_FALSE(Ui().Click(label)) << "nothing there takes clicks";
  // The point is the centre of the rectangle, here Over's (50, 0), and it is optional, hence the
  // check before it is read.
  const std::optional<glm::vec2> p = UiSystem::ScreenPoint(over->Object());
  ASSERT_TRUE(p);
  EXPECT_EQ(*p, At(50, 0));
}

TEST_F(OverlapTest, ALabelOnAButtonPassesItsPressToTheButton) {
  SceneObject& caption = MakeRect("Caption", {40, 20}, {0, 0}, &over->Object()).Object();
  caption.AddComponent<Text>("Play");
  // The tap lands on the caption, which has no click handler of its own, so the press goes up to
  // the parent button.
  Tap(At(50, 0));
  EXPECT_EQ(overClicks, 1);
}

// The match controls: a joystick-like drag area and an attack control held by a second finger.
TEST_F(PointerDispatchTest, TwoPointersHoldTwoControlsAtOnce) {
  UiRect& attack = MakeRect("Attack", {100, 100}, {300, -200});
  attack.Object().AddComponent<Image>();
  auto& trigger = attack.Object().AddComponent<PointerTrigger>();
  bool attacking = false;
  trigger.onPointerDown.AddListener([&](const PointerEventData&) { attacking = true; });
  trigger.onPointerUp.AddListener([&](const PointerEventData&) { attacking = false; });

  UiRect& pad = MakeRect("Pad", {200, 200}, {-250, -150});
  pad.Object().AddComponent<Image>();
  auto& drags = pad.Object().AddComponent<PointerTrigger>();
  std::vector<glm::vec2> moves;
  drags.onDrag.AddListener([&](const PointerEventData& e) { moves.push_back(e.delta); });

  // The last argument is the pointer's id; each id keeps its own press target, so the two fingers
  // do not disturb each other.
  Pointer(At(-250, -150), true, 1);
  Pointer(At(300, -200), true, 2);
  Frames(1);
  EXPECT_TRUE(attacking);
  Pointer(At(-230, -150), true, 1);  // past the drag threshold
  Pointer(At(-230, -140), true, 1);
  Frames(1);
  // Each delta is measured from the previous position, and two moves within one frame stay two
  // events. The first carries the full 20 pixels, including the part that passed the threshold.
  EXPECT_EQ(moves, (std::vector<glm::vec2>{{20, 0}, {0, 10}}));
  EXPECT_TRUE(attacking) << "the other finger still holds";
  // Only finger 2 lifts. Finger 1 still holds the pad without moving, so no further drag is
  // reported.
  Pointer(At(300, -200), false, 2);
  Frames(1);
  EXPECT_FALSE(attacking);
  EXPECT_TRUE(moves.size() == 2u);
}

TEST_F(PointerDispatchTest, DragEventsFollowThresholdAndOrder) {
  UiRect& area = MakeRect("Area", {400, 400});
  area.Object().AddComponent<Image>();
  auto& t = area.Object().AddComponent<PointerTrigger>();
  std::vector<std::string> log;
  t.onPointerDown.AddListener([&](const PointerEventData&) { log.push_back("down"); });
  t.onPointerUp.AddListener([&](const PointerEventData&) { log.push_back("up"); });
  t.onPointerClick.AddListener([&](const PointerEventData&) { log.push_back("click"); });
  t.onBeginDrag.AddListener([&](const PointerEventData&) { log.push_back("begin"); });
  t.onDrag.AddListener([&](const PointerEventData&) { log.push_back("drag"); });
  t.onEndDrag.AddListener([&](const PointerEventData&) { log.push_back("end"); });

  Pointer(At(0, 0), true);
  Pointer(At(PointerHandler::kDefaultDragThreshold - 1, 0), true);  // under the threshold: no drag yet
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"down"}));
  // Reaching the threshold exactly is enough to start a drag, and that one move gives both the
  // begin and the first drag event.
  Pointer(At(PointerHandler::kDefaultDragThreshold, 0), true);
  Pointer(At(PointerHandler::kDefaultDragThreshold, 0), false);
  Frames(1);
  // Up and click come before the end of the drag. When a different object takes over the drag, as
  // the list does in ScrollViewTest, the pressed tile gets no click.
  EXPECT_EQ(log, (std::vector<std::string>{"down", "begin", "drag", "up", "click", "end"}))
      << "the drag handler is the press handler, so the click stands";
}

TEST_F(PointerDispatchTest, ADestroyedPressTargetHearsNothingMore) {
  int clicks = 0;
  Button& b = MakeButton("Gone", {100, 100}, {0, 0}, clicks);
  Pointer(At(0, 0), true);
  Frames(1);
  // The button goes while the pointer is still down on it. The frame after this carries out the
  // removal, so the release finds no press target; b must not be used from here on.
  scene->Destroy(b.Object());
  Frames(1);
  Pointer(At(0, 0), false);
  Frames(1);
  EXPECT_EQ(clicks, 0);
}

}  // namespace
