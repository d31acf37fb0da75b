#include <gtest/gtest.h>

#include "SampleSceneFixture.h"
#include "match/LevelInfoBar.h"

namespace {

using HudMarks = SampleSceneFixture;

bool MarkShown(const platform::SceneObject& holder, const char* mark) {
  const platform::Transform* m = holder.GetTransform().Find(mark);
  return m && m->Object().ActiveInHierarchy();
}

// Won waves and knocked-out enemies read by shape too: a tick on the green cell and on the
// indicator's knockout colour, and nowhere else.
TEST_F(HudMarks, WonCellsAndKnockoutsAreTickedNotOnlyColoured) {
  Store(0, 2, 2);
  Load();
  Frames(1);
  const auto& cells = Gc().LevelsInfo();
  ASSERT_EQ(cells.size(), 5u);
  for (std::size_t i = 0; i < cells.size(); ++i)
    EXPECT_EQ(MarkShown(cells[i]->Object(), "Face/Won"), i < 2) << "cell " << i;

  Click("PlayButton");
  Frames(2);
  const auto& dots = Gc().enemiesInfo;
  ASSERT_GE(Gc().totalEnemiesCount, 2);
  for (const auto& dot : dots) EXPECT_FALSE(MarkShown(dot->Object(), "KnockedOut"));
  Fell(*Living().at(0));
  Frames(1);
  EXPECT_TRUE(MarkShown(dots[0]->Object(), "KnockedOut"));
  EXPECT_FALSE(MarkShown(dots[1]->Object(), "KnockedOut"));
}

}  // namespace
