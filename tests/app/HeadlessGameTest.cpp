#include "app/HeadlessGame.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppTestSupport.h"
#include "app/CommandLine.h"
#include "app/RegisterScenes.h"
#include "platform/core/Log.h"
#include "scenes/DemoScene.h"

namespace {

using NALVEX::Gumbrawl::CommandLine;
using NALVEX::Gumbrawl::HeadlessGame;
using apptest::TempDir;
using Json = nlohmann::json;

// 2.1 s at full speed (ticks at 0.5, 1, 1.5, 2; beats at 1, 2), then 2 s of slow motion
// (0.5 scaled s: one more tick at 2.5), then a tap of the space key.
const char* const kDemoScript =
    "# the demo, start to finish\n"
    "wait 2.1\n"
    "dump\n"
    "click Canvas/SlowButton\n"
    "wait 2\n"
    "press space\n"
    "frames 1\n"
    "release space\n"
    "frames 1\n";

class HeadlessGameTest : public ::testing::Test {
 protected:
  void SetUp() override { NALVEX::Gumbrawl::RegisterScenes(); }

  // Runs the game in-process; `extra` goes after --data-dir and --script.
  int Run(std::vector<std::string> extra, std::string* out = nullptr) {
    // The common flags come first, then the script if there is one, then `extra`. With an empty
    // `script` no --script is passed at all, so the length of the run is left to the other flags
    // or the default.
    std::vector<std::string> args = {"--headless", "--scene", "DemoScene", "--data-dir", (dir / "data").string()};
    if (!script.empty()) {
      apptest::WriteFile(dir / "s.txt", script);
      args.insert(args.end(), {"--script", (dir / "s.txt").string()});
    }
    args.insert(args.end(), extra.begin(), extra.end());
    const CommandLine::Parsed parsed = CommandLine::Parse(args);
    // EXPECT followed by a return, because ASSERT works only in functions that return void. The -1
    // then fails the caller's own check of the status.
    EXPECT_TRUE(parsed.options) << parsed.error;
    if (!parsed.options) return -1;
    std::ostringstream outStream, errStream;
    const int status = HeadlessGame::Run(*parsed.options, outStream, errStream);
    if (out) *out = outStream.str();
    // Holds even for runs that fail: a script error at run time is reported through the log, not
    // through this stream.
    EXPECT_EQ(errStream.str(), "");
    return status;
  }

  // One folder for each test, shared by all Run calls within it. That is what lets settings carry
  // over from one run to the next, and also why a second dump overwrites the first.
  TempDir dir;
  std::string script = kDemoScript;
};

TEST_F(HeadlessGameTest, TheDemoScriptEndsInTheDocumentedDump) {
  const std::string dumpFile = (dir / "state.json").string();
  // The dump at the end of the run lands in this file too, after the one the script asks for at
  // 2.1 s. The checks below expect the end state, such as frame 248.
  ASSERT_EQ(Run({"--dump-state", dumpFile, "--seed", "3"}), 0);

  const Json dump = Json::parse(apptest::ReadFile(dumpFile));
  for (const char* section : {"scene", "frame", "time", "unscaledTime", "timeScale", "fixedDeltaTime", "settings",
                              "objects", "labels"})
    EXPECT_TRUE(dump.contains(section)) << section;
  EXPECT_EQ(dump["scene"], "DemoScene");
  // 2.1 s and 2 s are 126 and 120 frames at 60 a second; the two single frames around the key
  // release make 248.
  EXPECT_EQ(dump["frame"], 126 + 120 + 2);
  EXPECT_NEAR(dump["unscaledTime"].get<double>(), 248.0 / 60.0, 1e-9);
  // The first 126 frames count in full. The 122 after the click run at a quarter of the speed,
  // each adding 1/240 s, so the scaled time ends at about 2.608 s, past the tick at 2.5 and short
  // of the one at 3.
  EXPECT_NEAR(dump["time"].get<double>(), 2.1 + 122.0 / 240.0, 1e-9);
  EXPECT_EQ(dump["timeScale"], 0.25);
  // Compares the whole object, so a stray extra setting fails as well. The count is 1 because the
  // data folder is new.
  EXPECT_EQ(dump["settings"], Json({{NALVEX::Gumbrawl::DemoScene::kRunsKey, 1}}));

  const Json& labels = dump["labels"];
  EXPECT_EQ(labels["Canvas/Ticker"], "Ticks: 5");
  // The 17 characters end just before the rolled value, which is left unchecked here.
  EXPECT_EQ(labels["Canvas/Heartbeat"].get<std::string>().substr(0, 17), "Beats: 2, rolled ");
  EXPECT_EQ(labels["Canvas/Runs"], "Run 1");
  EXPECT_EQ(labels["Canvas/SlowButton/Label"], "Slow motion: on");
  EXPECT_EQ(labels["Canvas/Keys"], "space: up, presses: 1");

  bool sawButton = false;
  for (const Json& object : dump["objects"]) {
    // The dump lists active objects, so one with "active" false would be out of place.
    EXPECT_TRUE(object["active"].get<bool>()) << object;
    if (object["path"] == "Canvas/SlowButton") {
      sawButton = true;
      EXPECT_EQ(object["components"], Json::array({"Button", "DemoSlowMotion"}));
    }
  }
  // Without this flag the test would pass even if the button were absent, as the component check
  // would never run.
  EXPECT_TRUE(sawButton);
}

TEST_F(HeadlessGameTest, WithoutADumpFileDumpsGoToStdoutOneALine) {
  script = "frames 3\ndump\nframes 2\ndump\n";
  std::string out;
  ASSERT_EQ(Run({}, &out), 0);
  std::istringstream lines(out);
  std::vector<Json> dumps;
  // Json::parse throws on anything that is not complete JSON, so each line has to hold a whole
  // dump by itself.
  for (std::string line; std::getline(lines, line);) dumps.push_back(Json::parse(line));
  ASSERT_EQ(dumps.size(), 2u);  // no dump at the end without --dump-state
  EXPECT_EQ(dumps[0]["frame"], 3);
  EXPECT_EQ(dumps[1]["frame"], 5);
}

// --frames keeps the run going after the script, but never cuts the script short.
TEST_F(HeadlessGameTest, FramesIsTheLeastLengthOfAScriptedRun) {
  struct Case {
    std::string script;
    std::vector<std::string> args;
    int frames;
  };
  // The longer of the two lengths wins: a 10-frame script with --frames 25 runs 25, a 40-frame
  // script runs 40. --seconds is turned into frames by the step, so 1 s is 60 frames at the
  // default step and 0.5 s at 0.1 is 5.
  const std::vector<Case> cases = {
      {"frames 10\n", {"--frames", "25"}, 25},
      {"frames 40\n", {"--frames", "25"}, 40},
      {"frames 10\n", {"--seconds", "1"}, 60},
      {"frames 10\n", {}, 10},
      {"", {"--seconds", "0.5", "--step", "0.1"}, 5},
      {"", {}, 600},  // nothing says how long: ten seconds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script + testing::PrintToString(c.args));
    script = c.script;
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--dump-state", (dir / "state.json").string()});
    // Must stop on failure, or the next line could read the state.json left by the case before.
    ASSERT_EQ(Run(args), 0);
    EXPECT_EQ(Json::parse(apptest::ReadFile(dir / "state.json"))["frame"], c.frames);
  }
}

TEST_F(HeadlessGameTest, StoredSettingsCarryOverToTheNextRun) {
  script = "frames 1\n";
  ASSERT_EQ(Run({}), 0);
  // The second run opens the same data folder, finds a run count of 1 and raises it to 2. Both the
  // stored setting and the label on screen must show it.
  ASSERT_EQ(Run({"--dump-state", (dir / "state.json").string()}), 0);
  const Json dump = Json::parse(apptest::ReadFile(dir / "state.json"));
  EXPECT_EQ(dump["settings"][NALVEX::Gumbrawl::DemoScene::kRunsKey], 2);
  EXPECT_EQ(dump["labels"]["Canvas/Runs"], "Run 2");
}

TEST_F(HeadlessGameTest, ARunTimeScriptErrorIsLoggedTheRunGoesOnAndTheStatusSaysSo) {
  script = "frames 2\nclick Canvas/Nothing\nframes 3\n";
  platform::LogCapture log;
  // The failed click neither uses up a frame nor ends the script, so 2 + 3 frames still run and
  // the final dump is still written; just the status tells of the failure.
  ASSERT_EQ(Run({"--dump-state", (dir / "state.json").string()}), HeadlessGame::kRunFailed);
  EXPECT_TRUE(log.Contains("s.txt:2: click: no active object 'Canvas/Nothing'"));
  EXPECT_EQ(Json::parse(apptest::ReadFile(dir / "state.json"))["frame"], 5);
}

// The real binary, end to end, twice with one seed: same bytes.
TEST(GumbrawlExe, HeadlessRunsRepeatThemselvesByteForByte) {
  TempDir scratch;
  apptest::WriteFile(scratch / "s.txt", kDemoScript);
  std::vector<std::string> dumps;
  for (const char* run : {"a", "b"}) {
    // Each run needs its own data folder. Sharing one would raise the stored run count from 1 to
    // 2, and the dumps would differ for that reason alone.
    const std::string data = std::string("data-") + run;
    const std::string state = std::string("state-") + run + ".json";
    const apptest::ExeResult result = apptest::RunExe(
        {"--headless", "--scene", "DemoScene", "--seed", "99", "--script", "s.txt", "--data-dir", data,
         "--dump-state", state},
        scratch);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(std::filesystem::exists(scratch / data / "settings.db"));
    dumps.push_back(apptest::ReadFile(scratch / state));
  }
  // ReadFile gives an empty string for a file that does not exist, so two missing dumps would
  // otherwise count as equal.
  ASSERT_FALSE(dumps[0].empty());
  EXPECT_EQ(dumps[0], dumps[1]);
  const Json dump = Json::parse(dumps[0]);
  EXPECT_EQ(dump["scene"], "DemoScene");
  EXPECT_EQ(dump["labels"]["Canvas/Ticker"], "Ticks: 5");
  EXPECT_FALSE(std::filesystem::exists(scratch / "home"));
  EXPECT_FALSE(std::filesystem::exists(scratch / "xdg"));
}

TEST(GumbrawlExe, WithoutHeadlessTheDesktopGameRunsTheSameFrames) {
  TempDir scratch;
  // The last argument 0 keeps a driver that is already set in the environment. The child process
  // inherits the variable.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);  // no display server needed
  const apptest::ExeResult result = apptest::RunExe({"--frames", "3", "--dump-state", "state.json"}, scratch);
  // Exit code 1 together with this hint means that the machine cannot open a window, which says
  // nothing about the game. Any other failure goes on to the checks below.
  if (result.exitCode == 1 && result.err.find("(try --headless)") != std::string::npos)
    GTEST_SKIP() << "no window or GL context here: " << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(Json::parse(apptest::ReadFile(scratch / "state.json"))["frame"], 3);
  // No --data-dir: the settings went to the default folder, under XDG_DATA_HOME.
  EXPECT_TRUE(std::filesystem::exists(scratch / "xdg" / "gumbrawl" / "settings.db"));
}

}  // namespace

// `kill` ends the process where it stands, as a phone kills an app: the run's final dump
// (written at a clean end) never comes.
TEST(GumbrawlExe, KillEndsTheProcessAtOnce) {
  TempDir scratch;
  apptest::WriteFile(scratch / "s.txt", "frames 3\nkill\nframes 600\n");
  const apptest::ExeResult result = apptest::RunExe(
      {"--headless", "--scene", "DemoScene", "--script", "s.txt", "--data-dir", "data", "--dump-state", "state.json"},
      scratch);
  // The process leaves with the status of the script so far, 0 here; a death by signal would not
  // come back as 0. Had the 600 frames been run to a clean end, state.json would exist.
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_FALSE(std::filesystem::exists(scratch / "state.json"));

  // A command that failed before the kill still fails the run.
  apptest::WriteFile(scratch / "f.txt", "frames 1\nclick NoSuchButton\nkill\n");
  const apptest::ExeResult failed =
      apptest::RunExe({"--headless", "--scene", "DemoScene", "--script", "f.txt", "--data-dir", "data"}, scratch);
  EXPECT_EQ(failed.exitCode, 1) << failed.err;
}

// The terminal shows warnings and errors only: the game's own notes of a won wave ("DEAD",
// "Disable") stay in the log for --verbose; a script error is printed either way.
TEST(GumbrawlExe, TheTerminalShowsTheGamesNotesOnlyWhenVerbose) {
  for (const bool verbose : {false, true}) {
    SCOPED_TRACE(verbose);
    TempDir scratch;
    apptest::WriteFile(scratch / "s.txt", "wait 20\nclick NoSuchButton\n");
    std::vector<std::string> args{"--headless", "--autoplay", "--seed", "3", "--script", "s.txt", "--data-dir", "data"};
    if (verbose) args.push_back("--verbose");
    const apptest::ExeResult run = apptest::RunExe(args, scratch);
    EXPECT_EQ(run.exitCode, HeadlessGame::kRunFailed);
    EXPECT_NE(run.err.find("s.txt:2: click: "), std::string::npos) << run.err;
    for (const char* note : {"DEAD\n", "Disable\n"})
      EXPECT_EQ(run.err.find(note) != std::string::npos, verbose) << note << " in: " << run.err;
  }
}

// The layout follows --width and --height headless too: the game scene's Play button keeps to
// the right edge of a landscape screen, above the middle, and stands centred under the fighter
// on a portrait one; all of it on screen, in the ui section's top-left pixels (y runs down).
TEST_F(HeadlessGameTest, TheUiSectionLaysOutForTheScreenSizeGiven) {
  struct Case {
    int w, h;
    bool portrait;
  };
  script = "frames 30\ndump\n";  // the menu has opened
  for (const Case& c : {Case{1280, 720, false}, Case{720, 1280, true}, Case{2560, 1080, false}}) {
    const int w = c.w, h = c.h;
    apptest::WriteFile(dir / "s.txt", script);
    const CommandLine::Parsed parsed =
        CommandLine::Parse({"--headless", "--data-dir", (dir / "data").string(), "--script", (dir / "s.txt").string(),
                            "--width", std::to_string(w), "--height", std::to_string(h)});
    ASSERT_TRUE(parsed.options) << parsed.error;
    std::ostringstream out, err;
    ASSERT_EQ(HeadlessGame::Run(*parsed.options, out, err), 0) << err.str();
    const Json dump = Json::parse(out.str());
    const Json* play = nullptr;
    for (const Json& e : dump["ui"])
      if (e["path"] == "Canvas/Menu/PlayButton") play = &e;
    ASSERT_NE(play, nullptr) << w << "x" << h;
    EXPECT_EQ((*play)["kind"], "button");
    EXPECT_EQ((*play)["pointer"], true);
    const float x = (*play)["rect"][0], y = (*play)["rect"][1], pw = (*play)["rect"][2], ph = (*play)["rect"][3];
    EXPECT_GE(x, 0.f);
    EXPECT_GE(y, 0.f);
    EXPECT_LE(x + pw, static_cast<float>(w));
    EXPECT_LE(y + ph, static_cast<float>(h));
    if (c.portrait) {
      EXPECT_NEAR(x + pw / 2.f, static_cast<float>(w) * 0.5f, 1.f) << "centred at " << w << "x" << h;
      EXPECT_GT(y, static_cast<float>(h) * 0.7f) << "under the fighter at " << w << "x" << h;
    } else {
      EXPECT_GT(x + pw, static_cast<float>(w) * 0.95f) << "against the right edge at " << w << "x" << h;
      EXPECT_LT(y + ph / 2.f, static_cast<float>(h) * 0.5f) << "above the middle at " << w << "x" << h;
    }
  }
}
