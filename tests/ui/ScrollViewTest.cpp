#include <vector>

#include "UiFixture.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/ScrollView.h"

using namespace platform;

namespace {

// A wardrobe-like list: a 300 × 100 viewport in the middle of the screen (pixels 250..550
// across, 250..350 up) over a row of ten 80 × 80 tiles, padding 10, spacing 10: the row is
// 910 wide, so it scrolls 610. Tile i's centre starts at (300 + 90 i, 300).
class ScrollViewTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    UiRect& viewport = MakeRect("List", {300, 100});
    viewport.Object().AddComponent<Image>();
    view = &viewport.Object().AddComponent<ScrollView>();
    content = &MakeRect("Content", {0, 100}, {0, 0}, &viewport.Object(), {0, 1}, {0, 1});
    auto& row = content->Object().AddComponent<HorizontalLayout>();
    row.padding = {10, 10, 10, 10};
    row.spacing = 10;
    row.fitWidthToChildren = true;
    view->content = content;
    view->vertical = false;
    clicks.assign(10, 0);
    for (int i = 0; i < 10; ++i)
      MakeButton("Item_" + std::to_string(i), {80, 80}, {0, 0}, clicks[static_cast<std::size_t>(i)],
                 &content->Object());
    Frames(1);  // one layout pass
  }
  void Drag(glm::vec2 from, glm::vec2 to, int steps = 4) {
    Pointer(from, true);
    Frames(1);
    for (int s = 1; s <= steps; ++s) {
      Pointer(from + (to - from) * (static_cast<float>(s) / static_cast<float>(steps)), true);
      Frames(1);
    }
    Pointer(to, false);
    Frames(1);
  }
  float Position() { return view->HorizontalNormalizedPosition(); }

  ScrollView* view = nullptr;
  UiRect* content = nullptr;
  std::vector<int> clicks;
};

TEST_F(ScrollViewTest, TheRowIsLaidOutAndTappingATileClicksIt) {
  EXPECT_FLOAT_EQ(content->Size().x, 910.f);
  EXPECT_EQ(Position(), 0.f);
  Tap({300 + 90 * 2, 300});
  EXPECT_EQ(clicks, (std::vector<int>{0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ScrollViewTest, DraggingScrollsAndDoesNotClickTheTileItStartedOn) {
  Drag({300 + 90, 300}, {300 + 90 - 122, 310});
  EXPECT_NEAR(Position(), 122.f / 610.f, 1e-5f);
  EXPECT_EQ(clicks[1], 0);
  EXPECT_NEAR(content->AnchoredPosition().y, 0.f, 1e-5f) << "vertical scrolling is off";
  // Tile 1 now sits 122 further left; tapping where it is clicks it.
  Tap({300 + 90 - 122, 300});
  EXPECT_EQ(clicks[1], 1);
}

TEST_F(ScrollViewTest, MovementIsClampedAtBothEnds) {
  std::vector<glm::vec2> reported;
  view->onValueChanged.AddListener([&](glm::vec2 v) { reported.push_back(v); });
  Drag({500, 300}, {500 - 2000, 300});
  EXPECT_FLOAT_EQ(Position(), 1.f);
  EXPECT_NEAR(content->ScreenRect()->max.x, 550.f, 1e-3f) << "the row's end meets the viewport's";
  Drag({300, 300}, {300 + 2000, 300});
  EXPECT_FLOAT_EQ(Position(), 0.f);
  EXPECT_NEAR(content->ScreenRect()->min.x, 250.f, 1e-3f);
  ASSERT_FALSE(reported.empty());
  EXPECT_FLOAT_EQ(reported.back().x, 0.f);
}

TEST_F(ScrollViewTest, SettingTheNormalizedPositionScrollsBackToTheStart) {
  view->SetHorizontalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->ScreenRect()->min.x, 250.f - 305.f, 1e-3f);
  view->SetHorizontalNormalizedPosition(0.f);
  EXPECT_NEAR(content->ScreenRect()->min.x, 250.f, 1e-3f);
  view->SetHorizontalNormalizedPosition(7.f);
  EXPECT_FLOAT_EQ(Position(), 1.f);
}

TEST_F(ScrollViewTest, TilesOutsideTheViewportTakeNoPointers) {
  // Tile 5 is on the screen at x 710..790 but outside the viewport (250..550).
  Tap({750, 300});
  EXPECT_EQ(clicks[5], 0);
  view->SetHorizontalNormalizedPosition(1.f);  // now tiles 7..9 show
  Tap({550 - 10 - 40, 300});
  EXPECT_EQ(clicks[9], 1);
}

TEST_F(ScrollViewTest, ShortContentStaysAtTheStart) {
  for (int i = 3; i < 10; ++i) content->Object().GetTransform().Child(static_cast<std::size_t>(i)).Object().SetActive(false);
  Frames(1);
  EXPECT_FLOAT_EQ(content->Size().x, 280.f);
  Drag({300, 300}, {200, 300});
  EXPECT_NEAR(content->ScreenRect()->min.x, 250.f, 1e-3f);
  EXPECT_EQ(Position(), 0.f);
}

}  // namespace

namespace {

// The mouse wheel over the list scrolls it sideways, a step a notch (towards the player = back);
// off the list it does nothing.
TEST_F(ScrollViewTest, TheWheelOverTheListScrollsItSideways) {
  Pointer({400, 300}, false);
  Input::AddScroll({0.f, -2.f});
  Frames(1);
  EXPECT_NEAR(Position(), 2.f * ScrollView::kWheelStep / 610.f, 1e-5f);
  Input::AddScroll({0.f, 1.f});
  Frames(1);
  EXPECT_NEAR(Position(), ScrollView::kWheelStep / 610.f, 1e-5f);
  Pointer({100, 100}, false);
  Input::AddScroll({0.f, -1.f});
  Frames(1);
  EXPECT_NEAR(Position(), ScrollView::kWheelStep / 610.f, 1e-5f);
  EXPECT_EQ(clicks, std::vector<int>(10, 0));
}

}  // namespace
