/*
 * Checks how a command line becomes options or is refused, from two sides. A table of bad command
 * lines goes through the real binary by way of RunExe, where the exit code, both output streams
 * and the folders left behind can be judged. Good command lines go straight to CommandLine::Parse
 * in this process, where each parsed field can be read. The in-process tests need the scenes
 * registered first, which their fixture does before each of them.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/RegisterScenes.h"
#include "platform/backends/headless/Script.h"
#include "platform/storage/Settings.h"

namespace {

using NALVEX::Gumbrawl::CommandLine;
using apptest::TempDir;

// Each case runs the real binary from a scratch folder, with `data` as the data folder
// unless the case names its own. `script` (if any) is written to s.txt first.
struct UsageCase {
  // Shown by SCOPED_TRACE when a check fails, so it should tell the cases apart.
  std::string name;
  std::vector<std::string> args;
  // Empty means s.txt is not created at all, so a case that names s.txt has to give some text. The
  // case of the data folder that is a file uses "dump" only to make that file exist.
  std::string script;
  // Written without the final line break, which the test cuts off before comparing.
  std::string message;     // the whole stderr line
  bool prefixOnly = false;  // the message goes on with something that changes (a list)
};

// Built on the first call and kept until the process ends, so the returned reference stays valid.
// Script errors count lines from 1 and include blank lines and comments: "wait 1", an empty line
// and "jump" give s.txt:3. The oversized script is kMaxFileBytes + 1 characters, one byte past the
// limit.
const std::vector<UsageCase>& UsageCases() {
  static const std::vector<UsageCase> cases = {
      {"unknown flag", {"--headless", "--jump"}, "",
       "gumbrawl: The following argument was not expected: --jump (see --help)", false},
      {"stray word", {"--headless", "fast"}, "",
       "gumbrawl: The following argument was not expected: fast (see --help)", false},
      {"flag without its value", {"--frames"}, "", "gumbrawl: --frames: 1 required N missing (see --help)", false},
      {"frames not a number", {"--frames", "ten"}, "", "gumbrawl: --frames: 'ten' is not a whole number of frames", false},
      {"frames negative", {"--frames", "-5"}, "", "gumbrawl: --frames: '-5' is not a whole number of frames", false},
      {"frames fractional", {"--frames", "1.5"}, "", "gumbrawl: --frames: '1.5' is not a whole number of frames", false},
      {"seconds not finite", {"--seconds", "nan"}, "",
       "gumbrawl: --seconds: 'nan' is not a number of seconds of at least 0", false},
      {"frames and seconds", {"--frames", "3", "--seconds", "1"}, "",
       "gumbrawl: --frames excludes --seconds (see --help)", false},
      {"step zero", {"--step", "0"}, "",
       "gumbrawl: --step: '0' is not a number of seconds above 0 and at most 1/3", false},
      {"step above the longest frame", {"--step", "0.5"}, "",
       "gumbrawl: --step: '0.5' is not a number of seconds above 0 and at most 1/3", false},
      {"seed negative", {"--seed", "-1"}, "",
       "gumbrawl: --seed: '-1' is not a whole number from 0 to 18446744073709551615", false},
      {"seed beyond 64 bits", {"--seed", "18446744073709551616"}, "",
       "gumbrawl: --seed: '18446744073709551616' is not a whole number from 0 to 18446744073709551615", false},
      {"render scale below a quarter", {"--render-scale", "0.2"}, "",
       "gumbrawl: --render-scale: '0.2' is not a number from 0.25 to 1", false},
      {"render scale not a number", {"--render-scale", "half"}, "",
       "gumbrawl: --render-scale: 'half' is not a number from 0.25 to 1", false},
      {"shadows of another kind", {"--shadows", "soft"}, "", "gumbrawl: --shadows: 'soft' is not sun or blob", false},
      {"samples not a power of two", {"--samples", "3"}, "", "gumbrawl: --samples: '3' is not 1, 2, 4 or 8", false},
      {"no samples", {"--samples", "0"}, "", "gumbrawl: --samples: '0' is not 1, 2, 4 or 8", false},
      {"samples negative", {"--samples", "-4"}, "", "gumbrawl: --samples: '-4' is not 1, 2, 4 or 8", false},
      {"unknown scene", {"--scene", "Moon"}, "", "gumbrawl: unknown scene 'Moon' (scenes: ", true},
      {"data folder is a file", {"--data-dir", "s.txt"}, "dump\n", "gumbrawl: --data-dir: 's.txt' is not a folder", false},
      {"dump into a missing folder", {"--dump-state", "nowhere/state.json"}, "",
       "gumbrawl: --dump-state: the folder 'nowhere' does not exist", false},
      {"script missing", {"--script", "missing.txt"}, "",
       "gumbrawl: cannot read script 'missing.txt': No such file or directory", false},
      // A device never ends and a huge file is refused before it fills the memory.
      {"script is a device", {"--script", "/dev/zero"}, "",
       "gumbrawl: cannot read script '/dev/zero': it is a device, not a file", false},
      {"script over 16 MiB", {"--script", "s.txt"}, std::string(platform::Script::kMaxFileBytes + 1, '#'),
       "gumbrawl: cannot read script 's.txt': it is larger than 16 MiB", false},
      // Echoed arguments and script lines keep to one line, their control characters escaped.
      {"width with a line break", {"--width", "1\n2"}, "",
       "gumbrawl: --width: '1\\n2' is not a whole number of points from 1 to 8192", false},
      {"scene with an escape sequence", {"--scene", "Mo\x1b[2Jon"}, "", "gumbrawl: unknown scene 'Mo\\x1b[2Jon' (scenes: ", true},
      {"script key with an escape sequence", {"--script", "s.txt"}, "press sp\x1b[1mace\n",
       "gumbrawl: s.txt:1: unknown key 'sp\\x1b[1mace'", false},
      {"script unknown command", {"--script", "s.txt"}, "wait 1\n\njump\n",
       "gumbrawl: s.txt:3: unknown command 'jump'", false},
      {"script bad seconds after a comment", {"--script", "s.txt"}, "frames 10\n# then\nwait soon\n",
       "gumbrawl: s.txt:3: 'soon' is not a number of seconds", false},
      {"script negative wait", {"--script", "s.txt"}, "wait -0.5\n",
       "gumbrawl: s.txt:1: wait cannot go back in time (-0.5 s)", false},
      {"script frames with two numbers", {"--script", "s.txt"}, "dump\nframes 1 2\n",
       "gumbrawl: s.txt:2: frames takes one whole number, as in 'frames 60'", false},
      {"script unknown key", {"--script", "s.txt"}, "press space\nrelease hyperspace\n",
       "gumbrawl: s.txt:2: unknown key 'hyperspace'", false},
      {"script click without a name", {"--script", "s.txt"}, "click   \n",
       "gumbrawl: s.txt:1: click takes the name or path of an object, as in 'click PlayButton'", false},
  };
  return cases;
}

// The binary must refuse before it opens settings: no data folder, no settings.db, not even
// under the default folder, and nothing on stdout.
TEST(CommandLineUsage, BadCommandLinesExitTwoWithOneLineAndTouchNoData) {
  for (const UsageCase& c : UsageCases()) {
    SCOPED_TRACE(c.name);
    // A new folder for each turn of the loop, so an s.txt or a data folder from one case cannot
    // affect the next.
    TempDir scratch;
    if (!c.script.empty()) apptest::WriteFile(scratch / "s.txt", c.script);
    std::vector<std::string> args = c.args;
    const bool ownDataDir = std::find(args.begin(), args.end(), "--data-dir") != args.end();
    // The name is relative, and RunExe changes into the scratch folder first, so this is
    // scratch/data. It goes in front so that the case's own arguments stay last: {"--frames"}
    // becomes --data-dir data --frames, and --frames still has nothing after it.
    if (!ownDataDir) args.insert(args.begin(), {"--data-dir", "data"});

    const apptest::ExeResult run = apptest::RunExe(args, scratch);

    // RunExe gives -1 when the shell did not exit normally, so that cannot pass for a usage error
    // either.
    EXPECT_EQ(run.exitCode, CommandLine::kUsageError);
    EXPECT_EQ(run.out, "");
    // Needed before the next check: with an empty string find gives npos and size() - 1 wraps
    // round to the same value, so silence would count as one line.
    ASSERT_FALSE(run.err.empty());
    // The first line break must also be the last character, which proves both that the line is
    // ended and that nothing follows it.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "more than one line: " << run.err;
    const std::string line = run.err.substr(0, run.err.size() - 1);
    if (c.prefixOnly)
      EXPECT_EQ(line.substr(0, c.message.size()), c.message) << line;
    else
      EXPECT_EQ(line, c.message);
    // RunExe only names home and xdg in the environment and does not create them, so if one of
    // these folders exists, the binary made it.
    EXPECT_FALSE(std::filesystem::exists(scratch / "data"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "home"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "xdg"));
  }
}

// Registration happens per test, so RegisterScenes is called again in the same process when
// several of these tests run together.
class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override { NALVEX::Gumbrawl::RegisterScenes(); }
};

TEST_F(CommandLineTest, EveryFlagReachesItsOption) {
  TempDir scratch;
  // Three commands, one per line, matched by the count of 3 below.
  apptest::WriteFile(scratch / "s.txt", "wait 0.5\nclick Canvas/SlowButton\ndump\n");
  const CommandLine::Parsed parsed = CommandLine::Parse(std::vector<std::string>{
      "--headless", "--scene", "DemoScene", "--frames", "120", "--step", "0.02", "--seed",
      "18446744073709551615", "--data-dir", (scratch / "d").string(), "--script", (scratch / "s.txt").string(),
      "--autoplay", "--verbose", "--dump-state", (scratch / "state.json").string(), "--render-scale", "0.5",
      "--shadows", "sun", "--samples", "8"});
  // Stops the test here on a refusal, since the next line dereferences the options.
  ASSERT_TRUE(parsed.options) << parsed.error;
  const CommandLine::Options& o = *parsed.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.scene, "DemoScene");
  EXPECT_EQ(o.frames, 120u);
  // The two limits exclude each other, so giving --frames must leave this one unset.
  EXPECT_FALSE(o.seconds);
  EXPECT_DOUBLE_EQ(o.step, 0.02);
  // The largest 64-bit value, 2^64 - 1; the usage table has the next number up refused.
  EXPECT_EQ(o.seed, 18446744073709551615u);
  EXPECT_EQ(o.dataDir, scratch / "d");
  ASSERT_TRUE(o.script);
  EXPECT_EQ(o.script->Commands().size(), 3u);
  EXPECT_TRUE(o.autoplay);
  EXPECT_TRUE(o.verbose);
  EXPECT_EQ(o.dumpState, scratch / "state.json");
  EXPECT_FLOAT_EQ(o.renderScale, 0.5f);
  EXPECT_EQ(o.shadows, platform::ShadowKind::Sun);
  EXPECT_EQ(o.samples, 8);
  // One command line carries one kind of shadow, so the other kind needs a parse of its own.
  EXPECT_EQ(CommandLine::Parse(std::vector<std::string>{"--shadows", "blob"}).options->shadows, platform::ShadowKind::Blob);
  // Parsing only records the data folder's path and must not create it.
  EXPECT_FALSE(std::filesystem::exists(scratch / "d"));
}

TEST_F(CommandLineTest, DefaultsAndHelp) {
  // Only --seconds is given, so this parse covers that flag and, in everything else, the defaults.
  const CommandLine::Parsed bare = CommandLine::Parse(std::vector<std::string>{"--seconds", "2.5"});
  ASSERT_TRUE(bare.options) << bare.error;
  EXPECT_FALSE(bare.options->headless);
  EXPECT_EQ(bare.options->scene, CommandLine::kDefaultDesktopScene);
  // The default scene depends on --headless: the same command line without it gets
  // kDefaultDesktopScene.
  EXPECT_EQ(CommandLine::Parse(std::vector<std::string>{"--headless"}).options->scene, CommandLine::kDefaultScene);
  EXPECT_EQ(bare.options->seconds, 2.5);
  EXPECT_FALSE(bare.options->frames);
  EXPECT_DOUBLE_EQ(bare.options->step, 1.0 / 60.0);
  EXPECT_EQ(bare.options->seed, 0u);
  EXPECT_EQ(bare.options->dataDir, platform::Settings::DefaultDataDir());
  EXPECT_FALSE(bare.options->script);
  EXPECT_TRUE(bare.options->dumpState.empty());
  EXPECT_FALSE(bare.options->autoplay);
  EXPECT_FALSE(bare.options->verbose);
  // Zero stands for "not given": it lies outside the 0.25 to 1 the flag accepts, so no user value
  // can be mistaken for it.
  EXPECT_EQ(bare.options->renderScale, 0.f);
  EXPECT_FALSE(bare.options->shadows);  // the GL context's tier
  // Zero again marks a flag that was not given, as --samples 0 is refused.
  EXPECT_EQ(bare.options->samples, 0);

  const CommandLine::Parsed help = CommandLine::Parse(std::vector<std::string>{"--help"});
  // Missing options alone do not mean an error: help also leaves them empty, and is told apart by
  // exit code 0, an empty error and its text in output.
  EXPECT_FALSE(help.options);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.error, "");
  for (const char* flag : {"--headless", "--frames", "--seconds", "--step", "--seed", "--data-dir", "--script",
                           "--autoplay", "--verbose", "--dump-state", "--scene", "--shadows", "--samples"})
    EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
}

}  // namespace
