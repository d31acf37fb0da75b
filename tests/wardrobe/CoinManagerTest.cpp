#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "audio/AudioFixture.h"
#include "platform/scene/SceneObject.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Text.h"
#include "menus/Notification.h"
#include "wardrobe/CoinManager.h"

using NALVEX::Gumbrawl::CoinManager;
using platform::Settings;

namespace {

namespace fs = std::filesystem;

// Stands for "no such key"; the cases use 0 and negative balances, so neither could serve as the
// default.
constexpr int kNoInt = -987654;

// Runs `body` in a forked child; the child leaves by _exit, so no destructor flushes anything.
int RunInChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  // Returns -1 when the child could not be started or awaited, or died by a signal, so 0 always
  // means the body ran to its end and returned it.
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A wallet on a real settings file, wired the way a scene wires it: the label follows the
// balance only through OnCoinsUpdated.
class CoinManagerTest : public AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    // The process id and test name keep tests that run side by side out of each other's files; the
    // removal below clears what an earlier run may have left.
    dir = fs::temp_directory_path() / ("gumbrawl-coins-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    OpenEngine();
  }
  void TearDown() override {
    AudioFixture::TearDown();
    fs::remove_all(dir);
  }

  void OpenEngine() {
    // Without this reset the assignment below would build the new engine while the old one still
    // had the same directory open.
    engine.reset();
    engine = std::make_unique<platform::Engine>(platform::Engine::Def{.settings = Settings::Open(dir)});
    scene = &engine->LoadScene("Test", [](platform::Scene&) {});
  }

  CoinManager& MakeWallet() {
    platform::SceneObject& root = scene->CreateObject("CoinManager");
    // The object stays inactive while the label, sound and listener are attached, so the wallet
    // does not come to life half wired. The label's starting text shows up in a failure if no
    // refresh reached it.
    root.SetActive(false);
    auto& wallet = root.AddComponent<CoinManager>();
    label = &scene->CreateObject("WalletCoins").AddComponent<platform::Text>("label not set");
    wallet.walletCoinsText = label;
    auto& audio = scene->CreateObject("CoinAudio").AddComponent<platform::AudioSource>();
    audio.clip = Clip(2.0, "coins");
    wallet.coinAudio = &audio;
    wallet.OnCoinsUpdated.AddListener([this, &wallet] {
      ++updates;
      wallet.RefreshWalletCoins();
    });
    root.SetActive(true);
    return wallet;
  }

  // What a fresh process would read from the file.
  std::optional<int> CoinsOnDisk() const {
    // A second Settings on the same directory sees only what was flushed; nullopt means the key is
    // not in the file at all.
    auto fresh = Settings::Open(dir);
    if (!fresh->HasKey("Coins")) return std::nullopt;
    return fresh->GetInt("Coins", kNoInt);
  }

  fs::path dir;
  platform::Text* label = nullptr;
  int updates = 0;
};

TEST_F(CoinManagerTest, FirstRunStoresZeroOnTheFirstFrameAndTheLabelReadsIt) {
  CoinManager& wallet = MakeWallet();
  EXPECT_EQ(CoinManager::instance.Get(), &wallet);
  EXPECT_FALSE(engine->GetSettings().HasKey("Coins")) << "nothing is written before the first frame";
  EXPECT_EQ(wallet.Coins(), 0);
  Frames(1);
  EXPECT_EQ(engine->GetSettings().GetInt("Coins", kNoInt), 0);
  EXPECT_EQ(CoinsOnDisk(), 0);
  EXPECT_EQ(label->GetText(), "0");
  EXPECT_EQ(updates, 1);
}

TEST_F(CoinManagerTest, EveryOperationWritesTheBalanceFlushesItAndRunsTheListenersOnce) {
  struct Case {
    const char* name;
    int balance;
    int operation;
    int coins;
    int expected;
    const char* shown;
  };
  // 1 adds, -1 subtracts, and another operation leaves the balance alone yet still writes, flushes
  // and notifies. Sums are clamped to the int range: INT_MAX - 5 plus 1000 gives INT_MAX, where a
  // plain int addition would overflow.
  const Case cases[] = {
      {"reward for an advertisement", 250, 1, 1000, 1250, "1250"},
      {"spend it all", 2500, -1, 2500, 0, "0"},
      {"unknown operation 0", 300, 0, 500, 300, "300"},
      {"unknown operation 2", 300, 2, 500, 300, "300"},
      {"no lower bound", 100, -1, 250, -150, "-150"},
      {"large, no grouping", 1234567, 1, 0, 1234567, "1234567"},
      {"sums saturate at the top", INT_MAX - 5, 1, 1000, INT_MAX, "2147483647"},
      {"and at the bottom", INT_MIN + 5, -1, 1000, INT_MIN, "-2147483648"},
  };
  CoinManager& wallet = MakeWallet();
  // The first frame sends an update of its own; it is let through here and the counter is zeroed
  // in each case, so that exactly 1 belongs to UpdateCoins.
  Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set in memory only: the file still holds the previous case's balance.
    engine->GetSettings().SetInt("Coins", c.balance);
    updates = 0;
    wallet.UpdateCoins(c.operation, c.coins);
    EXPECT_EQ(wallet.Coins(), c.expected);
    EXPECT_EQ(CoinsOnDisk(), c.expected) << "written back and flushed in every case";
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(label->GetText(), c.shown);
  }
}

TEST_F(CoinManagerTest, TheWalletKeepsNoCopyOfTheBalance) {
  CoinManager& wallet = MakeWallet();
  Frames(1);
  // Written behind the wallet's back: a cached 0 would make the sum below 50 instead of 750.
  engine->GetSettings().SetInt("Coins", 700);  // another writer of the key
  EXPECT_EQ(wallet.Coins(), 700);
  wallet.UpdateCoins(1, 50);
  EXPECT_EQ(wallet.Coins(), 750);
}

// Coins earned on the score board must survive the game being killed right after: the
// child's unflushed control key shows the kill really skipped every flush at exit.
TEST_F(CoinManagerTest, CoinsSurviveAKillRightAfterUpdateCoins) {
  // The parent lets go of the directory first; the child then builds its own engine on it.
  engine.reset();
  const int status = RunInChild([this] {
    engine = std::make_unique<platform::Engine>(platform::Engine::Def{.settings = Settings::Open(dir)});
    scene = &engine->LoadScene("Test", [](platform::Scene&) {});
    CoinManager& wallet = MakeWallet();
    Frames(1);
    wallet.UpdateCoins(1, 500);
    engine->GetSettings().SetInt("Unflushed", 1);
    return wallet.Coins() == 500 ? 0 : 1;  // RunInChild leaves by _exit: a kill
  });
  ASSERT_EQ(status, 0);
  EXPECT_EQ(CoinsOnDisk(), 500);
  EXPECT_FALSE(Settings::Open(dir)->HasKey("Unflushed"));
  OpenEngine();
  CoinManager& wallet = MakeWallet();
  Frames(1);
  EXPECT_EQ(label->GetText(), "500") << "the next run shows what was earned";
  EXPECT_EQ(wallet.Coins(), 500);
}

TEST_F(CoinManagerTest, StopCoinSoundStopsAndPutsThePitchBackSoTheNextStartPlaysAtNormalSpeed) {
  CoinManager& wallet = MakeWallet();
  platform::AudioSource& audio = *wallet.coinAudio;
  wallet.PlayCoinSound();
  audio.pitch = 2.f;  // the score board raises it while it counts
  // A frame is 1/60 s, so 15 frames at pitch 2 play 0.5 s of the clip, as much as 30 frames at
  // pitch 1 do below.
  Frames(15);
  EXPECT_NEAR(audio.Time(), 0.5f, 1e-3) << "15 frames at pitch 2";

  wallet.PlayCoinSound();
  EXPECT_FLOAT_EQ(audio.Time(), 0.f) << "a start is always from the beginning";

  wallet.StopCoinSound();
  EXPECT_FALSE(audio.IsPlaying());
  EXPECT_FLOAT_EQ(audio.pitch, 1.f);

  wallet.PlayCoinSound();
  Frames(30);
  EXPECT_TRUE(audio.IsPlaying());
  EXPECT_NEAR(audio.Time(), 0.5f, 1e-3) << "30 frames at pitch 1";
}

TEST_F(CoinManagerTest, UnsetSceneReferencesAreLoggedNotFatal) {
  platform::LogCapture logs;
  // Active from the start with neither reference set: the first frame and both sound calls must
  // log and carry on, and the balance still reads 0.
  CoinManager& wallet = scene->CreateObject("Bare").AddComponent<CoinManager>();
  Frames(1);
  wallet.PlayCoinSound();
  wallet.StopCoinSound();
  EXPECT_TRUE(logs.Contains("walletCoinsText is not set"));
  EXPECT_TRUE(logs.Contains("coinAudio is not set"));
  EXPECT_EQ(wallet.Coins(), 0);
}

// A store that cannot save is told to the player once a run, by the first wallet that starts,
// and not again by the next scene's wallet; a store that saves is never told.
TEST_F(CoinManagerTest, AStoreThatCannotSaveIsToldOnceARun) {
  using NALVEX::Gumbrawl::Notification;
  NALVEX::Gumbrawl::RegisterNotificationResource();
  const auto toasts = [this] {
    std::vector<std::string> texts;
    for (const Notification* toast : scene->FindComponents<Notification>())
      texts.push_back(toast->notificationText->GetText());
    return texts;
  };
  const auto walletScene = [this](const char* name) {
    scene = &engine->LoadScene(name, [](platform::Scene& s) { s.CreateObject("Canvas"); });
    MakeWallet();
    Frames(1);
  };

  walletScene("Saves");
  EXPECT_TRUE(toasts().empty());

  std::ofstream(dir / "plain") << "x";  // the data folder would have to be made under a file
  engine.reset();
  engine = std::make_unique<platform::Engine>(platform::Engine::Def{.settings = Settings::Open(dir / "plain" / "data")});
  walletScene("First");
  EXPECT_EQ(toasts(), std::vector<std::string>{CoinManager::kCannotSaveToast});
  CoinManager::instance->UpdateCoins(1, 500);
  EXPECT_EQ(toasts().size(), 1u) << "a save that fails again is not told again";
  walletScene("Second");
  EXPECT_TRUE(toasts().empty());
}

}  // namespace
