/*
 * Checks how script text becomes a list of commands, or a single error message when it cannot.
 * Parse works on text in memory and takes the name to put in messages; Load does the same from a
 * path and first refuses what is not a readable file of acceptable size. Both return a result that
 * tests false on failure and leave the reason in the caller's error string. No command is executed
 * here: the tests look only at the parsed fields and the exact messages.
 */
#include "platform/backends/headless/Script.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::Script;
using Kind = Script::Command::Kind;

// One line of script and the command it should become. The defaults matter: a field the command
// has no use for is expected to stay zero or empty.
struct GoodLine {
  std::string text;
  Kind kind;
  double seconds = 0.0;
  std::uint64_t frames = 0;
  std::string argument;
};

TEST(ScriptParse, EachCommandReadsItsArgument) {
  // Spaces and tabs around and between words are dropped, but those inside an object name stay, so
  // "click Canvas/Play Button " loses only its last space. Zero is a valid wait, frame count and
  // latency. "ads latency" gets a kind of its own with its number in seconds, while the other ads
  // lines carry their mode as the argument.
  const std::vector<GoodLine> lines = {
      {"wait 0.5", Kind::Wait, 0.5, 0, ""},
      {"  wait\t 2  ", Kind::Wait, 2.0, 0, ""},
      {"wait 0", Kind::Wait, 0.0, 0, ""},
      {"wait 1e-3", Kind::Wait, 0.001, 0, ""},
      {"frames 60", Kind::Frames, 0.0, 60, ""},
      {"frames 0\r", Kind::Frames, 0.0, 0, ""},  // a script saved with CRLF line ends
      {"click Go", Kind::Click, 0.0, 0, "Go"},
      {"click Canvas/Play Button ", Kind::Click, 0.0, 0, "Canvas/Play Button"},  // names may hold spaces
      {"pointer-down Attack", Kind::PointerDown, 0.0, 0, "Attack"},
      {"kill", Kind::Kill, 0.0, 0, ""},
      {"pointer-up Canvas/Attack", Kind::PointerUp, 0.0, 0, "Canvas/Attack"},
      {"press space", Kind::Press, 0.0, 0, "space"},
      {"release a", Kind::Release, 0.0, 0, "a"},
      {"axis -1 0.5", Kind::Axis, 0.0, 0, ""},
      {"dump", Kind::Dump, 0.0, 0, ""},
      {"ads fill", Kind::AdMode, 0.0, 0, "fill"},
      {"ads reward-after-close", Kind::AdMode, 0.0, 0, "reward-after-close"},
      {"ads close-no-reward", Kind::AdMode, 0.0, 0, "close-no-reward"},
      {"ads  latency  0.25", Kind::AdLatency, 0.25, 0, ""},
      {"ads latency 0", Kind::AdLatency, 0.0, 0, ""},
      {"network off", Kind::Network, 0.0, 0, "off"},
      {"network on", Kind::Network, 0.0, 0, "on"},
  };
  for (const GoodLine& l : lines) {
    SCOPED_TRACE(l.text);
    std::string error;
    const auto script = Script::Parse(l.text, "t", error);
    // An ASSERT, since the lines below dereference the result and then take its first command.
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->Commands().size(), 1u);
    const Script::Command& c = script->Commands()[0];
    EXPECT_EQ(c.kind, l.kind);
    EXPECT_DOUBLE_EQ(c.seconds, l.seconds);
    EXPECT_EQ(c.frames, l.frames);
    EXPECT_EQ(c.argument, l.argument);
    EXPECT_EQ(c.line, 1);
    // GoodLine has no fields for the axis values, so they are fixed here to those of the single
    // axis row; another axis row would need its own. Both numbers are exact in a float, so plain
    // equality holds.
    if (c.kind == Kind::Axis) {
      EXPECT_EQ(c.horizontal, -1.f);
      EXPECT_EQ(c.vertical, 0.5f);
    }
  }
}

TEST(ScriptParse, CommentsAndBlankLinesKeepTheLineNumbers) {
  std::string error;
  // Counted out: comment, blank, wait on 3, indented comment, a line with just a tab, dump on 6,
  // frames on 7. Skipped lines yield no command but still advance the number.
  const auto script = Script::Parse("# warm up\n\nwait 1\n   # indented comment\n\t\ndump\nframes 2", "run.txt", error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->Commands().size(), 3u);
  EXPECT_EQ(script->Commands()[0].line, 3);
  EXPECT_EQ(script->Commands()[1].line, 6);
  EXPECT_EQ(script->Commands()[2].line, 7);  // the last line needs no newline
  // Where gives the same "name:line: " prefix that parse errors start with.
  EXPECT_EQ(script->Where(script->Commands()[1]), "run.txt:6: ");

  // Empty text is a valid script with no commands, not a failure, so the result and its list are
  // checked separately.
  const auto empty = Script::Parse("", "e", error);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->Commands().empty());
}

TEST(ScriptParse, TheFirstBadLineIsNamedWithItsNumber) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"jump", "s:1: unknown command 'jump'"},
      {"Wait 1", "s:1: unknown command 'Wait'"},  // commands are lowercase, like key names
      {"wait", "s:1: wait takes one number of real seconds, as in 'wait 0.5'"},
      {"wait 1 2", "s:1: wait takes one number of real seconds, as in 'wait 0.5'"},
      {"wait 1s", "s:1: '1s' is not a number of seconds"},
      {"wait inf", "s:1: 'inf' is not a number of seconds"},
      {"wait -1", "s:1: wait cannot go back in time (-1 s)"},
      {"wait 1000001", "s:1: wait 1000001 s is longer than the longest wait, 1000000 s"},
      {"frames", "s:1: frames takes one whole number, as in 'frames 60'"},
      {"frames -3", "s:1: '-3' is not a whole number of frames"},
      {"frames 2.5", "s:1: '2.5' is not a whole number of frames"},
      {"frames 1000000001", "s:1: frames 1000000001 is more than the most, 1000000000"},
      {"frames 99999999999999999999", "s:1: '99999999999999999999' is not a whole number of frames"},
      {"click", "s:1: click takes the name or path of an object, as in 'click PlayButton'"},
      {"pointer-up", "s:1: pointer-up takes the name or path of an object, as in 'pointer-up AttackButton'"},
      {"press", "s:1: press takes one key name, as in 'press space'"},
      {"release left right", "s:1: release takes one key name, as in 'release space'"},
      {"press warp", "s:1: unknown key 'warp'"},
      {"axis 1", "s:1: axis takes two numbers, horizontal and vertical, as in 'axis 0 1'"},
      {"axis 0 0 0", "s:1: axis takes two numbers, horizontal and vertical, as in 'axis 0 1'"},
      {"axis 0 1.5", "s:1: axis values go from -1 to 1, got '0' and '1.5'"},
      {"axis left up", "s:1: axis values go from -1 to 1, got 'left' and 'up'"},
      {"dump now", "s:1: dump takes no arguments (the file is --dump-state)"},
      {"ads", "s:1: ads takes one mode: fill, nofill, failshow, reward-after-close, close-no-reward or latency S"},
      {"ads fill nofill",
       "s:1: ads takes one mode: fill, nofill, failshow, reward-after-close, close-no-reward or latency S"},
      {"ads offline",  // the simulated network's own name for a mode scripts reach through 'network off'
       "s:1: unknown ad mode 'offline' (fill, nofill, failshow, reward-after-close, close-no-reward or latency S)"},
      {"ads showfail",
       "s:1: unknown ad mode 'showfail' (fill, nofill, failshow, reward-after-close, close-no-reward or latency S)"},
      {"ads latency", "s:1: ads latency takes one number of real seconds, as in 'ads latency 0.5'"},
      {"ads latency 1 2", "s:1: ads latency takes one number of real seconds, as in 'ads latency 0.5'"},
      {"ads latency soon", "s:1: 'soon' is not a number of seconds"},
      {"ads latency -0.1", "s:1: ads latency cannot be negative (-0.1 s)"},
      {"ads latency 2000000", "s:1: ads latency 2000000 s is longer than the longest, 1000000 s"},
      {"network", "s:1: network takes on or off, as in 'network off'"},
      {"network On", "s:1: network takes on or off, as in 'network off'"},
      {"network off now", "s:1: network takes on or off, as in 'network off'"},
      {"wait 1\n\n# fine so far\nframes 2\njump\nwait nope", "s:5: unknown command 'jump'"},
      // What the line echoes is escaped: the message stays one line.
      {std::string("\0 ", 2), "s:1: unknown command '\\x00'"},
      {"press \x1b[2J", "s:1: unknown key '\\x1b[2J'"},
      {"wait \x7f", "s:1: '\\x7f' is not a number of seconds"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(Script::Parse(text, "s", error));
    // The whole message is compared, so any change of wording in the parser has to be made in the
    // table too.
    EXPECT_EQ(error, message);
  }
}

TEST(ScriptParse, LoadNamesTheFileAsGiven) {
  std::string error;
  // The same error string serves all three calls, so each failure must replace the old message,
  // not add to it.
  EXPECT_FALSE(Script::Load("/nonexistent/dir/run.txt", error));
  EXPECT_EQ(error, "cannot read script '/nonexistent/dir/run.txt': No such file or directory");
  EXPECT_FALSE(Script::Load("/tmp", error));
  EXPECT_EQ(error, "cannot read script '/tmp': it is a folder");
  // Reading /dev/zero never reaches an end, so the kind of file has to be checked before its
  // contents are read.
  EXPECT_FALSE(Script::Load("/dev/zero", error));
  EXPECT_EQ(error, "cannot read script '/dev/zero': it is a device, not a file");
}

// Up to 16 MiB reads; a byte more is refused.
TEST(ScriptParse, LoadReadsFilesUpTo16MiB) {
  // The process id keeps test processes running at the same time from sharing one file.
  const std::filesystem::path file = std::filesystem::temp_directory_path() / ("gumbrawl-script-" + std::to_string(getpid()));
  std::string text = "frames 1\n";
  // The padding forms one long comment line after "frames 1", so the file is exactly at the limit
  // and still a valid script.
  text.resize(Script::kMaxFileBytes, '#');
  // The order counts: text grows by one byte in the second pass and is not cut back.
  for (const bool over : {false, true}) {
    SCOPED_TRACE(over);
    if (over) text += '#';
    // The temporary stream closes at the end of this statement, so all bytes are written before
    // Load opens the file. Opening it again truncates what the first pass left.
    std::ofstream(file, std::ios::binary) << text;
    std::string error;
    const std::optional<Script> script = Script::Load(file, error);
    EXPECT_EQ(script.has_value(), !over) << error;
    if (over) {
      EXPECT_EQ(error, "cannot read script '" + file.string() + "': it is larger than 16 MiB");
    }
  }
  // The loop uses EXPECT and not ASSERT, so a failed check still reaches this removal.
  std::filesystem::remove(file);
}

}  // namespace
