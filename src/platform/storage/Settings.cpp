#include "platform/storage/Settings.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/core/KillPoint.h"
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

// `file` + `stem` + the unix time, with a number added when taken, so two moves or copies
// within one second both survive.
fs::path UnusedName(const fs::path& file, std::string_view stem) {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  const std::string base = std::string(stem) + std::to_string(seconds);
  for (int attempt = 0;; ++attempt) {
    fs::path candidate = WithSuffix(file, attempt == 0 ? base : base + "-" + std::to_string(attempt));
    std::error_code ec;
    if (!fs::exists(candidate, ec) && !ec) return candidate;
    if (attempt >= 1000) return candidate;
  }
}

// Side files travel with the database: a stale -wal or -journal left beside a fresh file would be
// replayed into it. Returns the new name, or nullopt with `error` set.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  const fs::path target = UnusedName(file, ".corrupt-");
  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    error = "could not move it to " + Quoted(target) + ": " + ec.message();
    return std::nullopt;
  }
  for (std::string_view suffix : kSideSuffixes) {
    const fs::path side = WithSuffix(file, suffix);
    if (!fs::exists(side, ec)) continue;
    fs::rename(side, WithSuffix(target, suffix), ec);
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

std::vector<bool> ExistingSideFiles(const fs::path& file) {
  std::vector<bool> existing;
  for (std::string_view suffix : kSideSuffixes) {
    std::error_code ec;
    existing.push_back(fs::exists(WithSuffix(file, suffix), ec));
  }
  return existing;
}

// Opening a store of a newer format for writing leaves an empty -wal and a -shm beside it: the
// file is left as it was found, so these go again (a -wal that holds frames is never touched).
void RemoveNewSideFiles(const fs::path& file, const std::vector<bool>& existedBefore) {
  for (std::size_t i = 0; i < kSideSuffixes.size(); ++i) {
    if (existedBefore[i]) continue;
    const fs::path side = WithSuffix(file, kSideSuffixes[i]);
    std::error_code ec;
    if (!fs::exists(side, ec)) continue;
    if (kSideSuffixes[i] != "-shm" && fs::file_size(side, ec) != 0) continue;
    fs::remove(side, ec);
  }
}

}  // namespace

// sqlite3_close refuses while a statement is still open, so every Statement must be finalized
// before its handle is dropped.
void Settings::DbCloser::operator()(sqlite3* handle) const { sqlite3_close(handle); }

struct Settings::Loaded {
  enum class Kind {
    kOk,
    kNotSettings,  // the file must be moved aside
    kUnavailable,  // the file may be fine but cannot be used as it is (read-only, locked, a newer format, ...)
  };
  Kind kind = Kind::kOk;
  std::string reason;
  Db db;
  Values values;
};

namespace {

std::optional<int> ExactInt(std::string_view text) {
  int value = 0;
  const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || rest != text.data() + text.size()) return std::nullopt;
  return value;
}

// A row holds its value exactly as an int when it could be read back as that int.
std::optional<int> ExactInt(double number) {
  if (!std::isfinite(number) || number != std::trunc(number) || number < std::numeric_limits<int>::min() ||
      number > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(number);
}

// A store SQLite will not read as it stands (a newer write or schema format in its header) may
// still hold every value: its bytes are read into memory with those header fields set to what
// this SQLite reads, and never written back. Bigger files are not worth the memory.
constexpr std::uintmax_t kSalvageLimit = 256u << 20;
constexpr std::size_t kHeaderWriteVersion = 18, kHeaderReadVersion = 19, kHeaderSchemaFormat = 44;
constexpr unsigned char kRollbackJournal = 1, kNewestSchemaFormat = 4;

}  // namespace

// The checks and the read that every way of opening shares. `writable` also switches the file to
// WAL, creates the table and proves that a commit goes through.
Settings::Loaded Settings::Read(Db handle, const fs::path& file, bool writable) {
  Loaded loaded;
  loaded.db = std::move(handle);
  sqlite3* db = loaded.db.get();
  const auto fail = [&loaded](Loaded::Kind kind, std::string reason) {
    loaded.kind = kind;
    loaded.reason = std::move(reason);
    loaded.values.clear();
    return std::move(loaded);
  };
  // Only damage moves the file aside; a lock, an I/O error, a newer format or a failed allocation
  // say nothing certain about its contents.
  const auto sqliteFailure = [&](std::string_view step) {
    const int primary = sqlite3_errcode(db) & 0xff;
    const auto kind = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Loaded::Kind::kNotSettings
                                                                            : Loaded::Kind::kUnavailable;
    return fail(kind, std::string(step) + ": " + sqlite3_errmsg(db));
  };
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  int rc = SQLITE_OK;

  // Opening succeeds on any bytes; the first read of the file is where garbage shows.
  Statement check = Prepare(db, "PRAGMA quick_check(1)", rc);
  if (rc != SQLITE_OK) return sqliteFailure("integrity check");
  rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) return sqliteFailure("integrity check");
  if (std::string verdict = ColumnText(check.get(), 0); verdict != "ok") {
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // one log line
    return fail(Loaded::Kind::kNotSettings, "integrity check: " + verdict);
  }
  check.reset();

  if (writable && sqlite3_db_readonly(db, "main") == 1)
    return fail(Loaded::Kind::kUnavailable, "the file is read-only");

  Statement schema = Prepare(db,
                             "SELECT count(*), count(CASE WHEN type = 'table' AND name = 'settings' "
                             "COLLATE NOCASE THEN 1 END) FROM sqlite_master WHERE name NOT LIKE "
                             "'sqlite\\_%' ESCAPE '\\'",
                             rc);
  if (rc != SQLITE_OK || sqlite3_step(schema.get()) != SQLITE_ROW) return sqliteFailure("reading the schema");
  const int objectCount = sqlite3_column_int(schema.get(), 0);
  const int settingsTables = sqlite3_column_int(schema.get(), 1);
  schema.reset();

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
      if (index >= kExpected.size()) {
        matches = false;
        break;
      }
      const Column& expected = kExpected[index++];
      matches = matches && EqualsIgnoringCase(ColumnText(info.get(), 1), expected.name) &&
                EqualsIgnoringCase(ColumnText(info.get(), 2), expected.type) &&
                sqlite3_column_int(info.get(), 3) == expected.notNull &&
                sqlite3_column_int(info.get(), 5) == expected.primaryKey;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return sqliteFailure("reading the settings table");
    if (!matches || index != kExpected.size())
      return fail(Loaded::Kind::kNotSettings, "the settings table has the wrong columns");
  }

  if (writable) {
    Statement journal = Prepare(db, "PRAGMA journal_mode=WAL", rc);
    if (rc != SQLITE_OK || sqlite3_step(journal.get()) != SQLITE_ROW) return sqliteFailure("switching to WAL");
    if (const std::string mode = ColumnText(journal.get(), 0); mode != "wal")
      Log::Write("settings: " + Quoted(file) + ": WAL unavailable, journal mode is " + mode);
    journal.reset();
    if (sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
      return sqliteFailure("setting synchronous");
    if (settingsTables == 0 && sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK)
      return sqliteFailure("creating the settings table");
    // A file can open for writing and still refuse every commit (read-only side files, a folder
    // that cannot take a journal): one commit that changes nothing finds out before play does.
    Statement version = Prepare(db, "PRAGMA user_version", rc);
    if (rc != SQLITE_OK || sqlite3_step(version.get()) != SQLITE_ROW) return sqliteFailure("reading user_version");
    const std::string rewrite = "BEGIN IMMEDIATE; PRAGMA user_version = " +
                                std::to_string(sqlite3_column_int(version.get(), 0)) + "; COMMIT";
    version.reset();
    if (sqlite3_exec(db, rewrite.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      const int primary = sqlite3_errcode(db) & 0xff;
      const std::string message = sqlite3_errmsg(db);
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      // Another instance in the middle of its own flush proves nothing either way; its lock is brief.
      if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED)
        return fail(Loaded::Kind::kUnavailable, "a test commit: " + message);  // unwritable is not damaged
      Log::Write("settings: " + Quoted(file) + ": busy at open (" + message + "); saves will retry");
    }
  }

  Statement rows = Prepare(db, "SELECT key, value FROM settings", rc);
  if (rc != SQLITE_OK) return sqliteFailure("reading settings");
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    std::string key = ColumnText(rows.get(), 0);
    Stored stored;
    stored.fromFile = true;
    switch (sqlite3_column_type(rows.get(), 1)) {
      case SQLITE_TEXT:
        stored.value = ColumnText(rows.get(), 1);
        break;
      case SQLITE_INTEGER: {
        const sqlite3_int64 number = sqlite3_column_int64(rows.get(), 1);
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
          stored.value = static_cast<int>(number);
        else
          stored.unreadable = "an integer beyond 32 bits (" + std::to_string(number) + ")";
        break;
      }
      case SQLITE_FLOAT: {
        const double number = sqlite3_column_double(rows.get(), 1);
        if (const std::optional<int> exact = ExactInt(number)) {
          stored.value = *exact;
        } else {
          char shown[40];
          std::snprintf(shown, sizeof shown, "%.17g", number);
          stored.unreadable = std::string("the REAL ") + shown;
        }
        break;
      }
      default:
        stored.unreadable = "a BLOB of " + std::to_string(sqlite3_column_bytes(rows.get(), 1)) + " bytes";
        break;
    }
    // One odd row should not cost the player every other setting, nor itself: it stays in the
    // file until the game replaces it, and then a copy of the file keeps it.
    if (!stored.unreadable.empty())
      Log::Write("settings: " + Quoted(file) + ": key " + Log::Excerpt(key) + " holds " + stored.unreadable +
                 ", which the game cannot read; the row is kept");
    loaded.values.emplace(std::move(key), std::move(stored));
  }
  if (rc != SQLITE_DONE) return sqliteFailure("reading settings");
  return loaded;
}

Settings::Loaded Settings::Load(const fs::path& file) {
  if (!HasDatabaseHeader(file)) {
    Loaded loaded;
    loaded.kind = Loaded::Kind::kNotSettings;
    loaded.reason = "no database header";
    return loaded;
  }
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Db db(raw);  // the handle exists even when opening fails and must be closed
  if (rc != SQLITE_OK) {
    Loaded loaded;
    loaded.kind = Loaded::Kind::kUnavailable;
    loaded.reason = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return loaded;
  }
  return Read(std::move(db), file, true);
}

Settings::Loaded Settings::LoadReadOnly(const fs::path& file) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  Db db(raw);
  Loaded first;
  if (rc == SQLITE_OK) {
    first = Read(std::move(db), file, false);
    if (first.kind == Loaded::Kind::kOk) return first;
  } else {
    first.kind = Loaded::Kind::kUnavailable;
    first.reason = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
  }
  db.reset();

  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec || size <= kHeaderSchemaFormat + 4 || size > kSalvageLimit) return first;
  auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(size));
  if (!bytes) return first;
  std::ifstream in(file, std::ios::binary);
  in.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(size));
  if (static_cast<std::uintmax_t>(in.gcount()) != size) {
    sqlite3_free(bytes);
    return first;
  }
  // A copy in memory has no WAL, so it reads as a rollback-journal file.
  bytes[kHeaderWriteVersion] = kRollbackJournal;
  bytes[kHeaderReadVersion] = kRollbackJournal;
  const std::uint32_t format = (std::uint32_t{bytes[kHeaderSchemaFormat]} << 24) |
                               (std::uint32_t{bytes[kHeaderSchemaFormat + 1]} << 16) |
                               (std::uint32_t{bytes[kHeaderSchemaFormat + 2]} << 8) | bytes[kHeaderSchemaFormat + 3];
  if (format < 1 || format > kNewestSchemaFormat) {
    std::fill(bytes + kHeaderSchemaFormat, bytes + kHeaderSchemaFormat + 3, 0);
    bytes[kHeaderSchemaFormat + 3] = kNewestSchemaFormat;
  }
  if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(raw);
    sqlite3_free(bytes);
    return first;
  }
  db.reset(raw);
  if (sqlite3_deserialize(raw, "main", bytes, static_cast<sqlite3_int64>(size), static_cast<sqlite3_int64>(size),
                          SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK)
    return first;  // the buffer is freed by SQLite even on failure
  Loaded salvaged = Read(std::move(db), file, false);
  if (salvaged.kind != Loaded::Kind::kOk) return first;
  salvaged.db.reset();  // the values are all that is wanted from the copy
  salvaged.reason = "its values were read from a copy in memory";
  // Changes still in a -wal that SQLite would not open read-only are missing from that copy.
  if (const std::uintmax_t wal = fs::file_size(WithSuffix(file, "-wal"), ec); !ec && wal > 0)
    salvaged.reason += ", without the " + std::to_string(wal) + " bytes of its -wal";
  return salvaged;
}

std::unique_ptr<Settings> Settings::Open(const fs::path& dataDir) {
  const fs::path file = dataDir / kFileName;
  // The file is left exactly as it is: the game never writes a store it could not write at open.
  const auto unsaved = [&](Values values, const std::string& why) {
    Log::Write("settings: " + why + "; read " + std::to_string(values.size()) +
               " keys, and progress will not be saved");
    auto settings = std::unique_ptr<Settings>(new Settings(Db(), file, std::move(values)));
    settings->CannotSave(why);
    return settings;
  };

  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) return unsaved(Values(), "cannot create the data folder " + Quoted(dataDir) + ": " + ec.message());

  const std::vector<bool> sideFilesBefore = ExistingSideFiles(file);
  Loaded loaded = Load(file);
  if (loaded.kind == Loaded::Kind::kNotSettings) {
    loaded.db.reset();  // renaming under an open connection would keep writing to the old inode
    std::string error;
    const std::optional<fs::path> moved = MoveAside(file, error);
    if (!moved)
      return unsaved(Values(), Quoted(file) + " is not a settings database (" + loaded.reason + ") and " + error);
    Log::Write("settings: " + Quoted(file) + " is not a settings database (" + loaded.reason +
               "); moved it to " + Quoted(*moved) + " and starting from defaults");
    loaded = Load(file);
  }
  if (loaded.kind == Loaded::Kind::kOk)
    return std::unique_ptr<Settings>(new Settings(std::move(loaded.db), file, std::move(loaded.values)));

  loaded.db.reset();
  const std::string why = "cannot write " + Quoted(file) + ": " + loaded.reason;
  Loaded readOnly = LoadReadOnly(file);
  readOnly.db.reset();
  RemoveNewSideFiles(file, sideFilesBefore);
  if (readOnly.kind != Loaded::Kind::kOk) return unsaved(Values(), why + "; nor read it: " + readOnly.reason);
  if (readOnly.reason.empty()) return unsaved(std::move(readOnly.values), why);
  return unsaved(std::move(readOnly.values), why + "; " + readOnly.reason);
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
  const Stored& stored = found->second;
  if (stored.unreadable.empty()) {
    if (const int* number = std::get_if<int>(&stored.value)) return *number;
    if (const std::optional<int> exact = ExactInt(std::get<std::string>(stored.value))) return *exact;
  }
  LogMismatch(key, stored, "a 32-bit integer");
  return defaultValue;
}

void Settings::SetInt(std::string_view key, int value) { Put(key, value); }

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto found = values.find(key);
  if (found == values.end()) return std::string(defaultValue);
  if (const std::string* text = FindString(key)) return *text;
  LogMismatch(key, found->second, "a text");
  return std::string(defaultValue);
}

const std::string* Settings::FindString(std::string_view key) const {
  const auto found = values.find(key);
  if (found == values.end() || !found->second.unreadable.empty()) return nullptr;
  return std::get_if<std::string>(&found->second.value);
}

void Settings::SetString(std::string_view key, std::string value) { Put(key, std::move(value)); }

bool Settings::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

void Settings::LogUnusable(std::string_view key, std::string_view why) const {
  const auto found = values.find(key);
  if (found == values.end() || found->second.mismatchLogged) return;
  found->second.mismatchLogged = true;
  Log::Write("settings: key " + Log::Excerpt(key) + " " + std::string(why) + "; reading the default");
}

std::vector<std::pair<std::string, Settings::Value>> Settings::Entries() const {
  std::vector<std::pair<std::string, Value>> entries;
  entries.reserve(values.size());
  for (const auto& [key, stored] : values)
    if (stored.unreadable.empty()) entries.emplace_back(key, stored.value);
  return entries;
}

void Settings::LogMismatch(std::string_view key, const Stored& stored, const char* wanted) const {
  if (stored.mismatchLogged) return;
  stored.mismatchLogged = true;
  std::string holds = stored.unreadable;
  if (holds.empty()) {
    if (const int* number = std::get_if<int>(&stored.value))
      holds = "the integer " + std::to_string(*number);
    else
      holds = "the text " + Log::Excerpt(std::get<std::string>(stored.value));
  }
  Log::Write("settings: key " + Log::Excerpt(key) + " holds " + holds + ", not " + wanted +
             "; reading the default");
}

Settings::Stored Settings::Changed(Value value) {
  Stored stored;
  stored.value = std::move(value);
  stored.dirty = true;
  return stored;
}

void Settings::Put(std::string_view key, Value value) {
  // Every set counts as a change, even to the same value, so the last writer wins on disk.
  const auto found = values.find(key);
  if (found == values.end()) {
    values.emplace(std::string(key), Changed(std::move(value)));
    return;
  }
  Stored& stored = found->second;
  // A row is replaced losslessly only when it could have been read as the kind now written.
  if (stored.fromFile) {
    const bool readable =
        stored.unreadable.empty() &&
        (std::holds_alternative<int>(value)
             ? std::holds_alternative<int>(stored.value) || ExactInt(std::get<std::string>(stored.value))
             : std::holds_alternative<std::string>(stored.value));
    if (!readable) replacingUnread.emplace_back(key);
  }
  stored = Changed(std::move(value));
}

void Settings::CannotSave(std::string reason) { cannotSave = std::move(reason); }

bool Settings::TakeCannotSaveNotice() {
  if (cannotSave.empty() || noticeTaken) return false;
  noticeTaken = true;
  return true;
}

// The whole file, as it stands before the save that replaces rows the game could not read.
bool Settings::KeepBeforeReplacing() {
  if (replacingUnread.empty()) return true;
  if (!kept) {
    const fs::path copy = UnusedName(file, ".kept-");
    int rc = SQLITE_OK;
    Statement vacuum = Prepare(db.get(), "VACUUM INTO ?1", rc);
    const std::string target = copy.string();
    if (rc == SQLITE_OK) {
      sqlite3_bind_text(vacuum.get(), 1, target.data(), static_cast<int>(target.size()), SQLITE_STATIC);
      rc = sqlite3_step(vacuum.get());
    }
    if (rc != SQLITE_DONE) {
      const std::string why = "could not copy the file to " + Quoted(copy) + " before replacing rows it could not read: " +
                              sqlite3_errmsg(db.get());
      Log::Write("settings: " + Quoted(file) + ": " + why + "; nothing saved, the changes stay in memory");
      CannotSave(why);
      return false;
    }
    kept = true;
    keptCopy = copy;
  }
  for (const std::string& key : replacingUnread)
    Log::Write("settings: " + Quoted(file) + ": key " + Log::Excerpt(key) +
               " could not be read and is now replaced; the file as it was is kept in " + Quoted(keptCopy));
  replacingUnread.clear();
  return true;
}

bool Settings::Save() {
  if (!db) return cannotSave.empty();
  const auto dirtyCount =
      std::count_if(values.begin(), values.end(), [](const auto& e) { return e.second.dirty; });
  if (dirtyCount == 0) return true;
  if (!KeepBeforeReplacing()) return false;

  sqlite3* handle = db.get();
  Statement upsert;
  const auto failure = [&](std::string_view step) {
    const std::string message = sqlite3_errmsg(handle);
    upsert.reset();
    sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    Log::Write("settings: " + Quoted(file) + ": could not save " + std::to_string(dirtyCount) +
               " changed keys (" + std::string(step) + ": " + message +
               "); they stay in memory for the next save");
    CannotSave(std::string(step) + ": " + message);
    return false;
  };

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
    sqlite3_bind_text(upsert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* number = std::get_if<int>(&stored.value)) {
      sqlite3_bind_int(upsert.get(), 2, *number);
    } else {
      const std::string& text = std::get<std::string>(stored.value);
      sqlite3_bind_text(upsert.get(), 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    if (sqlite3_step(upsert.get()) != SQLITE_DONE) return failure("write");
    sqlite3_reset(upsert.get());
  }
  upsert.reset();
  KillPoint::Reached("save");  // every row written, nothing committed
  if (sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failure("commit");
  KillPoint::Reached("saved");
  for (auto& entry : values) entry.second.dirty = false;
  cannotSave.clear();
  if (onSaved) onSaved();
  return true;
}

}  // namespace platform
