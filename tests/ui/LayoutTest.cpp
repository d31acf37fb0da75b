/*
 * Checks where HorizontalLayout puts its children and how it sizes them and itself, using screen
 * pixels with y pointing up. The tests build a row with MakeRect, run the layout either directly
 * through Arrange or by letting a frame pass, then read the screen rectangles. Order, visibility
 * or layout flags changed in between show up only after the next pass.
 */
#include <vector>

#include "UiFixture.h"
#include "platform/ui/HorizontalLayout.h"

using namespace platform;

namespace {

using HorizontalLayoutTest = UiFixture;

// Left edges and bottoms of the children, in screen pixels.
std::vector<glm::vec2> Corners(const SceneObject& parent) {
  std::vector<glm::vec2> out;
  // Children come in sibling order and inactive ones are skipped, so an index counts active
  // children only.
  for (Transform* t : parent.GetTransform().Children())
    if (t->Object().ActiveSelf()) out.push_back(t->Object().GetComponent<UiRect>()->ScreenRect()->min);
  return out;
}

// The wave progress bar: a picture, four 20 × 60 cells and a 20 × 80 boss cell, a picture.
TEST_F(HorizontalLayoutTest, ChildrenSitInSiblingOrderWithSpacingAndAlignment) {
  UiRect& bar = MakeRect("Bar", {300, 100});  // pixels 250..550 across, 250..350 up
  auto& layout = bar.Object().AddComponent<HorizontalLayout>();
  layout.spacing = 5;
  layout.padding = {10, 10, 10, 10};
  MakeRect("Current", {40, 40}, {0, 0}, &bar.Object());
  for (int i = 0; i < 5; ++i)
    MakeRect("Cell" + std::to_string(i), {20, i == 4 ? 80.f : 60.f}, {0, 0}, &bar.Object());
  MakeRect("Next", {40, 40}, {0, 0}, &bar.Object());
  // Row width 40 + 5×20 + 40 + 6×5 = 210 of 280 inside the padding: 70 to spare.
  struct Case {
    Alignment alignment;
    float firstLeft;
    std::vector<float> bottoms;  // Current, Cell0, Cell4
  };
  // The padded area spans 260..540 across and 260..340 up. The 70 spare pixels go right of the
  // row, half to each side, or left of it: 260, 295, 330. Bottoms follow from the heights 40, 60
  // and 80, so the boss cell fills the height and stays at 260.
  const Case cases[] = {
      {Alignment::UpperLeft, 260, {300, 280, 260}},
      {Alignment::MiddleCenter, 295, {280, 270, 260}},
      {Alignment::LowerRight, 330, {260, 260, 260}},
  };
  for (const Case& c : cases) {
    layout.childAlignment = c.alignment;
    layout.Arrange();
    const std::vector<glm::vec2> at = Corners(bar.Object());
    ASSERT_EQ(at.size(), 7u);
    // Offsets from the row's left edge: 40 + 5 for the picture, then 20 + 5 for each cell.
    const float lefts[] = {0, 45, 70, 95, 120, 145, 170};
    for (std::size_t i = 0; i < at.size(); ++i)
      EXPECT_NEAR(at[i].x, c.firstLeft + lefts[i], 1e-3f) << static_cast<int>(c.alignment) << " child " << i;
    EXPECT_NEAR(at[0].y, c.bottoms[0], 1e-3f);
    EXPECT_NEAR(at[1].y, c.bottoms[1], 1e-3f);
    EXPECT_NEAR(at[5].y, c.bottoms[2], 1e-3f);
  }
}

TEST_F(HorizontalLayoutTest, SiblingMovesInactiveChildrenAndPivotsAreHonoured) {
  UiRect& bar = MakeRect("Bar", {300, 100});
  bar.Object().AddComponent<HorizontalLayout>().spacing = 10;
  UiRect& a = MakeRect("A", {50, 20}, {0, 0}, &bar.Object());
  UiRect& b = MakeRect("B", {30, 20}, {0, 0}, &bar.Object(), {.5f, .5f}, {1, 0});  // odd pivot
  UiRect& c = MakeRect("C", {40, 20}, {0, 0}, &bar.Object());
  Frames(1);  // the layout pass
  EXPECT_NEAR(b.ScreenRect()->min.x, 250 + 60, 1e-3f);
  EXPECT_NEAR(b.ScreenRect()->max.y, 350, 1e-3f);

  a.GetTransform().SetAsLastSibling();  // B, C, A
  b.Object().SetActive(false);          // C, A
  // The inactive B takes neither width nor spacing, so A follows C at 40 + 10.
  Frames(1);
  EXPECT_NEAR(c.ScreenRect()->min.x, 250, 1e-3f);
  EXPECT_NEAR(a.ScreenRect()->min.x, 250 + 50, 1e-3f);

  // C stays active but leaves the row, so A moves to the left edge.
  c.ignoreLayout = true;
  c.SetAnchoredPosition({0, 0});
  Frames(1);
  EXPECT_NEAR(a.ScreenRect()->min.x, 250, 1e-3f);
}

TEST_F(HorizontalLayoutTest, ControlledHeightAndFittedWidth) {
  UiRect& row = MakeRect("Row", {10, 100}, {0, 0}, nullptr, {0, .5f}, {0, .5f});
  auto& layout = row.Object().AddComponent<HorizontalLayout>();
  layout.padding = {5, 5, 10, 10};
  layout.childControlHeight = true;
  layout.fitWidthToChildren = true;
  UiRect& a = MakeRect("A", {20, 5}, {0, 0}, &row.Object());
  MakeRect("B", {30, 5}, {0, 0}, &row.Object());
  layout.Arrange();
  // 5 + 20 + 30 + 5: the padding and both children replace the initial width of 10.
  EXPECT_FLOAT_EQ(row.Size().x, 60.f);
  EXPECT_FLOAT_EQ(a.Size().y, 80.f);
  EXPECT_NEAR(a.ScreenRect()->min.x, 5, 1e-3f) << "the row grew from its pivot on the left";
}

}  // namespace
