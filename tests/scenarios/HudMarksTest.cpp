#include <gtest/gtest.h>

#include "SampleSceneFixture.h"
#include "match/LevelInfoBar.h"
#include "platform/ui/UiRect.h"
#include "rage/RageCam.h"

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

// An enemy the camera does not see is marked at the screen's edge on its side (behind the
// camera: along the bottom; far ahead, behind the top read-outs: just below them), inside the
// screen and clear of the joystick and attack corners; one in view is not marked.
TEST_F(HudMarks, EnemiesOutOfViewAreMarkedAtTheScreensEdge) {
  Load();
  Click("PlayButton");
  Frames(30);
  std::vector<NALVEX::Gumbrawl::EnemyController*> living = Living();
  ASSERT_FALSE(living.empty());
  platform::Transform& enemy = living[0]->GetTransform();
  const platform::Transform& camera = Gc().rageCam->GetTransform();
  const glm::vec3 forward = camera.Forward(), right = camera.Right();
  const glm::vec3 eye = camera.Position();
  const glm::vec2 screen = platform::Input::ScreenSize();

  struct Case {
    const char* where;
    glm::vec3 at;
    bool marked;
    int side;  // 0 none, 1 right edge, 2 left edge, 3 bottom edge, 4 under the top read-outs
  };
  const glm::vec3 ahead = glm::normalize(glm::vec3(forward.x, 0.f, forward.z));
  const Case cases[] = {
      {"in front", eye + forward * 5.f - glm::vec3(0.f, eye.y, 0.f), false, 0},
      {"far right", eye + forward * 2.f + right * 12.f - glm::vec3(0.f, eye.y, 0.f), true, 1},
      {"far left", eye + forward * 2.f - right * 12.f - glm::vec3(0.f, eye.y, 0.f), true, 2},
      {"behind", eye - forward * 4.f - glm::vec3(0.f, eye.y, 0.f), true, 3},
      {"far ahead", eye + ahead * 20.f - glm::vec3(0.f, eye.y, 0.f), true, 4},
  };
  for (const Case& c : cases) {
    for (auto* other : Living())
      if (other != living[0]) other->GetTransform().SetPosition(eye + forward * 6.f - glm::vec3(0.f, eye.y, 0.f));
    enemy.SetPosition(c.at);
    Frames(1);
    enemy.SetPosition(c.at);  // where the marker looks this frame, whatever its agent did
    Frames(1);
    platform::SceneObject* marker = scene->Find("EdgeMarker0");
    ASSERT_EQ(marker != nullptr, c.marked) << c.where;
    if (!marker) continue;
    const auto box = marker->GetComponent<platform::UiRect>()->ScreenRect();
    ASSERT_TRUE(box) << c.where;
    EXPECT_GE(box->min.x, 0.f) << c.where;
    EXPECT_GE(box->min.y, 0.f) << c.where;
    EXPECT_LE(box->max.x, screen.x) << c.where;
    EXPECT_LE(box->max.y, screen.y) << c.where;
    const glm::vec2 centre = box->Center();
    if (c.side == 1) {
      EXPECT_GT(centre.x, screen.x * 0.9f) << c.where;
    }
    if (c.side == 2) {
      EXPECT_LT(centre.x, screen.x * 0.1f) << c.where;
    }
    if (c.side == 3) {
      EXPECT_LT(centre.y, screen.y * 0.15f) << c.where;
      EXPECT_GT(centre.x, screen.x * 0.2f) << c.where << ": clear of the joystick";
      EXPECT_LT(centre.x, screen.x * 0.8f) << c.where << ": clear of the attack control";
    }
    if (c.side == 4) {
      const auto title = scene->Find("WaveTitle")->GetComponent<platform::UiRect>()->ScreenRect();
      ASSERT_TRUE(title);
      EXPECT_LT(box->max.y, title->min.y) << c.where << ": under the read-outs";
      EXPECT_GT(centre.y, screen.y * 0.55f) << c.where << ": pointing up from the upper half";
      EXPECT_NEAR(centre.x, screen.x * 0.5f, screen.x * 0.1f) << c.where;
    }
  }
}
