#include <vector>

#include "UiFixture.h"
#include "platform/ui/Slider.h"

using namespace platform;

namespace {

using SliderTest = UiFixture;

TEST_F(SliderTest, ValuesAreClampedExactlyAndRoundedForWholeNumbers) {
  auto& slider = scene->CreateObject("Rage").AddComponent<Slider>();
  slider.SetMaxValue(12);
  struct Case {
    float min, max;
    bool whole;
    float set, want;
  };
  const Case cases[] = {
      {0, 12, false, 11.4f + 1.f, 12.f},  // past the maximum lands exactly on it
      {0, 12, false, -0.3f, 0.f},         // below zero lands exactly on 0
      {0, 12, false, 7.25f, 7.25f},       // no snapping unless asked
      {0, 12, true, 7.25f, 7.f},
      {0, 12, true, 7.5f, 8.f},
      {0, 1, false, 0.9f, 0.9f},
      {-5, 5, false, -9.f, -5.f},
      {3, 3, false, 10.f, 3.f},  // an empty range pins the value
  };
  for (const Case& c : cases) {
    slider.SetMinValue(c.min);
    slider.SetMaxValue(c.max);
    slider.SetWholeNumbers(c.whole);
    slider.SetValue(c.set);
    EXPECT_EQ(slider.Value(), c.want) << c.min << ".." << c.max << " set " << c.set;
  }
}

TEST_F(SliderTest, ARageMeterStrikesToTheTopAndDrainsToZero) {
  auto& slider = scene->CreateObject("Rage").AddComponent<Slider>();
  slider.SetMaxValue(12);
  int strikes = 0;
  // A strike every 0.2 s and a drain of one point a second, as the meter runs them.
  while (slider.Value() != slider.MaxValue() && strikes < 100) {
    slider.SetValue(slider.Value() + 1);
    ++strikes;
    if (slider.Value() != slider.MaxValue()) slider.SetValue(slider.Value() - 0.2f);
  }
  EXPECT_EQ(strikes, 15);
  for (int frame = 0; frame < 200 && slider.Value() != 0.f; ++frame) slider.SetValue(slider.Value() - 0.1f);
  EXPECT_EQ(slider.Value(), 0.f);
}

TEST_F(SliderTest, ChangesNotifyOnceAndMoveTheFill) {
  UiRect& track = MakeRect("Loading", {200, 20});  // pixels 300..500 across
  track.Object().AddComponent<Image>();  // what pointers hit
  auto& slider = track.Object().AddComponent<Slider>();
  UiRect& fill = MakeRect("Fill", {0, 0}, {0, 0}, &track.Object());
  slider.fillRect = fill;
  std::vector<float> heard;
  slider.onValueChanged.AddListener([&](float v) { heard.push_back(v); });

  slider.SetValue(0.25f);
  slider.SetValue(0.25f);  // no change, no call
  slider.SetValueWithoutNotify(0.5f);
  EXPECT_EQ(heard, (std::vector<float>{0.25f}));
  EXPECT_NEAR(fill.ScreenRect()->max.x, 400.f, 1e-3f);
  EXPECT_NEAR(fill.ScreenRect()->min.x, 300.f, 1e-3f);

  slider.SetMaxValue(0.4f);  // the value re-clamps and says so
  EXPECT_EQ(heard.back(), 0.4f);
  EXPECT_NEAR(fill.ScreenRect()->max.x, 500.f, 1e-3f);

  // Pointers set the value from where they are along the track.
  slider.SetMaxValue(1.f);
  Pointer(At(50, 0), true);
  Frames(1);
  EXPECT_NEAR(slider.Value(), 0.75f, 1e-5f);
  Pointer(At(-150, 0), true);  // dragged past the left end
  Frames(1);
  Pointer(At(-150, 0), false);
  Frames(1);
  EXPECT_EQ(slider.Value(), 0.f);
  slider.interactable = false;
  Tap(At(50, 0));
  EXPECT_EQ(slider.Value(), 0.f);
}

}  // namespace
