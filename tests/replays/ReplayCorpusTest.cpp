// The replay corpus: every recorded run, replayed headless by the real binary, ends in the
// very state its recording ended in (the digest beside it); a replay that does not says what moved.
// After a deliberate change of behaviour, `make replays-record` records them anew.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AppTestSupport.h"
#include "platform/replay/Recording.h"
#include "replays/DumpDifference.h"

namespace {

namespace fs = std::filesystem;

// Runs one parameterised test per recording name: it first checks the stored dump against its
// digest, then replays the recording in a scratch folder and compares digests. Only on a mismatch
// are both dumps parsed, to list what moved.
const fs::path kCorpus = fs::path(GUMBRAWL_SOURCE_DIR) / "tests" / "replays";

// Strips newlines and spaces from the end only, so a digest file holding "ab12\n" compares as
// "ab12".
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

class ReplayCorpus : public ::testing::TestWithParam<const char*> {};

TEST_P(ReplayCorpus, ReplaysHeadlessToTheStateItsRecordingEndedIn) {
  const std::string name = GetParam();
  const fs::path replay = kCorpus / (name + ".replay");
  ASSERT_TRUE(fs::exists(replay)) << replay << " is missing: make replays-record";
  const std::string digest = Trimmed(apptest::ReadFile(kCorpus / (name + ".digest")));
  const std::string recorded = apptest::ReadFile(kCorpus / (name + ".dump.json"));
  // Checked before the run, because a difference printed later is measured against this dump and
  // would mislead if the digest named another.
  ASSERT_EQ(platform::Recording::Digest(recorded), digest) << name << ".dump.json is not the dump its digest names";

  apptest::TempDir scratch;
  const apptest::ExeResult result =
      apptest::RunExe({"--headless", "--replay", replay.string(), "--dump-state", "state.json"}, scratch);
  const std::string replayed = apptest::ReadFile(scratch / "state.json");
  if (platform::Recording::Digest(replayed) != digest) {
    // The false turns parse exceptions off: a replay that wrote a broken dump or none gives a
    // discarded value, and the failure is still reported below.
    const auto before = nlohmann::json::parse(recorded, nullptr, false);
    const auto after = nlohmann::json::parse(replayed, nullptr, false);
    ADD_FAILURE() << name << " no longer ends where it was recorded (if the change is meant: make replays-record):\n"
                  << replaytest::Difference(before, after);
  }
  // Comes last and does not abort, so a replay that ends elsewhere has already told what moved
  // before its exit code fails too.
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Corpus, ReplayCorpus,
                         ::testing::Values("won-wave", "lost-wave", "boss-wave", "purchase", "doubled-claim",
                                           "level-change", "ads-run", "desktop-keyboard"),
                         [](const auto& info) {
                           // GoogleTest takes only letters, digits and underscores in these names,
                           // so "won-wave" runs as "won_wave".
                           std::string n = info.param;
                           for (char& c : n)
                             if (c == '-') c = '_';
                           return n;
                         });

}  // namespace
