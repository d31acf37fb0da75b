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

  /// Opens `dataDir/settings.db`, creating both; damaged: moved aside; unopenable: file-less. Never null.
  static std::unique_ptr<Settings> Open(const std::filesystem::path& dataDir);
  /// A store with no file (tests, fixtures); Save has nothing to write.
  static std::unique_ptr<Settings> InMemory();
  /// `$XDG_DATA_HOME/gumbrawl` when set and non-empty, else `$HOME/.local/share/gumbrawl`.
  static std::filesystem::path DefaultDataDir();

  /// Flushes (a failure is logged) and closes the file; a killed process loses unsaved sets.
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  /// The int stored under `key`, or `defaultValue` when absent or holding a text.
  int GetInt(std::string_view key, int defaultValue) const;
  /// Stores an int in memory until the next Save; replaces a text under the same key.
  void SetInt(std::string_view key, int value);
  /// The text stored under `key`, or `defaultValue` when absent or holding an int.
  std::string GetString(std::string_view key, std::string_view defaultValue) const;
  /// Stores a text (any bytes) in memory until the next Save; replaces an int under the same key.
  void SetString(std::string_view key, std::string_view value);
  /// True if `key` holds a value of either kind.
  bool HasKey(std::string_view key) const;
  /// Every stored key with its value, sorted by key (bytewise); a copy.
  std::vector<std::pair<std::string, Value>> Entries() const;

  /// Writes keys set since the last good Save in one transaction; false (logged) keeps them for a retry.
  bool Save();
  /// False when the store has no file (InMemory, or the file could not be opened).
  bool IsPersistent() const { return db != nullptr; }

 private:
  struct Stored {
    Value value;
    bool dirty = false;
  };
  using Values = std::map<std::string, Stored, std::less<>>;
  struct DbCloser {
    void operator()(sqlite3* handle) const;
  };
  using Db = std::unique_ptr<sqlite3, DbCloser>;

  struct Loaded;
  static Loaded Load(const std::filesystem::path& file);

  Settings(Db db, std::filesystem::path file, Values values);
  void Put(std::string_view key, Value value);

  std::filesystem::path file;
  Db db;
  Values values;
};

}  // namespace platform
