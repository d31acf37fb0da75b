// A game played by hand in the real desktop window (Xvfb, with xdotool's synthetic key and
// mouse events through the X server), recorded there, replays headless to the very same dump.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/AppTestSupport.h"
#include "platform/replay/Recording.h"

namespace {

namespace fs = std::filesystem;

// Drives the game binary through shell commands and compares the state dumps it writes. The first
// test lets the replays-desktop script play and record in a window, checks in the loaded recording
// that input arrived, then replays it headless; the second takes a headless recording from the
// corpus into a window under xvfb-run. Each test works in its own temporary folder, and skips
// where its window cannot be had.
const fs::path kScripts = fs::path(GUMBRAWL_SOURCE_DIR) / "scripts";

TEST(DesktopSmokeReplay, AGamePlayedInTheWindowWithKeysAndMouseReplaysHeadlessToTheSameDump) {
  apptest::TempDir scratch;
  const fs::path out = scratch / "played";
  const std::string command = apptest::ShellQuote((kScripts / "replays-desktop").string()) + " " +
                              apptest::ShellQuote(GUMBRAWL_EXE) + " " + apptest::ShellQuote(out.string()) + " 2>" +
                              apptest::ShellQuote((scratch / "driver.txt").string());
  const int status = std::system(command.c_str());
  // std::system gives a wait status, not an exit code. A driver ended by a signal becomes -1,
  // which matches neither the skip code nor success.
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code == 77) GTEST_SKIP() << apptest::ReadFile(scratch / "driver.txt");
  ASSERT_EQ(code, 0) << apptest::ReadFile(scratch / "driver.txt");

  std::string error;
  const auto recording = platform::Recording::Load(out.string() + ".replay", error);
  ASSERT_TRUE(recording) << error;
  int keys = 0, pointers = 0;
  for (const platform::ReplayFrame& f : recording->frames)
    for (const platform::ReplayEvent& e : f.input) {
      // The comparison adds 0 or 1. A key event counts whether the key goes down or up, a pointer
      // event only when it is down.
      keys += e.kind == platform::ReplayEvent::Kind::Key;
      pointers += e.kind == platform::ReplayEvent::Kind::Pointer && e.down;
    }
  EXPECT_GE(keys, 10) << "the keys typed into the window reached the game";
  EXPECT_GE(pointers, 2) << "so did the mouse presses";

  const apptest::ExeResult r = apptest::RunExe(
      {"--headless", "--replay", out.string() + ".replay", "--dump-state", "replayed.json"}, scratch);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string played = apptest::ReadFile(out.string() + ".dump.json");
  // Without this, two empty dumps would compare equal and the test would pass on nothing.
  ASSERT_FALSE(played.empty());
  EXPECT_TRUE(apptest::ReadFile(scratch / "replayed.json") == played) << "the headless replay ends elsewhere";
  EXPECT_NE(played.find("\"scene\": \"SampleScene\""), std::string::npos) << "Enter took the player into the game";
}

// The other way round: a headless recording (the purchase) played in the window, drawn and
// paced frame by frame, ends in the recorded state too; the window's own devices feed nothing.
TEST(DesktopSmokeReplay, AHeadlessRecordingReplaysInTheWindowToTheSameDump) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  const fs::path corpus = kScripts.parent_path() / "tests" / "replays";
  apptest::TempDir scratch;
  // The cd makes the relative output names land in the scratch folder. The -a lets xvfb-run pick a
  // free display number, so runs side by side do not collide.
  const std::string command = "cd " + apptest::ShellQuote(scratch.path.string()) +
                              " && ALSOFT_DRIVERS=null SDL_VIDEODRIVER=x11 xvfb-run -a -s '-screen 0 1280x720x24' " +
                              apptest::ShellQuote(GUMBRAWL_EXE) + " --replay " +
                              apptest::ShellQuote((corpus / "purchase.replay").string()) +
                              " --dump-state replayed.json >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  const std::string err = apptest::ReadFile(scratch / "err.txt");
  // Looked at before the exit status, so a run that prints this hint skips instead of failing.
  if (err.find("(try --headless)") != std::string::npos) GTEST_SKIP() << err;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
  EXPECT_TRUE(apptest::ReadFile(scratch / "replayed.json") == apptest::ReadFile(corpus / "purchase.dump.json"))
      << "the window's replay ends elsewhere";
}

}  // namespace
