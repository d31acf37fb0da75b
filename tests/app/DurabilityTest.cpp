// The real binary killed (SIGKILL, as a phone kills an app) before, inside and right after each
// event that changes what the player owns, inside every save of a scripted evening, and at random
// moments; reopening must find nothing lost: every event finished before the kill is in the file,
// none is half there, coins are never lower except by a purchase whose item is owned, the won
// wave's record is saved before its pay, and the file passes PRAGMA integrity_check.
// `make durability` runs the random kills many times (GUMBRAWL_DURABILITY_KILLS).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "AppTestSupport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using apptest::TempDir;
using apptest::WriteFile;

constexpr int kStartCoins = 3000;
constexpr int kVideoCoins = 1000;
constexpr int kOutfitPrice = 2500;
constexpr int kWinCoins = 500;
constexpr int kBoughtOutfit = 3;

// The evening in the menu of the game scene: the sound switched off, a video watched for coins,
// outfit 3 bought and chosen, the wardrobe left; then the phone kills the game.
const char* const kMenuScript =
    "ads fill\n"
    "frames 10\n"
    "click SoundOnButton\n"
    "frames 2\n"
    "click VideoCoinsButton\n"
    "wait 40\n"
    "click WardrobeButton\n"
    "wait 1\n"
    "click Canvas/Wardrobe/OutfitsList/Content/Item_04\n"
    "click BuyButton\n"
    "frames 2\n"
    "click SelectButton\n"
    "frames 2\n"
    "click BackButton\n"
    "wait 1\n"
    "kill\n";
// The menu's events in the order the script makes them.
const std::vector<std::string> kMenuEvents = {"sound-switch", "video-reward", "purchase", "selection"};
// The bot wins the first two waves in this many frames (seed 0).
constexpr const char* kFightFrames = "2400";

enum class Phase { kMenu, kFight };

struct Stored {
  bool ok = false;  // opened, and integrity_check said ok
  std::map<std::string, std::string> rows;
  std::optional<int> Int(const std::string& key) const {
    const auto found = rows.find(key);
    return found == rows.end() ? std::nullopt : std::optional<int>(std::stoi(found->second));
  }
};

// Reopens the file the way the next start does, replaying its WAL.
Stored Reopen(const fs::path& file) {
  Stored stored;
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    return stored;
  }
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
    stored.ok = std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))) == "ok";
  sqlite3_finalize(q);
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &q, nullptr) == SQLITE_OK)
    while (sqlite3_step(q) == SQLITE_ROW)
      stored.rows[reinterpret_cast<const char*>(sqlite3_column_text(q, 0))] =
          reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
  else
    stored.ok = false;
  sqlite3_finalize(q);
  sqlite3_close(db);
  return stored;
}

class Durability : public ::testing::Test {
 protected:
  fs::path File() const { return scratch / "data" / "settings.db"; }

  // A fresh store with coins to spend, written as the game writes one.
  void FreshStore() {
    fs::remove_all(scratch / "data");
    fs::create_directories(scratch / "data");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    const std::string sql =
        "PRAGMA journal_mode=WAL; CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
        "INSERT INTO settings VALUES ('Coins', " + std::to_string(kStartCoins) + ");";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }

  // Plays `phase` on a fresh store with GUMBRAWL_KILL_AT=`killAt` (if any), killed from outside
  // after `killAfter` real seconds (if any); true if it died of SIGKILL.
  bool Play(Phase phase, const std::string& killAt, std::optional<double> killAfter = std::nullopt) {
    FreshStore();
    WriteFile(scratch / "menu.txt", kMenuScript);
    std::vector<std::string> args = {GUMBRAWL_EXE, "--headless", "--scene", "SampleScene", "--data-dir",
                                     (scratch / "data").string()};
    if (phase == Phase::kMenu)
      args.insert(args.end(), {"--script", (scratch / "menu.txt").string()});
    else
      args.insert(args.end(), {"--autoplay", "--frames", kFightFrames});
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::string_view(*e).rfind("GUMBRAWL_KILL_AT=", 0) != 0) env.emplace_back(*e);
    if (!killAt.empty()) env.push_back("GUMBRAWL_KILL_AT=" + killAt);
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, GUMBRAWL_EXE, &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    EXPECT_EQ(spawned, 0);
    if (spawned != 0) return false;
    int status = 0;
    if (killAfter) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(*killAfter);
      while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
          kill(pid, SIGKILL);
          waitpid(pid, &status, 0);
          break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    } else {
      waitpid(pid, &status, 0);
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  // What holds after any kill of the menu evening; each event is in the file whole or not at all.
  struct MenuState {
    bool soundOff = false, videoPaid = false, owned = false, chosen = false;
  };
  MenuState CheckMenu(const Stored& s) {
    EXPECT_TRUE(s.ok) << "integrity_check";
    MenuState m;
    m.soundOff = s.Int("Sound") == 0;
    const auto found = s.rows.find("UnlockedOutfits");
    m.owned = found != s.rows.end() && found->second.size() > 2 * kBoughtOutfit &&
              found->second[2 * kBoughtOutfit] == '1';
    m.chosen = s.Int("OutfitIndex") == kBoughtOutfit;
    const int coins = s.Int("Coins").value_or(0);
    const int beyondSpending = coins - kStartCoins + (m.owned ? kOutfitPrice : 0);
    EXPECT_TRUE(beyondSpending == 0 || beyondSpending == kVideoCoins)
        << coins << " coins: lower than a purchase explains, or a part of a reward";
    m.videoPaid = beyondSpending == kVideoCoins;
    EXPECT_TRUE(!m.chosen || m.owned) << "chosen but not owned";
    return m;
  }
  static bool Done(const MenuState& m, const std::string& event) {
    if (event == "sound-switch") return m.soundOff;
    if (event == "video-reward") return m.videoPaid;
    if (event == "purchase") return m.owned;
    return m.chosen;
  }

  // After any kill of the fight: coins only ever rise by whole pays, and a pay never comes before
  // its won wave's record (the k-th win saves TotalLevelPassed k - 1, then pays).
  void CheckFight(const Stored& s, std::optional<int> wonBeforeKill = std::nullopt, bool paid = false) {
    EXPECT_TRUE(s.ok) << "integrity_check";
    const int coins = s.Int("Coins").value_or(0);
    const std::optional<int> total = s.Int("TotalLevelPassed");
    if (!total) {
      EXPECT_EQ(coins, kStartCoins) << "paid before the won wave's record was saved";
    } else {
      EXPECT_TRUE(coins == kStartCoins + kWinCoins * *total || coins == kStartCoins + kWinCoins * (*total + 1))
          << coins << " coins with " << *total << " waves won";
    }
    if (wonBeforeKill) {
      EXPECT_EQ(total, *wonBeforeKill - 1) << "the won wave's record is saved before its pay";
      EXPECT_EQ(coins, kStartCoins + kWinCoins * (paid ? *wonBeforeKill : *wonBeforeKill - 1));
    }
  }

  TempDir scratch;
};

// Before the event, inside its save (rows written, no commit), right after its commit, and
// after the whole operation: what finished is kept, what did not is not there at all.
TEST_F(Durability, KillsAtEachEventOfTheMenuLoseNothing) {
  if (apptest::kSanitized) GTEST_SKIP() << "dozens of runs of the binary: too slow under a sanitizer";
  struct Variant {
    const char* suffix;
    bool done;
  };
  const Variant variants[] = {{"", false}, {",save", false}, {",saved", true}, {"-done", true}};
  for (std::size_t k = 0; k < kMenuEvents.size(); ++k) {
    for (const Variant& v : variants) {
      const std::string chain = kMenuEvents[k] + v.suffix;
      SCOPED_TRACE(chain);
      ASSERT_TRUE(Play(Phase::kMenu, chain)) << "the kill point was never reached";
      const MenuState m = CheckMenu(Reopen(File()));
      for (std::size_t i = 0; i < kMenuEvents.size(); ++i)
        EXPECT_EQ(Done(m, kMenuEvents[i]), i < k || (i == k && v.done)) << kMenuEvents[i];
    }
  }
}

TEST_F(Durability, KillsAtAWonWavesPayKeepItsRecord) {
  if (apptest::kSanitized) GTEST_SKIP() << "dozens of runs of the binary: too slow under a sanitizer";
  for (int win = 1; win <= 2; ++win) {
    const std::string nth = "wave-pay#" + std::to_string(win);
    for (const auto& [chain, paid] : std::vector<std::pair<std::string, bool>>{
             {nth, false}, {nth + ",save", false}, {nth + ",saved", true}, {"wave-pay-done#" + std::to_string(win), true}}) {
      SCOPED_TRACE(chain);
      ASSERT_TRUE(Play(Phase::kFight, chain)) << "the kill point was never reached";
      CheckFight(Reopen(File()), win, paid);
    }
  }
}

// Every save of the evening, killed between its last row and its commit.
TEST_F(Durability, KillsInsideEverySaveOfTheMenuLoseNothing) {
  if (apptest::kSanitized) GTEST_SKIP() << "dozens of runs of the binary: too slow under a sanitizer";
  int saves = 0;
  for (int n = 1; n < 100; ++n) {
    SCOPED_TRACE("save #" + std::to_string(n));
    if (!Play(Phase::kMenu, "save#" + std::to_string(n))) break;
    ++saves;
    CheckMenu(Reopen(File()));
  }
  EXPECT_GE(saves, static_cast<int>(kMenuEvents.size())) << "every event saves at least once";
  const MenuState whole = CheckMenu(Reopen(File()));  // the run the sweep ran past: nothing killed it early
  for (const std::string& event : kMenuEvents) EXPECT_TRUE(Done(whole, event)) << event;
}

// Kills from outside at moments drawn from a fixed seed, across both runs; where one lands
// (inside SQLite, between frames) is up to the clock, and nothing may be lost wherever it is.
TEST_F(Durability, KillsAtRandomMomentsLoseNothing) {
  int kills = 8;
  if (const char* count = std::getenv("GUMBRAWL_DURABILITY_KILLS")) kills = std::max(1, std::atoi(count));
  std::mt19937 random(11);
  std::uniform_real_distribution<double> moment(0.0, 0.35);  // either run lasts about 0.3 s
  for (int i = 0; i < kills; ++i) {
    const Phase phase = i % 2 == 0 ? Phase::kMenu : Phase::kFight;
    const double at = moment(random);
    SCOPED_TRACE("kill " + std::to_string(i) + " at " + std::to_string(at) + " s");
    Play(phase, "", at);
    if (phase == Phase::kMenu)
      CheckMenu(Reopen(File()));
    else
      CheckFight(Reopen(File()));
    if (HasFailure()) break;
  }
}

}  // namespace
