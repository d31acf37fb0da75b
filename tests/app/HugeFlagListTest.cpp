// A stored ownership list of millions of entries (another program, a hostile file) opens the
// wardrobe at a memory cost in proportion to the text with a small factor, dump included, and
// its log lines stay short.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "AppTestSupport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using apptest::ReadFile;
using apptest::TempDir;
using apptest::WriteFile;

constexpr std::size_t kEntries = 4u << 20;  // "0|" each: an 8 MiB text
// Peak memory above a run on the ordinary store, per byte of the text: about 7 now (the store's
// text, the wardrobe's 4-byte entries for 2-byte pieces, the list written back, the dump's copies
// of the text); a JSON array of every entry in the dump and the text in a log line cost over 30.
constexpr double kMostBytesPerTextByte = 10.0;
constexpr std::size_t kLongestLogLine = 1000;

struct Measured {
  int exitCode = -1;
  long peakKb = 0;
  std::string err;
};

// The real binary on `data`, opening the wardrobe and leaving it; its own peak memory.
Measured Play(const TempDir& scratch, const fs::path& data) {
  WriteFile(scratch / "wardrobe.txt", "frames 10\nclick WardrobeButton\nwait 1\nclick BackButton\nwait 1\n");
  const std::vector<std::string> args = {GUMBRAWL_EXE, "--headless", "--scene", "SampleScene", "--script",
                                         (scratch / "wardrobe.txt").string(), "--data-dir", data.string(),
                                         "--dump-state", (data / "dump.json").string()};
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  const std::string errFile = (data / "stderr.txt").string();
  posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  Measured m;
  if (posix_spawn(&pid, GUMBRAWL_EXE, &files, nullptr, argv.data(), environ) != 0) return m;
  posix_spawn_file_actions_destroy(&files);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return m;
  m.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  m.peakKb = usage.ru_maxrss;
  m.err = ReadFile(errFile);
  return m;
}

fs::path StoreWithOutfits(const TempDir& scratch, const std::string& name, const std::string& list) {
  const fs::path data = scratch / name;
  fs::create_directories(data);
  fs::copy_file(fs::path(GUMBRAWL_SOURCE_DIR) / "tests/storage/data/original-real.db", data / "settings.db");
  sqlite3* db = nullptr;
  sqlite3_stmt* update = nullptr;
  EXPECT_EQ(sqlite3_open((data / "settings.db").c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_prepare_v2(db, "UPDATE settings SET value = ?1 WHERE key = 'UnlockedOutfits'", -1, &update, nullptr),
            SQLITE_OK);
  sqlite3_bind_text(update, 1, list.data(), static_cast<int>(list.size()), SQLITE_STATIC);
  EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
  sqlite3_finalize(update);
  sqlite3_close(db);
  return data;
}

std::size_t LongestLine(const std::string& text) {
  std::size_t longest = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) longest = std::max(longest, line.size());
  return longest;
}

TEST(HugeFlagList, CostsMemoryInProportionAndKeepsItsLogLinesShort) {
  if (apptest::kSanitized) GTEST_SKIP() << "the sanitizer's memory, not the game's, and a minute a run";
  TempDir scratch;
  const Measured base = Play(scratch, StoreWithOutfits(scratch, "base", "1|1|0|0|0|0|0|0|0|0|0|0|0|0"));
  ASSERT_EQ(base.exitCode, 0) << base.err;

  struct Case {
    const char* name;
    const char* piece;
    bool logged;
  };
  for (const Case& c : {Case{"valid", "0|", false}, Case{"not integers", "x|", true}}) {
    SCOPED_TRACE(c.name);
    std::string list = "1|1|";
    list.reserve(list.size() + 2 * kEntries + 1);
    for (std::size_t i = 0; i < kEntries; ++i) list += c.piece;
    list += "1";
    const fs::path data = StoreWithOutfits(scratch, c.name, list);
    const Measured huge = Play(scratch, data);
    ASSERT_EQ(huge.exitCode, 0) << huge.err.substr(0, 2000);
    const double perByte = static_cast<double>(huge.peakKb - base.peakKb) * 1024.0 / static_cast<double>(list.size());
    EXPECT_LE(perByte, kMostBytesPerTextByte) << huge.peakKb << " KB against " << base.peakKb << " KB";
    EXPECT_LE(LongestLine(huge.err), kLongestLogLine);
    EXPECT_EQ(huge.err.find("bytes)") != std::string::npos, c.logged) << "the log says how long the text was";
    list.clear();
    list.shrink_to_fit();

    // Leaving the wardrobe wrote the list back whole: every entry, outfit 1 still owned.
    sqlite3* db = nullptr;
    sqlite3_stmt* query = nullptr;
    ASSERT_EQ(sqlite3_open((data / "settings.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT length(value), substr(value, 1, 6) FROM settings WHERE key = 'UnlockedOutfits'",
                                 -1, &query, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
    EXPECT_EQ(static_cast<std::size_t>(sqlite3_column_int64(query, 0)), 2 * kEntries + 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(query, 1))), "1|1|0|");
    sqlite3_finalize(query);
    sqlite3_close(db);
  }
}

}  // namespace
