// The short soak of `make test`: a whole round of the four levels and back to the first under
// the bot. The scene must not grow wave by wave: every wave of a level ends with as many
// objects as that level's first wave did (the boss stand-ins' holder, made once at the first
// boss wave, is the one object allowed to come), and the first level looks the same again.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "app/RegisterScenes.h"
#include "app/Soak.h"

namespace {

using NALVEX::Gumbrawl::Soak;

TEST(Soak, ARoundOfTheLevelsLeavesTheSceneAsLargeAsItWas) {
  NALVEX::Gumbrawl::RegisterScenes();
  // A coarser step than the game's 1/60 s keeps the round to a few seconds; the bot still wins.
  const Soak::Def def{.waves = 29, .seed = 0, .step = 1.0 / 20.0};
  std::vector<Soak::Sample> samples;
  const Soak::Result result = Soak::Run(def, [&](const Soak::Sample& s) { samples.push_back(s); });
  ASSERT_EQ(result.error, "");
  ASSERT_EQ(samples.size(), 29u);
  EXPECT_EQ(result.wavesWon, 29u) << "the bot should win every wave, so every wave bursts confetti";

  std::map<int, std::size_t> firstOfLevel;  // objects as the level's first wave of this visit ended
  int visitLevel = -1;
  for (const Soak::Sample& s : samples) {
    SCOPED_TRACE("wave " + std::to_string(s.waves) + " (level " + std::to_string(s.levelIndex) + ", wave " +
                 std::to_string(s.subLevelIndex) + ")");
    if (s.levelIndex != visitLevel) {
      visitLevel = s.levelIndex;
      if (!firstOfLevel.count(visitLevel)) {
        firstOfLevel[visitLevel] = s.objects;
      } else {
        EXPECT_LE(s.objects, firstOfLevel[visitLevel] + 1) << "the level came back larger";
      }
    }
    EXPECT_LE(s.objects, firstOfLevel[visitLevel] + 1);
    EXPECT_GE(s.objects, firstOfLevel[visitLevel]);
  }
  EXPECT_EQ(samples.back().levelIndex, 0) << "the round did not come back to the first level";
}

}  // namespace
