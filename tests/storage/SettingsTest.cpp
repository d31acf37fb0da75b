/*
 * Checks that the settings store gives back what was set, in memory, across processes and after
 * failed saves, and that it treats damaged, odd or unwritable files with care. File tests get a
 * fresh data folder, open a store on it, change it and close it, then reopen it or read the file
 * with raw SQL or as bytes to see what reached the disk. Closing a store flushes its pending
 * changes, so scopes and resets decide when the file is written. Forked children play the part of
 * earlier runs of the game, and captured log lines show what was reported.
 */
#include "platform/storage/Settings.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "storage/SettingsFileFixture.h"

namespace {

namespace fs = std::filesystem;
using platform::LogCapture;
using platform::Settings;

// Passed as defaults, these values occur in no test case, so getting one back means the key was
// absent or could not be read as the kind asked for.
constexpr int kNoInt = -987654;
const std::string kNoText = "<absent>";

// One table of values drives the in-memory and the cross-process round trips.
struct RoundTripCase {
  std::string key;
  Settings::Value value;
};

// The text with a NUL inside is given its length, 3, because construction from the bare literal
// would stop after "a". The UTF-8 literal is split in two because a hex escape takes every hex
// digit that follows, and "ade" would be swallowed by the \xa7 before it.
const std::vector<RoundTripCase>& RoundTripCases() {
  static const std::vector<RoundTripCase> cases = {
      {"zero", 0},
      {"negative", -42},
      {"intMin", INT_MIN},
      {"intMax", INT_MAX},
      {"text", std::string("hello")},
      {"numericText", std::string("123")},  // stays a text; it also reads as the int it holds
      {"emptyText", std::string()},         // a value, not an absence
      {"nulInside", std::string("a\0b", 3)},
      {"utf8", std::string("Fa\xc3\xa7"
                           "ade \xe2\x9c\x93")},
      {"", std::string("empty key")},
  };
  return cases;
}

void WriteCases(Settings& settings) {
  for (const auto& c : RoundTripCases()) {
    // The alternative held by the variant picks the setter, so the kind stored is the kind listed
    // in the table.
    if (const int* number = std::get_if<int>(&c.value))
      settings.SetInt(c.key, *number);
    else
      settings.SetString(c.key, std::get<std::string>(c.value));
  }
}

void ExpectCases(const Settings& settings) {
  for (const auto& c : RoundTripCases()) {
    SCOPED_TRACE("key '" + c.key + "'");
    EXPECT_TRUE(settings.HasKey(c.key));
    if (const int* number = std::get_if<int>(&c.value)) {
      EXPECT_EQ(settings.GetInt(c.key, kNoInt), *number);
      // An int never reads as a text. The reverse is looser: the text "123" also reads as the int
      // 123, while "hello" gives the default.
      EXPECT_EQ(settings.GetString(c.key, kNoText), kNoText);
    } else {
      EXPECT_EQ(settings.GetString(c.key, kNoText), std::get<std::string>(c.value));
      EXPECT_EQ(settings.GetInt(c.key, kNoInt), c.key == "numericText" ? 123 : kNoInt);
    }
  }
}

// A file that does not exist reads as an empty string, which the side file checks below rely on.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs `body` in a forked child and returns its exit status (-1 if it did not exit normally).
// The child ends with _exit, so only what `body` itself destroys runs any destructor.
int RunInChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  // A failed fork, a failed wait and a death by signal all give -1, which no exit status can equal
  // since those run from 0 to 255.
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Sets an environment variable for the life of the object, or unsets it when given no value, and
// then puts back what was there, including its absence.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name(name) {
    // Copied before Apply runs, because changing the environment can invalidate the pointer getenv
    // returned.
    if (const char* old = std::getenv(name)) previous = old;
    Apply(value);
  }
  ~ScopedEnv() { Apply(previous); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  // Held as a pointer, not a copy, so the name must outlive the object; the callers pass literals.
  const char* name;
  std::optional<std::string> previous;
};

class SettingsFileTest : public SettingsFileFixture {
 protected:
  // Every file in the folder whose name marks it as moved aside, by name.
  std::vector<std::string> CorruptNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      if (name.rfind("settings.db.corrupt-", 0) == 0) names.push_back(name);
    }
    // Folder order is unspecified. Sorted, a moved database comes before its side files, because
    // its name is a prefix of theirs.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST(SettingsTest, AbsentKeysGiveDefaults) {
  auto settings = Settings::InMemory();
  EXPECT_FALSE(settings->HasKey("coins"));
  EXPECT_EQ(settings->GetInt("coins", 17), 17);
  EXPECT_EQ(settings->GetString("outfit", "red"), "red");
  EXPECT_TRUE(settings->Entries().empty());
  EXPECT_FALSE(settings->IsPersistent());
  // An in-memory store has nothing to write and reports success, unlike a store that failed to
  // open its file, whose Save returns false.
  EXPECT_TRUE(settings->Save());
}

TEST(SettingsTest, ValuesRoundTripInMemoryAndMismatchedKindsGiveDefaults) {
  auto settings = Settings::InMemory();
  WriteCases(*settings);
  ExpectCases(*settings);
}

TEST(SettingsTest, SettingAKeyReplacesItsValueAndKind) {
  auto settings = Settings::InMemory();
  settings->SetInt("level", 3);
  settings->SetString("level", "three");
  // A key has one value of one kind: once "three" replaces 3, the old int must not show through.
  EXPECT_EQ(settings->GetInt("level", kNoInt), kNoInt);
  EXPECT_EQ(settings->GetString("level", kNoText), "three");
  settings->SetInt("level", 4);
  EXPECT_EQ(settings->GetInt("level", kNoInt), 4);
  EXPECT_EQ(settings->GetString("level", kNoText), kNoText);
  EXPECT_EQ(settings->Entries().size(), 1u);
}

TEST(SettingsTest, EntriesAreSortedByKeyWithTheirKinds) {
  auto settings = Settings::InMemory();
  settings->SetString("music", "on");
  settings->SetInt("coins", 250);
  settings->SetInt("Zeta", 1);  // bytewise: capitals sort first
  settings->SetString("level", "2");
  const std::vector<std::pair<std::string, Settings::Value>> expected = {
      {"Zeta", 1}, {"coins", 250}, {"level", std::string("2")}, {"music", std::string("on")}};
  EXPECT_EQ(settings->Entries(), expected);
}

TEST(SettingsTest, DefaultDataDirFollowsXdgThenHome) {
  struct Case {
    std::optional<std::string> xdg, home;
    fs::path expected;
  };
  // An empty XDG_DATA_HOME counts as unset, so the second and third cases expect the same folder
  // under HOME.
  const Case cases[] = {
      {"/xdg/data", "/home/p", "/xdg/data/gumbrawl"},
      {"", "/home/p", "/home/p/.local/share/gumbrawl"},
      {std::nullopt, "/home/p", "/home/p/.local/share/gumbrawl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("XDG_DATA_HOME=" + c.xdg.value_or("(unset)"));
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(Settings::DefaultDataDir(), c.expected);
  }
}

TEST_F(SettingsFileTest, ValuesRoundTripAcrossProcesses) {
  const int status = RunInChild([&] {
    auto settings = Settings::Open(dir);
    WriteCases(*settings);
    // The outcome travels back as the exit status, since a failed check inside the child would not
    // reach the parent's test.
    return settings->IsPersistent() && settings->Save() ? 0 : 1;
  });
  ASSERT_EQ(status, 0);
  auto settings = Settings::Open(dir);
  ASSERT_TRUE(settings->IsPersistent());
  ExpectCases(*settings);
}

TEST_F(SettingsFileTest, AKilledProcessLosesOnlyWhatItDidNotSave) {
  const int status = RunInChild([&] {
    auto settings = Settings::Open(dir);
    settings->SetInt("saved", 1);
    settings->SetInt("overwritten", 1);
    // Exit status 1 tells the parent that the save failed, so the later checks are not run against
    // a file that was never written.
    if (!settings->Save()) return 1;
    settings->SetInt("unsaved", 2);
    settings->SetInt("overwritten", 2);
    _exit(0);  // killed: the destructor never runs
  });
  ASSERT_EQ(status, 0);
  auto settings = Settings::Open(dir);
  EXPECT_EQ(settings->GetInt("saved", kNoInt), 1);
  // The key was set to 2 after the save, so reading 1 shows that a later change to a saved key is
  // lost as a whole and does not damage the saved value.
  EXPECT_EQ(settings->GetInt("overwritten", kNoInt), 1);
  EXPECT_FALSE(settings->HasKey("unsaved"));
}

TEST_F(SettingsFileTest, ACleanExitFlushes) {
  const int status = RunInChild([&] {
    auto settings = Settings::Open(dir);
    settings->SetInt("coins", 300);
    settings->SetString("outfit", "gold");
    return 0;  // the destructor runs before the child's _exit
  });
  ASSERT_EQ(status, 0);
  auto settings = Settings::Open(dir);
  EXPECT_EQ(settings->GetInt("coins", kNoInt), 300);
  EXPECT_EQ(settings->GetString("outfit", kNoText), "gold");
}

TEST_F(SettingsFileTest, ASaveWritesOnlyTheKeysSetSinceTheLastOne) {
  // The temporary store is destroyed at the end of this statement, which flushes shared = 0 to the
  // file before the two stores below load it.
  Settings::Open(dir)->SetInt("shared", 0);
  auto first = Settings::Open(dir);
  auto second = Settings::Open(dir);  // both loaded shared = 0
  first->SetInt("shared", 1);
  ASSERT_TRUE(first->Save());
  second->SetInt("own", 2);
  ASSERT_TRUE(second->Save());  // must not write back its stale shared = 0
  // Both stores are closed before the check, so it also covers what their destructors write: the
  // stale 0 must not come back at that point either.
  first.reset();
  second.reset();
  auto reopened = Settings::Open(dir);
  EXPECT_EQ(reopened->GetInt("shared", kNoInt), 1);
  EXPECT_EQ(reopened->GetInt("own", kNoInt), 2);
}

TEST_F(SettingsFileTest, AFailedSaveLogsAndKeepsTheChangesForTheNextSave) {
  auto settings = Settings::Open(dir);
  settings->SetInt("coins", 5);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  // Takes the write lock without changing anything, so the store's Save cannot get it until the
  // COMMIT below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture log;
    EXPECT_FALSE(settings->Save());
    EXPECT_TRUE(log.Contains("could not save")) << (log.Lines().empty() ? "" : log.Lines().front());
  }
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  // Nothing is set again after the failure, so this save can write 5 only if the failed one kept
  // the change pending.
  EXPECT_TRUE(settings->Save());
  settings.reset();
  EXPECT_EQ(Settings::Open(dir)->GetInt("coins", kNoInt), 5);
}

// Another instance flushing while this one opens holds the write lock for a moment: the store
// is still one that saves, not one the player is told cannot.
TEST_F(SettingsFileTest, AStoreBusyAtOpenStillSaves) {
  {
    // Leaves a real file holding coins = 4, so the open under the lock has an existing value to
    // read.
    auto first = Settings::Open(dir);
    first->SetInt("coins", 4);
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Opened while the other connection holds the write lock. Reading is still possible, so the
  // store must load 4 and count as persistent instead of falling back to memory.
  auto settings = Settings::Open(dir);
  EXPECT_TRUE(settings->IsPersistent());
  EXPECT_FALSE(settings->TakeCannotSaveNotice());
  EXPECT_EQ(settings->GetInt("coins", kNoInt), 4);
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // With the lock released, the same store object must be able to save without being opened again.
  settings->SetInt("coins", 6);
  EXPECT_TRUE(settings->Save());
  settings.reset();
  EXPECT_EQ(Settings::Open(dir)->GetInt("coins", kNoInt), 6);
}

TEST_F(SettingsFileTest, IntsAreStoredAsIntegerAndTextsAsText) {
  {
    auto settings = Settings::Open(dir);
    settings->SetInt("coins", 42);
    settings->SetInt("intMin", INT_MIN);
    settings->SetString("numericText", "42");
    settings->SetString("emptyText", "");
    ASSERT_TRUE(settings->Save());
  }
  const std::map<std::string, std::string> expected = {
      {"coins", "integer"}, {"intMin", "integer"}, {"numericText", "text"}, {"emptyText", "text"}};
  // typeof gives the storage class SQLite really used, so this tells the text "42" from the
  // integer 42, which look alike when read as text.
  EXPECT_EQ(QueryPairs(File(), "SELECT key, typeof(value) FROM settings"), expected);
  // The constant 'mode' fills the first column, which QueryPairs uses as the key. WAL mode is
  // recorded in the file, so this new connection sees what the store chose.
  EXPECT_EQ(QueryPairs(File(), "SELECT 'mode', journal_mode FROM pragma_journal_mode"),
            (std::map<std::string, std::string>{{"mode", "wal"}}));
}

// A row of another storage type that holds the number exactly reads as that number; one that
// cannot be read is left in the file, and the first save that replaces it copies the file aside.
TEST_F(SettingsFileTest, RowsOfOtherStorageTypesReadWhenExactAndAreKeptWhenNot) {
  // An empty optional means that the row cannot be read as the kind asked for and the getter must
  // give its default.
  struct Case {
    const char* sql;  // the stored value, as SQL
    bool asText;      // read and replaced as a text (else an int)
    std::optional<int> number;       // what GetInt reads, for an int
    std::optional<std::string> text;  // what GetString reads, for a text
  };
  // Reading must be exact. The real 2600.0 is a whole number in range and reads as 2600, but
  // 2147483648.0 is one past INT_MAX, and 4294967296 is 2^32, which would become 0 if cut to 32
  // bits. A text must be the plain number, so a leading space or a decimal point makes it
  // unreadable.
  const Case cases[] = {
      {"2600", false, 2600, {}},
      {"'2600'", false, 2600, {}},
      {"'-7'", false, -7, {}},
      {"2600.0", false, 2600, {}},
      {"-2147483648.0", false, INT_MIN, {}},
      {"4294967296", false, {}, {}},
      {"2147483648.0", false, {}, {}},
      {"1.5", false, {}, {}},
      {"'lots'", false, {}, {}},
      {"' 26'", false, {}, {}},
      {"'26.0'", false, {}, {}},
      {"x'32363030'", false, {}, {}},
      {"'1|1|0'", true, {}, "1|1|0"},
      {"x'317c317c30'", true, {}, {}},
      {"101", true, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    // Called by hand to give each case an empty folder within one test; the framework's own
    // TearDown then removes the last one.
    TearDown();
    SetUp();
    // The value column has no declared type, so SQLite converts nothing and the row keeps the
    // storage class of its literal.
    ExecSql(File(), std::string("CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                                "INSERT INTO settings VALUES ('odd', ") +
                        c.sql + "), ('other', 7);");
    // The storage class together with the quoted value tells apart rows that would print alike:
    // 2600 is an integer, '2600' a text and 2600.0 a real.
    const auto original = QueryPairs(File(), "SELECT typeof(value), quote(value) FROM settings WHERE key = 'odd'");
    const bool readable = c.asText ? c.text.has_value() : c.number.has_value();
    {
      LogCapture log;
      auto settings = Settings::Open(dir);
      ASSERT_TRUE(settings->IsPersistent());
      EXPECT_EQ(settings->GetInt("other", kNoInt), 7) << "one odd row costs no other";
      EXPECT_TRUE(settings->HasKey("odd"));
      if (c.asText)
        EXPECT_EQ(settings->GetString("odd", kNoText), c.text.value_or(kNoText));
      else
        EXPECT_EQ(settings->GetInt("odd", kNoInt), c.number.value_or(kNoInt));
      // The log must name the key exactly when the row is unreadable; a row that converts cleanly
      // is not reported. Either quoting style is accepted.
      EXPECT_EQ(log.Contains("'odd'") || log.Contains("\"odd\""), !readable);
    }
    EXPECT_EQ(QueryPairs(File(), "SELECT typeof(value), quote(value) FROM settings WHERE key = 'odd'"), original)
        << "reading and closing leave the row alone";

    {
      // The second session replaces the odd row. Opening reads it again, so the store knows
      // whether this save would destroy a value it could not read.
      LogCapture log;
      auto settings = Settings::Open(dir);
      if (c.asText)
        settings->SetString("odd", "1|0");
      else
        settings->SetInt("odd", 5);
      settings->SetInt("other", 8);
      ASSERT_TRUE(settings->Save());
      EXPECT_EQ(log.Contains("kept in"), !readable);
      // A second save in the same session finds the odd row already replaced, so it must not make
      // another copy; the count below would show it.
      settings->SetInt("other", 9);
      ASSERT_TRUE(settings->Save());
    }
    std::vector<fs::path> keptCopies;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().filename().string().rfind("settings.db.kept-", 0) == 0) keptCopies.push_back(entry.path());
    ASSERT_EQ(keptCopies.size(), readable ? 0u : 1u) << "one copy, before the first save that replaced it";
    if (!readable) {
      EXPECT_EQ(QueryPairs(keptCopies[0], "SELECT typeof(value), quote(value) FROM settings WHERE key = 'odd'"),
                original);
      // The copy still has other = 7, although the same save wrote 8, so it was taken before
      // anything in the file changed.
      EXPECT_EQ(QueryPairs(keptCopies[0], "SELECT key, value FROM settings WHERE key = 'other'"),
                (std::map<std::string, std::string>{{"other", "7"}}));
    }
    // Opened once more to show that the replacements reached the file, with other = 9 from the
    // last save.
    auto reopened = Settings::Open(dir);
    if (c.asText)
      EXPECT_EQ(reopened->GetString("odd", kNoText), "1|0");
    else
      EXPECT_EQ(reopened->GetInt("odd", kNoInt), 5);
    EXPECT_EQ(reopened->GetInt("other", kNoInt), 9);
  }
}

TEST_F(SettingsFileTest, AnEmptyFileIsAFreshStoreNotACorruptOne) {
  // SQLite takes a file of zero bytes for a new, empty database, and the store must do the same.
  WriteBytes(File(), "");
  {
    auto settings = Settings::Open(dir);
    EXPECT_TRUE(settings->IsPersistent());
    settings->SetInt("coins", 1);
  }
  EXPECT_TRUE(CorruptNames().empty());
  EXPECT_EQ(Settings::Open(dir)->GetInt("coins", kNoInt), 1);
}

// Builds a genuine settings file big enough to span many pages, for the damage cases.
void WriteSettingsFile(const fs::path& file) {
  // The page size has to be set before the first table is made, because it is fixed once the
  // database has content. With 1024-byte pages, 200 rows of over 100 bytes each fill about twenty
  // pages or more. The single transaction avoids a commit for each row.
  std::string sql =
      "PRAGMA page_size=1024; BEGIN; CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);";
  for (int i = 0; i < 200; ++i)
    sql += "INSERT INTO settings VALUES ('key" + std::to_string(i) + "', '" + std::string(100, 'x') + "');";
  ExecSql(file, sql + "COMMIT;");
}

TEST_F(SettingsFileTest, AFileThatIsNotASettingsDatabaseIsMovedAsideWithItsSideFiles) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& file)> make;
    std::vector<std::string> sideFiles;  // dummy side files planted beside it
  };
  const std::vector<Case> cases = {
      {"garbage bytes",
       [](const fs::path& file) { WriteBytes(file, std::string(3000, '\x5a') + "not a database"); },
       {"-wal", "-shm", "-journal"}},
      {"truncated database",
       [](const fs::path& file) {
         WriteSettingsFile(file);
         // Half the pages are gone while the header survives, so the file still looks like a
         // database at its start.
         fs::resize_file(file, fs::file_size(file) / 2);
       },
       {}},
      {"damaged page",
       [](const fs::path& file) {
         WriteSettingsFile(file);
         std::string bytes = ReadBytes(file);
         // Overwrites bytes 1024 to 4095, which are pages 2 to 4. Page 1, with the header and the
         // schema, stays intact, so the damage does not show in the header or the table
         // definition.
         for (std::size_t i = 1024; i < 4096; ++i) bytes[i] = static_cast<char>(i * 37);
         WriteBytes(file, bytes);
       },
       {}},
      {"other tables only",
       [](const fs::path& file) {
         // A healthy database that belongs to something else: it opens without error, and only the
         // lack of a settings table gives it away.
         ExecSql(file, "CREATE TABLE scores(id INTEGER PRIMARY KEY, points INTEGER)");
       },
       {}},
      {"settings table with other columns",
       [](const fs::path& file) { ExecSql(file, "CREATE TABLE settings(id INTEGER, name TEXT, value)"); },
       {}},
      {"settings table with a typed value column",
       [](const fs::path& file) {
         // With a TEXT column SQLite would store ints as text, so the kinds could not be kept
         // apart; a table like this is therefore refused although its column names match.
         ExecSql(file, "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)");
       },
       {}},
  };
  const std::string movedPrefix = "settings.db.corrupt-";

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.make(File());
    // Each dummy holds its own suffix as content, so it can be recognized after the move.
    for (const auto& suffix : c.sideFiles) WriteBytes(fs::path(File().string() + suffix), "side" + suffix);
    const std::string original = ReadBytes(File());
    const auto before = std::chrono::system_clock::now();

    {
      LogCapture log;
      auto settings = Settings::Open(dir);
      EXPECT_TRUE(settings->IsPersistent());
      // The moved file gives no values to the new store, which starts empty but can save at once.
      EXPECT_TRUE(settings->Entries().empty());
      EXPECT_TRUE(log.Contains(File().string()))
          << (log.Lines().empty() ? "no log line" : log.Lines().front());
      EXPECT_TRUE(log.Contains("moved"));
      settings->SetInt("coins", 9);
      EXPECT_TRUE(settings->Save());
    }

    const std::vector<std::string> names = CorruptNames();
    // The database and each planted side file must have moved, and nothing else.
    ASSERT_EQ(names.size(), 1 + c.sideFiles.size());
    // The first name is the database itself, without a suffix, so what follows the prefix must be
    // digits alone.
    const std::string digits = names.front().substr(movedPrefix.size());
    ASSERT_TRUE(!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos) << names.front();
    const auto stamp = std::chrono::system_clock::time_point(std::chrono::seconds(std::stoll(digits)));
    // The name holds whole seconds, so the stamp can lie slightly before the time taken above;
    // hence the absolute difference and the tolerance.
    EXPECT_LE(std::chrono::abs(stamp - before), std::chrono::seconds(5));
    EXPECT_EQ(ReadBytes(dir / names.front()), original);
    for (const auto& suffix : c.sideFiles) {
      EXPECT_EQ(ReadBytes(dir / (names.front() + suffix)), "side" + suffix);
      // The new store may create side files of its own under these names, so the check is on their
      // content and not on their absence.
      EXPECT_NE(ReadBytes(fs::path(File().string() + suffix)), "side" + suffix);
    }

    // Opening again must find a healthy store: the new value is read, nothing is logged as moved
    // and no further file is set aside.
    LogCapture log;
    EXPECT_EQ(Settings::Open(dir)->GetInt("coins", kNoInt), 9);
    EXPECT_FALSE(log.Contains("moved"));
    EXPECT_EQ(CorruptNames().size(), names.size());
  }
}

TEST_F(SettingsFileTest, TwoCorruptionsInOneSecondBothSurvive) {
  // The two files have different fill bytes, so the moved copies can be told apart afterwards.
  WriteBytes(File(), std::string(2048, '\x01'));
  Settings::Open(dir).reset();
  // The first open left a new store under this name; overwriting it produces the second
  // corruption, usually within the same second. A name made from the second alone would then be
  // taken, and one copy would replace the other.
  WriteBytes(File(), std::string(2048, '\x02'));
  Settings::Open(dir).reset();
  const std::vector<std::string> names = CorruptNames();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_NE(ReadBytes(dir / names[0]), ReadBytes(dir / names[1]));
}

TEST_F(SettingsFileTest, AnUnopenableStoreLogsAndPlaysInMemory) {
  struct Case {
    const char* name;
    std::function<fs::path(const fs::path& dir)> make;  // returns the data folder to open
  };
  // In the first case the folder cannot be created, because part of its path is a regular file. In
  // the second a folder stands where the database should be, so SQLite cannot open it.
  const Case cases[] = {
      {"data folder under a regular file",
       [](const fs::path& root) {
         WriteBytes(root / "plain", "x");
         return root / "plain" / "gumbrawl";
       }},
      {"settings.db is a folder",
       [](const fs::path& root) {
         fs::create_directory(root / "settings.db");
         return root;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const fs::path dataDir = c.make(dir);
    LogCapture log;
    auto settings = Settings::Open(dataDir);
    EXPECT_FALSE(settings->IsPersistent());
    EXPECT_TRUE(log.Contains("progress will not be saved"));
    EXPECT_FALSE(settings->CannotSaveReason().empty());
    EXPECT_TRUE(settings->TakeCannotSaveNotice());
    EXPECT_FALSE(settings->TakeCannotSaveNotice()) << "the player is told once";
    settings->SetInt("coins", 3);
    EXPECT_EQ(settings->GetInt("coins", kNoInt), 3);
    // The value above is held in memory, but Save must report failure because nothing can reach
    // the disk.
    EXPECT_FALSE(settings->Save());
    // Failing to open is not corruption, so nothing may be moved aside.
    EXPECT_TRUE(CorruptNames().empty());
  }
}

// Stores SQLite opens but will not write or read as they stand (a newer write or schema format,
// a header it runs out of memory on, a schema too big): every value that can be read is, the
// game plays with them, and the file is never written or moved, byte for byte.
TEST_F(SettingsFileTest, AStoreThatCannotBeWrittenIsReadAndLeftAlone) {
  struct Case {
    const char* file;
    const char* reason;
    bool readable;  // the values of original-real.db come back
  };
  const Case cases[] = {
      {"b18-write-version-3.db", "read-only", true},
      {"b47-schema-format-5.db", "unsupported file format", true},
      {"unsupported-51.db", "unsupported file format", false},
      {"nomem-1025.db", "out of memory", false},
      {"toobig-520.db", "malformed database schema", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TearDown();
    SetUp();
    // Works on a copy in the test's folder, so the sample in the source tree stays as it is
    // whatever the store does.
    fs::copy_file(fs::path(GUMBRAWL_SOURCE_DIR) / "tests/storage/data" / c.file, File());
    const std::string original = ReadBytes(File());
    {
      LogCapture log;
      auto settings = Settings::Open(dir);
      EXPECT_FALSE(settings->IsPersistent());
      // Both the reason given to the caller and the log line must carry the specific cause, not
      // just the fact that saving is impossible.
      EXPECT_NE(settings->CannotSaveReason().find(c.reason), std::string::npos) << settings->CannotSaveReason();
      EXPECT_TRUE(log.Contains(c.reason));
      EXPECT_TRUE(settings->TakeCannotSaveNotice());
      // A file that cannot be read gives defaults, exactly as if the keys were absent.
      EXPECT_EQ(settings->GetInt("Coins", kNoInt), c.readable ? 500 : kNoInt);
      EXPECT_EQ(settings->GetInt("TotalLevelPassed", kNoInt), c.readable ? 5 : kNoInt);
      EXPECT_EQ(settings->GetString("UnlockedOutfits", kNoText),
                c.readable ? "1|1|0|0|0|0|0|0|0|0|0|0|0|0" : kNoText);
      settings->SetInt("Coins", 1000);
      EXPECT_EQ(settings->GetInt("Coins", kNoInt), 1000) << "play goes on in memory";
      EXPECT_FALSE(settings->Save());
    }
    // Compared after the store is destroyed, so a write made by its closing flush would show here
    // too.
    EXPECT_EQ(ReadBytes(File()), original);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    // Listing the whole folder also catches side files such as a WAL left by merely opening the
    // database, which a comparison of the main file would miss.
    EXPECT_EQ(names, std::vector<std::string>{"settings.db"}) << "nothing moved, copied or left beside it";
  }
}

}  // namespace
