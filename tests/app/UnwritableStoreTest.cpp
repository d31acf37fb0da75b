// The real binary on stores it cannot write, with real file permissions: tests run as root, for
// whom permissions stop nothing, so the game runs as the unprivileged user `nobody` (setpriv)
// when the test is root, and as the test's own user otherwise.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppTestSupport.h"

namespace {

namespace fs = std::filesystem;
using apptest::ReadFile;
using apptest::ShellQuote;
using apptest::TempDir;
using Json = nlohmann::json;

constexpr const char* kToast = "Progress cannot be saved.";

const fs::path kStores = fs::path(GUMBRAWL_SOURCE_DIR) / "tests/storage/data";

struct GameRun {
  int exitCode = -1;
  std::string err;
  Json dump;
};

// Runs the game unprivileged on `dataDir`; the dump goes to a folder anyone may write.
GameRun RunUnprivileged(const TempDir& scratch, const fs::path& dataDir, const std::vector<std::string>& args) {
  const fs::path out = scratch / "out";
  fs::create_directories(out);
  fs::permissions(out, fs::perms::all);
  std::string command = "cd " + ShellQuote(out.string()) + " && HOME=" + ShellQuote(out.string()) +
                        " XDG_DATA_HOME=" + ShellQuote(out.string()) + " ";
  if (geteuid() == 0) command += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  command += ShellQuote(GUMBRAWL_EXE) + " --headless --data-dir " + ShellQuote(dataDir.string()) +
             " --dump-state " + ShellQuote((out / "dump.json").string());
  for (const std::string& a : args) command += " " + ShellQuote(a);
  command += " 2>" + ShellQuote((out / "stderr.txt").string()) + " >/dev/null";
  const int status = std::system(command.c_str());
  GameRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = ReadFile(out / "stderr.txt");
  run.dump = Json::parse(ReadFile(out / "dump.json"), nullptr, false);
  return run;
}

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(UnwritableStore, IsReadPlayedWithToldOnceAndNeverWritten) {
  struct Case {
    const char* name;
    const char* store;
    fs::perms filePerms, folderPerms;
    const char* logged;  // part of the reason in the log
  };
  constexpr auto rw = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
  constexpr auto ro = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  constexpr auto dirRw = fs::perms::all;
  constexpr auto dirRo = ro | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  const Case cases[] = {
      {"read-only file", "original-real.db", ro, dirRw, "read-only"},
      {"read-only folder", "original-real.db", fs::perms::all, dirRo, "cannot write"},
      {"newer write format", "b18-write-version-3.db", rw, dirRw, "read-only"},
      {"newer schema format", "b47-schema-format-5.db", rw, dirRw, "unsupported file format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir scratch;
    const fs::path data = scratch / "data";
    fs::create_directories(data);
    fs::copy_file(kStores / c.store, data / "settings.db");
    fs::permissions(data / "settings.db", c.filePerms);
    fs::permissions(data, c.folderPerms);
    const std::string original = ReadFile(data / "settings.db");

    // Every value is read: 500 coins, outfit 1 owned and worn, and the toast on the first frames.
    apptest::WriteFile(scratch / "out-script.txt", "frames 5\ndump\n");
    GameRun early = RunUnprivileged(scratch, data, {"--script", (scratch / "out-script.txt").string()});
    ASSERT_EQ(early.exitCode, 0) << early.err;
    ASSERT_FALSE(early.dump.is_discarded());
    EXPECT_EQ(early.dump["coins"], 500);
    EXPECT_EQ(early.dump["settings"]["UnlockedOutfits"], "1|1|0|0|0|0|0|0|0|0|0|0|0|0");
    EXPECT_EQ(early.dump["toasts"], Json::array({kToast}));
    EXPECT_NE(early.err.find(c.logged), std::string::npos) << early.err;
    EXPECT_NE(early.err.find("progress will not be saved"), std::string::npos) << early.err;

    // 25 s of play earn coins in memory (the first wave pays by then); the file stays byte for
    // byte, with nothing beside it.
    GameRun played = RunUnprivileged(scratch, data, {"--autoplay", "--frames", "1500"});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_GT(played.dump["coins"].get<int>(), 500) << "a won or lost wave pays into the wallet in memory";
    fs::permissions(data, fs::perms::all);
    EXPECT_EQ(ReadFile(data / "settings.db"), original);
    EXPECT_EQ(Names(data), std::vector<std::string>{"settings.db"});
  }
}

}  // namespace
