// Replays the command line refuses: each ends with exit 2 and one line naming the problem,
// before anything opens (no settings, no dump), and never crashes or hangs.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Feeds the game binary damaged replay files and conflicting arguments, and checks its exit code
// and its single line on stderr. The damaged files are made from one recording of the corpus: the
// fixture splits it into lines, a helper swaps one line or edits the header, and the result is
// written to a scratch folder and replayed there. The last two tests run replays that are
// accepted, one ending elsewhere than recorded and one stopped early.
const fs::path kCorpus = fs::path(GUMBRAWL_SOURCE_DIR) / "tests" / "replays";

// Splits at newlines and drops them: "a\n\nb" gives "a", "" and "b", and a newline at the very end
// adds no empty entry. When the last line has no newline, the huge count passed to substr is
// clipped to the rest of the text.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find('\n', pos);
    lines.push_back(text.substr(pos, end - pos));
    pos = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// Undoes Lines for a text that ends in a newline. Every line gets one, so a text without a final
// newline cannot be made here; the case cut inside a line takes a substring instead.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// One refused file: a label for the trace, the file's whole content, and a piece of the message
// expected on stderr. The content is a std::string because it may hold zero bytes.
struct BadReplay {
  const char* what;
  std::string text;
  const char* says;
};

// Gives each case a fresh folder, so a state.json found there can only come from that case's run.
// The checks do not abort, so one bad case does not hide those after it.
void ExpectRefused(const std::vector<BadReplay>& cases) {
  for (const BadReplay& c : cases) {
    SCOPED_TRACE(c.what);
    apptest::TempDir scratch;
    apptest::WriteFile(scratch / "bad.replay", c.text);
    const apptest::ExeResult r = apptest::RunExe(
        {"--headless", "--replay", (scratch / "bad.replay").string(), "--dump-state", "state.json"}, scratch);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // rfind from position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(r.err.rfind("gumbrawl: ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
    EXPECT_FALSE(fs::exists(scratch / "state.json")) << "nothing ran";
  }
}

// A short real recording (the purchase) to damage in every way.
class ReplayFile : public ::testing::Test {
 protected:
  void SetUp() override {
    good = apptest::ReadFile(kCorpus / "purchase.replay");
    lines = Lines(good);
    // A fatal failure here keeps the test body from running. It guarantees at least six lines, so
    // the tests may use indices up to 4 without checking.
    ASSERT_GT(lines.size(), 5u);
  }
  // Works on a copy, so cases built from the same fixture do not affect each other. The index must
  // be below the line count, and the line comes without its newline, which Joined adds.
  std::string With(std::size_t i, const std::string& line) const {
    std::vector<std::string> changed = lines;
    changed[i] = line;
    return Joined(changed);
  }
  // The ordered JSON type keeps the keys in the order they were recorded, so the header differs
  // from the good one only by what the callback changes.
  std::string Header(const std::function<void(nlohmann::ordered_json&)>& change) const {
    auto h = nlohmann::ordered_json::parse(lines[0]);
    change(h);
    return With(0, h.dump());
  }
  std::string good;
  std::vector<std::string> lines;
};

// The binary junk passes its length of 5 explicitly: it begins with a zero byte, and without the
// length it would be an empty string, which is a case of its own.
TEST_F(ReplayFile, ForeignOrUnplayableReplaysExitTwoWithOneLine) {
  ExpectRefused({
      {"another format version", Header([](auto& h) { h["gumbrawlReplay"] = 2; }),
       "a replay of format version 2; this build reads version 1"},
      {"no version field", Header([](auto& h) { h.erase("gumbrawlReplay"); }), "no \"gumbrawlReplay\" version field"},
      {"an unknown scene", Header([](auto& h) { h["scene"] = "NoSuchScene"; }), "unknown scene 'NoSuchScene'"},
      {"a setting that is neither", Header([](auto& h) { h["settings"]["Coins"] = 1.5; }), "the setting 'Coins'"},
      {"a script, not a replay", "frames 10\nclick PlayButton\n", "not a replay: the first line is not JSON"},
      {"binary junk", std::string("\x00\x01\xff\xfe\n", 5), "not a replay"},
      {"an empty file", "", "empty: not a replay"},
  });
}

TEST_F(ReplayFile, DamagedOrTruncatedReplaysExitTwoWithOneLine) {
  ExpectRefused({
      {"cut inside a line", good.substr(0, good.size() / 2), "truncated: the last line has no end"},
      {"cut at a line's end", Joined({lines.begin(), lines.end() - 1}), "truncated: no end line after frame"},
      {"a line that is not JSON", With(3, "{\"frame\":3,\"dt\":0.03"), ":4: damaged: the line is not JSON"},
      {"a frame missing", With(3, lines[4]), ":4: frame 4 where frame 3 was due"},
      {"an unknown key", With(2, "{\"frame\":2,\"dt\":0.1,\"input\":[[\"key\",\"hyper\",true]]}"), "unknown key 'hyper'"},
      {"a key name with a line break", With(2, "{\"frame\":2,\"dt\":0.1,\"input\":[[\"key\",\"a\\nb\",true]]}"),
       "unknown key 'a\\x0ab'"},
      {"an unknown event", With(2, "{\"frame\":2,\"dt\":0.1,\"input\":[[\"teleport\"]]}"), "unknown event 'teleport'"},
      {"a negative delta", With(2, "{\"frame\":2,\"dt\":-1}"), "the frame's delta is negative"},
      {"an end line that miscounts", With(lines.size() - 1, "{\"end\":{\"frames\":3,\"dumpDigest\":\"x\"}}"),
       "the end line counts 3 frames"},
  });
}

TEST(ReplayCommandLine, RefusesWhatAReplayCannotTake) {
  const std::string replay = (kCorpus / "purchase.replay").string();
  // Header and end line apart, one line a frame.
  const std::string frames = std::to_string(Lines(apptest::ReadFile(replay)).size() - 2);
  // One frame beyond the end, the smallest count that must be refused: a file of 10 lines holds 8
  // frames, so this is "9".
  const std::string past = std::to_string(std::stoi(frames) + 1);
  // Kept in a variable of its own because the case below stores only a pointer into it, which must
  // stay valid until the loop is done.
  const std::string tooMany = past + " is more than the " + frames + " frames the replay holds";
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const std::vector<Case> cases = {
      {{"--headless", "--replay", replay, "--frames", past}, tooMany.c_str()},
      {{"--headless", "--replay", replay, "--script", replay}, "--script"},
      {{"--headless", "--replay", replay, "--seed", "3"}, "--seed"},
      {{"--headless", "--replay", replay, "--record", "again.replay"}, "excludes"},
      {{"--headless", "--replay", "."}, ".: not a file"},
      {{"--headless", "--replay", "missing.replay"}, "missing.replay: not a file"},
      {{"--headless", "--frames", "5", "--record", "no/such/folder/r.replay"}, "--record: the folder 'no/such/folder' does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    apptest::TempDir scratch;
    const apptest::ExeResult r = apptest::RunExe(c.args, scratch);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST_F(ReplayFile, AReplayThatEndsElsewhereThanItsRecordingSaysSoAndExitsOne) {
  // Three thousand stored coins more than the recording had: the wallet ends elsewhere.
  apptest::TempDir scratch;
  // Only the starting settings change, while the frames and the end line stay as recorded; 200
  // stored coins would start as 3200. The word template is needed because h has a deduced type
  // inside the generic lambda.
  apptest::WriteFile(scratch / "other.replay", Header([](auto& h) { h["settings"]["Coins"] = h["settings"]["Coins"].template get<int>() + 3000; }));
  const apptest::ExeResult r = apptest::RunExe(
      {"--headless", "--replay", (scratch / "other.replay").string(), "--dump-state", "state.json"}, scratch);
  // Exit code 1 sets a replay that ran but ended differently apart from a refused one, which exits
  // with 2.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("gumbrawl: the replay ended in another state than the recorded run"), std::string::npos) << r.err;
  const auto recorded = nlohmann::json::parse(apptest::ReadFile(kCorpus / "purchase.dump.json"));
  const auto replayed = nlohmann::json::parse(apptest::ReadFile(scratch / "state.json"), nullptr, false);
  EXPECT_EQ(replayed["coins"], recorded["coins"].get<int>() + 3000) << "it still ran whole and wrote its dump";
}

TEST(ReplayCommandLine, FramesStopsTheReplayAtThatFrame) {
  apptest::TempDir scratch;
  const apptest::ExeResult r = apptest::RunExe(
      {"--headless", "--replay", (kCorpus / "purchase.replay").string(), "--frames", "12", "--dump-state", "state.json"},
      scratch);
  // The purchase has not happened by this frame, so the state is not the recorded final one; a
  // replay stopped by --frames still counts as a success.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto dump = nlohmann::json::parse(apptest::ReadFile(scratch / "state.json"));
  EXPECT_EQ(dump["frame"], 12);
  // The wardrobe opens after frame 10 and nothing has been bought yet: the stored coins stand.
  const auto header = nlohmann::json::parse(Lines(apptest::ReadFile(kCorpus / "purchase.replay"))[0]);
  // The header holds the settings the recording started from, so equal coins show that nothing was
  // spent in the first 12 frames.
  EXPECT_EQ(dump["coins"], header["settings"]["Coins"]);
}

}  // namespace
