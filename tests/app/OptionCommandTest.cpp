// `option NAME VALUE`: scripts set the player's options as the options screen would, checked
// with the rest of the script, and a recording of such a run replays to the same end.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "AppTestSupport.h"

namespace {

using apptest::TempDir;
using Json = nlohmann::json;

// The first run plays the script and records itself. The second is given the recording but no
// script, so both dumps can match only if the option values travelled inside the recording.
TEST(GumbrawlExe, OptionCommandsSetStoredOptionsRecordAndReplay) {
  TempDir scratch;
  // The attack key moves to k before play starts and returns to default after k is released. The
  // volume changes in mid-run, so the recording must place an option between frames, not just at
  // the start.
  apptest::WriteFile(scratch / "s.txt",
                     "option OptionWarningCue 1\n"
                     "option OptionKeyAttack k\n"
                     "frames 30\n"
                     "click PlayButton\n"
                     "frames 30\n"
                     "option OptionMusicVolume 40\n"
                     "press k\n"
                     "frames 30\n"
                     "release k\n"
                     "option OptionKeyAttack default\n"
                     "frames 2\n");
  const apptest::ExeResult run =
      apptest::RunExe({"--headless", "--script", "s.txt", "--data-dir", "data", "--record", "run.replay",
                       "--dump-state", "state.json"},
                      scratch);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Json dump = Json::parse(apptest::ReadFile(scratch / "state.json"));
  EXPECT_EQ(dump["settings"]["OptionWarningCue"], 1);
  EXPECT_EQ(dump["settings"]["OptionMusicVolume"], 40);
  EXPECT_EQ(dump["settings"]["OptionKeyAttack"], "") << "default clears the chosen key";
  // Indexing a const Json by a key it lacks is undefined, so absence is tested with contains.
  EXPECT_FALSE(dump["settings"].contains("OptionEffectsVolume")) << "an option never set is never written";
  // The recording keeps the value as text, "40", where the dump holds the number 40.
  EXPECT_NE(apptest::ReadFile(scratch / "run.replay").find(R"(["option","OptionMusicVolume","40"])"), std::string::npos);

  const apptest::ExeResult replay =
      apptest::RunExe({"--headless", "--replay", "run.replay", "--dump-state", "replayed.json"}, scratch);
  EXPECT_EQ(replay.exitCode, 0) << replay.err;
  EXPECT_EQ(apptest::ReadFile(scratch / "replayed.json"), apptest::ReadFile(scratch / "state.json"));
}

TEST(GumbrawlExe, ABadOptionLineIsRefusedBeforeAnythingRuns) {
  struct Case {
    const char* line;
    const char* says;
  };
  for (const Case& c : {Case{"option OptionNope 1", "s.txt:2: no option is called \"OptionNope\""},
                        Case{"option OptionMusicVolume 400", "s.txt:2: OptionMusicVolume takes a whole number 0..100"},
                        Case{"option OptionMusicVolume", "s.txt:2: option takes a name and one value"},
                        Case{"option OptionKeyUp escape", "s.txt:2: OptionKeyUp takes a key name other than"},
                        Case{"option Coins 99999", "s.txt:2: no option is called \"Coins\""}}) {
    SCOPED_TRACE(c.line);
    TempDir scratch;
    apptest::WriteFile(scratch / "s.txt", std::string("frames 1\n") + c.line + "\n");
    const apptest::ExeResult run = apptest::RunExe({"--headless", "--script", "s.txt", "--data-dir", "data"}, scratch);
    // Status 2 marks a script refused up front; a command that fails during the run gives 1.
    EXPECT_EQ(run.exitCode, 2);
    // The expected texts are fragments, so they are searched for in the error output, not compared
    // whole.
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(scratch / "data" / "settings.db")) << "nothing was opened";
  }
}

}  // namespace
