#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;

namespace platform {

/// The player's stored settings: 32-bit ints and texts by key, kept in memory and written to
/// `settings.db` only when flushed. Used from one thread (the frame loop).
class Settings {
 public:
  using Value = std::variant<int, std::string>;

  /// Opens `dataDir/settings.db`, creating both; damaged: moved aside; unwritable: what can be read is
  /// read and nothing is ever written (CannotSaveReason says why). Never null.
  static std::unique_ptr<Settings> Open(const std::filesystem::path& dataDir);
  /// A store with no file (tests, fixtures); Save has nothing to write.
  static std::unique_ptr<Settings> InMemory();
  /// `$XDG_DATA_HOME/gumbrawl` when set and non-empty, else `$HOME/.local/share/gumbrawl`.
  static std::filesystem::path DefaultDataDir();

  /// Flushes (a failure is logged) and closes the file; a killed process loses unsaved sets.
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  /// The int stored under `key`: an INTEGER within 32 bits, or a REAL or a text that holds such a
  /// number exactly; else `defaultValue` (logged once per key when the row holds something else).
  int GetInt(std::string_view key, int defaultValue) const;
  /// Stores an int in memory until the next Save; replaces a text under the same key.
  void SetInt(std::string_view key, int value);
  /// The text stored under `key`, or `defaultValue` when absent or holding anything else (logged once).
  std::string GetString(std::string_view key, std::string_view defaultValue) const;
  /// The stored text itself, without a copy (nullptr when `key` holds no text); valid until the
  /// next set of that key.
  const std::string* FindString(std::string_view key) const;
  /// Stores a text (any bytes) in memory until the next Save; replaces an int under the same key.
  void SetString(std::string_view key, std::string value);
  /// True if `key` has a row, readable or not.
  bool HasKey(std::string_view key) const;
  /// For a reader that rejects a readable value (out of its range, an unknown name): logs `why`
  /// once per row, as an unreadable row is logged, until the key is set again.
  void LogUnusable(std::string_view key, std::string_view why) const;
  /// Every readable key with its value, sorted by key (bytewise); a copy.
  std::vector<std::pair<std::string, Value>> Entries() const;

  /// Writes keys set since the last good Save in one transaction; false (logged) keeps them for a retry.
  /// A row the game could not read is never replaced before the file has been copied aside whole
  /// (`settings.db.kept-<unix time>`). A store that cannot save returns false and writes nothing.
  bool Save();
  /// Called after each Save that committed rows: where the file itself is not lasting (a browser's
  /// memory file system), this copies it to storage that is.
  void SetOnSaved(std::function<void()> callback) { onSaved = std::move(callback); }
  /// False when the store has no file (InMemory, or the file could not be written).
  bool IsPersistent() const { return db != nullptr; }
  /// Why progress cannot be saved (opening, or the last failed save), for the log; empty when it can
  /// or when the store was made InMemory on purpose.
  const std::string& CannotSaveReason() const { return cannotSave; }
  /// True once per store, the first time it is asked after saving became impossible: the player
  /// is to be told, once.
  bool TakeCannotSaveNotice();

 private:
  std::function<void()> onSaved;
  struct Stored {
    Value value;
    bool dirty = false;
    // A row of the file that is neither an int nor a text the game can read (a BLOB, an integer
    // beyond 32 bits, a REAL that is not a whole 32-bit number): what it holds, for the log.
    std::string unreadable;
    // Still the row as read from the file (no set since the open).
    bool fromFile = false;
    mutable bool mismatchLogged = false;
  };
  using Values = std::map<std::string, Stored, std::less<>>;
  struct DbCloser {
    void operator()(sqlite3* handle) const;
  };
  using Db = std::unique_ptr<sqlite3, DbCloser>;

  struct Loaded;
  static Loaded Load(const std::filesystem::path& file);
  static Loaded LoadReadOnly(const std::filesystem::path& file);
  static Loaded Read(Db db, const std::filesystem::path& file, bool writable);

  Settings(Db db, std::filesystem::path file, Values values);
  static Stored Changed(Value value);
  void Put(std::string_view key, Value value);
  void LogMismatch(std::string_view key, const Stored& stored, const char* wanted) const;
  bool KeepBeforeReplacing();
  void CannotSave(std::string reason);

  std::filesystem::path file;
  Db db;
  Values values;
  std::string cannotSave;
  bool noticeTaken = false;
  // Keys whose unread row the next save replaces; the file is copied aside first, once.
  std::vector<std::string> replacingUnread;
  bool kept = false;
  std::filesystem::path keptCopy;
};

}  // namespace platform
