/*
 * Checks where HorizontalLayout puts its children, against screen pixels worked out by hand, and
 * that the incremental layout pass agrees with a full one. The tests build rectangles through
 * UiFixture on its 800 × 600 canvas, then either call Arrange() on the layout or run a frame,
 * whose layout pass picks up the changes. The last test compares two like trees with each other
 * instead of with fixed numbers, so both must get the same changes in the same order.
 */
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/HorizontalLayout.h"

using namespace platform;

namespace {

using HorizontalLayoutTest = UiFixture;

// Left edges and bottoms of the children, in screen pixels.
std::vector<glm::vec2> Corners(const SceneObject& parent) {
  std::vector<glm::vec2> out;
  // Inactive children are skipped, so an index in the result equals the sibling index only while
  // the children before it are active. An active child must have a UiRect with a screen rectangle,
  // since both are dereferenced unchecked.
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
  // Inside the padding lie 260..540 across and 260..340 up. The 70 spare pixels give lefts of 260,
  // 260 + 35 and 260 + 70. Vertically each child is aligned by its own height: centred on 300, the
  // picture of 40 starts at 280 and a cell of 60 at 270, while the boss cell of 80 fills the
  // space.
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
    // Offsets from the first child: 40 + 5 puts Cell0 at 45, then 20 + 5 for each step.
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
  // A's 50 plus the spacing of 10. B's pivot is its lower right corner, so a layout that put the
  // pivot there instead of the left edge would be off by B's width of 30.
  EXPECT_NEAR(b.ScreenRect()->min.x, 250 + 60, 1e-3f);
  EXPECT_NEAR(b.ScreenRect()->max.y, 350, 1e-3f);

  a.GetTransform().SetAsLastSibling();  // B, C, A
  b.Object().SetActive(false);          // C, A
  Frames(1);
  // The hidden B leaves neither its width nor a second spacing behind: A follows C at 40 + 10.
  EXPECT_NEAR(c.ScreenRect()->min.x, 250, 1e-3f);
  EXPECT_NEAR(a.ScreenRect()->min.x, 250 + 50, 1e-3f);

  // C stays active but gives up its slot, so A starts the row although it is the last sibling.
  c.ignoreLayout = true;
  c.SetAnchoredPosition({0, 0});
  Frames(1);
  EXPECT_NEAR(a.ScreenRect()->min.x, 250, 1e-3f);
}

TEST_F(HorizontalLayoutTest, ControlledHeightAndFittedWidth) {
  // Anchor and pivot sit on the screen's left edge, so that edge stays at 0 while the row widens;
  // a centred pivot would push it 25 to the left.
  UiRect& row = MakeRect("Row", {10, 100}, {0, 0}, nullptr, {0, .5f}, {0, .5f});
  auto& layout = row.Object().AddComponent<HorizontalLayout>();
  layout.padding = {5, 5, 10, 10};
  layout.childControlHeight = true;
  layout.fitWidthToChildren = true;
  UiRect& a = MakeRect("A", {20, 5}, {0, 0}, &row.Object());
  MakeRect("B", {30, 5}, {0, 0}, &row.Object());
  // Width goes from the children to the row, 5 + 20 + 30 + 5 = 60, and height from the row to the
  // children, 100 - 10 - 10 = 80.
  layout.Arrange();
  EXPECT_FLOAT_EQ(row.Size().x, 60.f);
  EXPECT_FLOAT_EQ(a.Size().y, 80.f);
  EXPECT_NEAR(a.ScreenRect()->min.x, 5, 1e-3f) << "the row grew from its pivot on the left";
}

// The layout pass looks only where something changed. Two like trees get the same changes, one
// laid out as the pass goes, the other with every object marked for a look first (the plain
// walk): after each change every rectangle stands bit for bit where the plain walk puts it.
TEST_F(HorizontalLayoutTest, LookingOnlyWhereSomethingChangedPlacesAsTheWholeWalk) {
  struct Tree {
    SceneObject* canvas;
    UiRect *panel, *stretched, *corner, *row, *cellA, *cellB, *hidden, *late = nullptr;
    HorizontalLayout* layout;
  };
  const auto build = [&](const std::string& name) {
    Tree t{};
    t.canvas = &MakeCanvas(name);
    t.panel = &MakeRect("Panel", {400, 300}, {10, -20}, t.canvas);
    // Once the anchors span the parent, the -20 is a margin: 380 × 280 in the 400 × 300 panel.
    // This size therefore follows the panel's.
    t.stretched = &MakeRect("Stretched", {-20, -20}, {0, 0}, &t.panel->Object());
    t.stretched->SetAnchors({0, 0}, {1, 1});
    t.corner = &MakeRect("Corner", {30, 30}, {-5, -5}, &t.stretched->Object(), {1, 1}, {1, 1});
    t.row = &MakeRect("Row", {200, 40}, {0, 20}, &t.panel->Object(), {0.5f, 0}, {0.5f, 0});
    t.layout = &t.row->Object().AddComponent<HorizontalLayout>();
    t.layout->spacing = 4;
    t.cellA = &MakeRect("A", {30, 20}, {0, 0}, &t.row->Object());
    t.cellB = &MakeRect("B", {50, 20}, {0, 0}, &t.row->Object());
    t.hidden = &MakeRect("Hidden", {10, 10}, {0, 0}, &t.stretched->Object(), {0, 0}, {0, 0});
    t.hidden->Object().SetActive(false);
    return t;
  };
  Tree fast = build("Fast"), whole = build("Whole");
  // A lambda cannot name itself, so it is handed in as self to recurse. Children() includes
  // inactive objects, so hidden ones are marked too.
  const auto markAll = [](auto& self, Transform& t) -> void {
    t.MarkLayoutStale();
    for (Transform* c : t.Children()) self(self, *c);
  };
  const auto places = [](auto& self, const Transform& t, std::vector<glm::vec3>& out) -> void {
    out.push_back(t.LocalPosition());
    if (const UiRect* r = t.Object().GetComponent<UiRect>()) out.push_back(glm::vec3(r->Size(), 0.f));
    for (const Transform* c : t.Children()) self(self, *c, out);
  };
  // The changes pile up on the same two trees, so their order matters: late must be made before it
  // is moved, and the last one destroys the component that stretched points to.
  const std::vector<std::pair<const char*, std::function<void(Tree&)>>> changes = {
      {"nothing", [](Tree&) {}},
      {"a parent resized", [](Tree& t) { t.panel->SetSizeDelta({360, 280}); }},
      {"a parent's pivot moved", [](Tree& t) { t.stretched->SetPivot({0, 1}); }},
      {"a rectangle moved by its Transform", [](Tree& t) { t.corner->GetTransform().SetLocalPosition({3.3f, 4.7f, 0}); }},
      {"moved while hidden, then shown", [](Tree& t) {
         t.hidden->GetTransform().SetLocalPosition({7, 7, 0});
         t.hidden->Object().SetActive(true);
       }},
      {"a layout's spacing", [](Tree& t) { t.layout->spacing = 9; }},
      {"a cell resized", [](Tree& t) { t.cellA->SetSizeDelta({44, 20}); }},
      {"a cell hidden", [](Tree& t) { t.cellA->Object().SetActive(false); }},
      {"a rectangle made under a settled one", [&](Tree& t) {
         t.late = &MakeRect("Late", {12, 12}, {6, 6}, &t.corner->Object(), {0, 0}, {0, 0});
       }},
      {"moved under another parent", [](Tree& t) { t.late->GetTransform().SetParent(&t.cellB->GetTransform(), false); }},
      {"the screen resized", [](Tree& t) { t.canvas->GetComponent<Canvas>()->screenSize = {1024, 768}; }},
      {"a rectangle taken off its object", [&](Tree& t) {
         scene->Destroy(*t.stretched);
         Frames(1);
       }},
  };
  for (const auto& [what, change] : changes) {
    change(fast);
    change(whole);
    markAll(markAll, whole.canvas->GetTransform());
    Ui().UpdateLayout();
    std::vector<glm::vec3> fastPlaces, wholePlaces;
    places(places, fast.canvas->GetTransform(), fastPlaces);
    places(places, whole.canvas->GetTransform(), wholePlaces);
    // The lengths must agree first, because memcmp reads the fast list's length from both.
    // Comparing bytes is stricter than ==, which takes 0 and -0 as equal.
    ASSERT_EQ(fastPlaces.size(), wholePlaces.size()) << what;
    EXPECT_EQ(std::memcmp(fastPlaces.data(), wholePlaces.data(), fastPlaces.size() * sizeof(glm::vec3)), 0) << what;
  }
}

}  // namespace
