/*
 * Keeps settings in a map in memory and mirrors them to a SQLite file. Open runs Load, which
 * checks header, integrity and schema before reading the rows. A file judged not to be a settings
 * database is renamed and Load runs once more; other failures give a store without a file. Getters
 * read the map alone, setters mark entries dirty, and Save writes the dirty ones in one
 * transaction, also from the destructor. A null db handle is what marks a store as having no file.
 */
#include "platform/storage/Settings.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/core/Log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFileName = "settings.db";
constexpr std::string_view kAppFolder = "gumbrawl";
// SQLite builds these names by appending to the database name: write-ahead log, its shared index,
// and the rollback journal.
constexpr std::array<std::string_view, 3> kSideSuffixes = {"-wal", "-shm", "-journal"};
// Long enough to ride out another instance's flush, short enough not to stall a frame badly.
constexpr int kBusyTimeoutMs = 200;
// Must agree with kExpected in Load, or a file created here would be moved aside on the next
// start. NOT NULL on key is needed because SQLite otherwise allows NULL in a TEXT primary key.
constexpr const char* kCreateTable = "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Returns an empty Statement when the SQL does not compile, so callers test rc before stepping.
Statement Prepare(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* raw = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  return Statement(raw);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  // Text is fetched before its size because the fetch may convert the value to UTF-8, which
  // changes the byte count. The pointer dies with the next step, hence the copy below.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  // Length from column_bytes, not strlen: stored texts may hold NUL bytes.
  const int size = sqlite3_column_bytes(statement, column);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

// Folds ASCII letters only, as SQLite does for names. The four-iterator std::equal also returns
// false when the lengths differ.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  // Appends to the file name itself, settings.db to settings.db-wal; operator/ would make a path
  // below it.
  result += std::string(suffix);
  return result;
}

// Picks a name no earlier move used, so two corruptions within one second both survive.
fs::path CorruptName(const fs::path& file) {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  const std::string base = ".corrupt-" + std::to_string(seconds);
  for (int attempt = 0;; ++attempt) {
    // At second 1000 the first try is settings.db.corrupt-1000, then settings.db.corrupt-1000-1,
    // and so on.
    fs::path candidate = WithSuffix(file, attempt == 0 ? base : base + "-" + std::to_string(attempt));
    std::error_code ec;
    // A failed existence check counts as taken, so the loop moves on to the next name.
    if (!fs::exists(candidate, ec) && !ec) return candidate;
    if (attempt >= 1000) return candidate;
  }
}

// Side files travel with the database: a stale -wal or -journal left beside a fresh file would be
// replayed into it. Returns the new name, or nullopt with `error` set.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  const fs::path target = CorruptName(file);
  std::error_code ec;
  // The database goes first: if this rename fails, nothing has been touched yet.
  fs::rename(file, target, ec);
  if (ec) {
    error = "could not move it to " + Quoted(target) + ": " + ec.message();
    return std::nullopt;
  }
  for (std::string_view suffix : kSideSuffixes) {
    const fs::path side = WithSuffix(file, suffix);
    if (!fs::exists(side, ec)) continue;
    // The side file takes the moved database's new name plus its own suffix, so SQLite still finds
    // the two together.
    fs::rename(side, WithSuffix(target, suffix), ec);
    // Deleting is the fallback, since what matters most is that no old side file stays beside the
    // new database.
    if (ec && !fs::remove(side, ec)) {
      error = "could not move or remove " + Quoted(side) + ": " + ec.message();
      return std::nullopt;
    }
  }
  return target;
}

// Checked before SQLite sees the file: on opening garbage SQLite already deletes an unreadable
// -journal and rewrites the -shm, destroying side files that should travel with it. Missing,
// empty and unreadable files pass; SQLite creates or reports them.
bool HasDatabaseHeader(const fs::path& file) {
  // The explicit length keeps the closing NUL, which is part of the 16-byte header.
  constexpr std::string_view kMagic("SQLite format 3\0", 16);
  std::error_code ec;
  // On error file_size returns a huge value, not 0, so ec is tested as well.
  if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) == 0 || ec) return true;
  std::ifstream in(file, std::ios::binary);
  if (!in) return true;
  std::array<char, kMagic.size()> header{};
  in.read(header.data(), header.size());
  // A file shorter than 16 bytes compares by what was read, so 5 bytes of text fail here.
  return std::string_view(header.data(), static_cast<std::size_t>(in.gcount())) == kMagic;
}

}  // namespace

// sqlite3_close refuses while a statement is still open, so every Statement must be finalized
// before its handle is dropped.
void Settings::DbCloser::operator()(sqlite3* handle) const { sqlite3_close(handle); }

// Outcome of one Load. Values are complete only with kOk; after a failure db may still hold an
// open handle, which the owner of the result closes.
struct Settings::Loaded {
  enum class Kind {
    kOk,
    kNotSettings,  // the file must be moved aside
    kUnavailable,  // the file may be fine but cannot be used now (locked, unreadable, ...)
  };
  Kind kind = Kind::kOk;
  std::string reason;
  Db db;
  Values values;
};

Settings::Loaded Settings::Load(const fs::path& file) {
  Loaded loaded;
  // Moves the whole result out, open handle included, so Load must return at once after calling
  // it.
  const auto fail = [&loaded](Loaded::Kind kind, std::string reason) {
    loaded.kind = kind;
    loaded.reason = std::move(reason);
    return std::move(loaded);
  };

  if (!HasDatabaseHeader(file)) return fail(Loaded::Kind::kNotSettings, "no database header");

  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  loaded.db.reset(raw);  // the handle exists even when opening fails and must be closed
  if (rc != SQLITE_OK)
    return fail(Loaded::Kind::kUnavailable, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
  sqlite3* db = raw;
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  // Only damage moves the file aside; a lock or an I/O error says nothing about its contents.
  const auto sqliteFailure = [&](std::string_view step) {
    // The low byte of an extended code is its primary code: 267 & 0xff is 11, SQLITE_CORRUPT.
    const int primary = sqlite3_errcode(db) & 0xff;
    const auto kind = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Loaded::Kind::kNotSettings
                                                                            : Loaded::Kind::kUnavailable;
    return fail(kind, std::string(step) + ": " + sqlite3_errmsg(db));
  };

  // Opening succeeds on any bytes; the first read of the file is where garbage shows.
  Statement check = Prepare(db, "PRAGMA quick_check(1)", rc);
  if (rc != SQLITE_OK) return sqliteFailure("integrity check");
  rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) return sqliteFailure("integrity check");
  if (std::string verdict = ColumnText(check.get(), 0); verdict != "ok") {
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // one log line
    return fail(Loaded::Kind::kNotSettings, "integrity check: " + verdict);
  }
  // Finalized here, like schema below, because SQLite will not switch to WAL while another read is
  // still open.
  check.reset();

  // SQLite may quietly open a write-protected file read-only even when asked for read and write.
  // Caught here, it does not surface later as a failing Save.
  if (sqlite3_db_readonly(db, "main") == 1) return fail(Loaded::Kind::kUnavailable, "the file is read-only");

  // Counts all objects and, among them, tables named settings. SQLite's own sqlite_ entries, such
  // as the index behind the text key, are left out; the escape makes the underscore literal
  // instead of a wildcard. A new file gives 0 and 0, one made here 1 and 1.
  Statement schema = Prepare(db,
                             "SELECT count(*), count(CASE WHEN type = 'table' AND name = 'settings' "
                             "COLLATE NOCASE THEN 1 END) FROM sqlite_master WHERE name NOT LIKE "
                             "'sqlite\\_%' ESCAPE '\\'",
                             rc);
  if (rc != SQLITE_OK || sqlite3_step(schema.get()) != SQLITE_ROW) return sqliteFailure("reading the schema");
  const int objectCount = sqlite3_column_int(schema.get(), 0);
  const int settingsTables = sqlite3_column_int(schema.get(), 1);
  schema.reset();

  // Zero objects means a new file, whose table is created further down. Other objects beside a
  // settings table are accepted.
  if (settingsTables == 0 && objectCount > 0)
    return fail(Loaded::Kind::kNotSettings, "holds other tables but no settings table");
  if (settingsTables == 1) {
    // The untyped value column is what keeps ints INTEGER and texts TEXT, so it is checked too.
    struct Column {
      std::string_view name, type;
      int notNull, primaryKey;
    };
    constexpr std::array<Column, 2> kExpected = {{{"key", "TEXT", 1, 1}, {"value", "", 1, 0}}};
    Statement info = Prepare(db, "PRAGMA table_info(settings)", rc);
    if (rc != SQLITE_OK) return sqliteFailure("reading the settings table");
    std::size_t index = 0;
    bool matches = true;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
      // A third column ends the loop with rc still SQLITE_ROW, which is why the check after the
      // loop does not treat that code as an error.
      if (index >= kExpected.size()) {
        matches = false;
        break;
      }
      const Column& expected = kExpected[index++];
      // table_info columns: 1 is the name, 2 the declared type, 3 the NOT NULL flag, 5 the
      // position in the primary key.
      matches = matches && EqualsIgnoringCase(ColumnText(info.get(), 1), expected.name) &&
                EqualsIgnoringCase(ColumnText(info.get(), 2), expected.type) &&
                sqlite3_column_int(info.get(), 3) == expected.notNull &&
                sqlite3_column_int(info.get(), 5) == expected.primaryKey;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return sqliteFailure("reading the settings table");
    // The index test catches too few columns: a table with just key matches its row but ends at 1,
    // not 2.
    if (!matches || index != kExpected.size())
      return fail(Loaded::Kind::kNotSettings, "the settings table has the wrong columns");
  }

  Statement journal = Prepare(db, "PRAGMA journal_mode=WAL", rc);
  if (rc != SQLITE_OK || sqlite3_step(journal.get()) != SQLITE_ROW) return sqliteFailure("switching to WAL");
  if (const std::string mode = ColumnText(journal.get(), 0); mode != "wal")
    Log::Write("settings: " + Quoted(file) + ": WAL unavailable, journal mode is " + mode);
  journal.reset();
  // In WAL mode this skips the sync at each commit: a power cut may lose the latest saves but does
  // not corrupt the database.
  if (sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
    return sqliteFailure("setting synchronous");
  if (settingsTables == 0 && sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK)
    return sqliteFailure("creating the settings table");

  Statement rows = Prepare(db, "SELECT key, value FROM settings", rc);
  if (rc != SQLITE_OK) return sqliteFailure("reading settings");
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    std::string key = ColumnText(rows.get(), 0);
    const int type = sqlite3_column_type(rows.get(), 1);
    if (type == SQLITE_TEXT) {
      // Loaded entries keep dirty at false, so Save writes back just what was set in this run.
      loaded.values.emplace(std::move(key), Stored{ColumnText(rows.get(), 1)});
      continue;
    }
    if (type == SQLITE_INTEGER) {
      const sqlite3_int64 number = sqlite3_column_int64(rows.get(), 1);
      // 2147483647 is kept; 2147483648 falls through to the skip below instead of being cut to 32
      // bits.
      if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
        loaded.values.emplace(std::move(key), Stored{static_cast<int>(number)});
        continue;
      }
    }
    // One odd row should not cost the player every other setting.
    const char* what = type == SQLITE_INTEGER ? "an integer beyond 32 bits"
                       : type == SQLITE_FLOAT ? "REAL"
                                              : "BLOB";
    // The row stays in the file, and the key reads as absent until a set and a Save replace it.
    Log::Write("settings: " + Quoted(file) + ": skipped key '" + key + "' stored as " + what);
  }
  // A read that breaks off fails the load as a whole, and Open then drops the rows gathered so
  // far.
  if (rc != SQLITE_DONE) return sqliteFailure("reading settings");
  return loaded;
}

std::unique_ptr<Settings> Settings::Open(const fs::path& dataDir) {
  const fs::path file = dataDir / kFileName;
  const auto inMemory = [&](const std::string& why) {
    Log::Write("settings: " + why + "; playing without stored settings (nothing will be written)");
    return std::unique_ptr<Settings>(new Settings(Db(), file, Values()));
  };

  std::error_code ec;
  // A folder that already exists is not an error here.
  fs::create_directories(dataDir, ec);
  if (ec) return inMemory("cannot create the data folder " + Quoted(dataDir) + ": " + ec.message());

  Loaded loaded = Load(file);
  if (loaded.kind == Loaded::Kind::kNotSettings) {
    loaded.db.reset();  // renaming under an open connection would keep writing to the old inode
    std::string error;
    const std::optional<fs::path> moved = MoveAside(file, error);
    if (!moved)
      return inMemory(Quoted(file) + " is not a settings database (" + loaded.reason + ") and " + error);
    Log::Write("settings: " + Quoted(file) + " is not a settings database (" + loaded.reason +
               "); moved it to " + Quoted(*moved) + " and starting from defaults");
    // The path is now free, so this creates a new database. A second failure of either kind ends
    // in memory; there is no further move.
    loaded = Load(file);
  }
  if (loaded.kind != Loaded::Kind::kOk) return inMemory("cannot open " + Quoted(file) + ": " + loaded.reason);
  return std::unique_ptr<Settings>(new Settings(std::move(loaded.db), file, std::move(loaded.values)));
}

std::unique_ptr<Settings> Settings::InMemory() {
  return std::unique_ptr<Settings>(new Settings(Db(), fs::path(), Values()));
}

fs::path Settings::DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / kAppFolder;
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    // A service started without HOME still has a home directory in the user database.
    const passwd* user = getpwuid(getuid());
    // With no entry in the user database either, the path starts at the working directory.
    home = user && user->pw_dir ? user->pw_dir : ".";
  }
  return fs::path(home) / ".local" / "share" / kAppFolder;
}

Settings::Settings(Db db, fs::path file, Values values)
    : file(std::move(file)), db(std::move(db)), values(std::move(values)) {}

// Runs before the members are destroyed, so the handle is still open for the write.
Settings::~Settings() { Save(); }

int Settings::GetInt(std::string_view key, int defaultValue) const {
  const auto found = values.find(key);
  if (found == values.end()) return defaultValue;
  const int* number = std::get_if<int>(&found->second.value);
  return number ? *number : defaultValue;
}

void Settings::SetInt(std::string_view key, int value) { Put(key, value); }

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto found = values.find(key);
  if (found == values.end()) return std::string(defaultValue);
  const std::string* text = std::get_if<std::string>(&found->second.value);
  return text ? *text : std::string(defaultValue);
}

void Settings::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool Settings::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

std::vector<std::pair<std::string, Settings::Value>> Settings::Entries() const {
  std::vector<std::pair<std::string, Value>> entries;
  entries.reserve(values.size());
  for (const auto& [key, stored] : values) entries.emplace_back(key, stored.value);
  return entries;
}

void Settings::Put(std::string_view key, Value value) {
  // Every set counts as a change, even to the same value, so the last writer wins on disk.
  const auto found = values.find(key);
  if (found != values.end()) {
    // Replaces the whole entry, so a key can change between int and text.
    found->second = Stored{std::move(value), true};
    return;
  }
  values.emplace(std::string(key), Stored{std::move(value), true});
}

bool Settings::Save() {
  if (!db) return true;
  const auto dirtyCount =
      std::count_if(values.begin(), values.end(), [](const auto& e) { return e.second.dirty; });
  if (dirtyCount == 0) return true;

  sqlite3* handle = db.get();
  Statement upsert;
  const auto failure = [&](std::string_view step) {
    // Copied first, because the ROLLBACK below overwrites the handle's message.
    const std::string message = sqlite3_errmsg(handle);
    upsert.reset();
    // Its result is ignored: after a failed BEGIN there is no transaction to undo. Dirty flags are
    // untouched, so the next Save tries the same keys again.
    sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    Log::Write("settings: " + Quoted(file) + ": could not save " + std::to_string(dirtyCount) +
               " changed keys (" + std::string(step) + ": " + message +
               "); they stay in memory for the next save");
    return false;
  };

  // IMMEDIATE takes the write lock up front, so a competing writer is waited for here, up to
  // kBusyTimeoutMs, before anything is written.
  if (sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
    return failure("begin");
  int rc = SQLITE_OK;
  upsert = Prepare(handle,
                   "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                   rc);
  if (rc != SQLITE_OK) return failure("prepare");
  for (const auto& [key, stored] : values) {
    if (!stored.dirty) continue;
    // SQLITE_STATIC makes SQLite use the bytes in place. That holds because keys and texts live in
    // the map, which does not change during the loop.
    sqlite3_bind_text(upsert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* number = std::get_if<int>(&stored.value)) {
      sqlite3_bind_int(upsert.get(), 2, *number);
    } else {
      const std::string& text = std::get<std::string>(stored.value);
      sqlite3_bind_text(upsert.get(), 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    if (sqlite3_step(upsert.get()) != SQLITE_DONE) return failure("write");
    // A statement must be reset before it can be bound again for the next key.
    sqlite3_reset(upsert.get());
  }
  upsert.reset();
  if (sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failure("commit");
  // Cleared only after the commit succeeded; clearing inside the loop would lose the changes if a
  // later write failed.
  for (auto& entry : values) entry.second.dirty = false;
  return true;
}

}  // namespace platform
