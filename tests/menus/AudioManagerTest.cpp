/*
 * Exercises the sound switch and the sound players of AudioManager, and the click sound that
 * AudioPlayer adds to a button. Each test builds a manager through the fixture, acts on it or
 * clicks a button, then looks at three places that must agree: the global audio pause, the two
 * switch buttons and the stored "Sound" value. The pause and the settings live outside the
 * manager, so they carry over from one manager to the next within a test. Time moves only through
 * Frames, which also gives new components their first frame.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <unistd.h>

#include "audio/AudioFixture.h"
#include "menus/AudioManager.h"
#include "menus/AudioPlayer.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"

using NALVEX::Gumbrawl::AudioManager;
using NALVEX::Gumbrawl::AudioPlayer;
using platform::AudioSource;
using platform::AudioSystem;
using platform::Button;
using platform::SceneObject;

namespace {

// Order of the sound players in the rig.
enum Player { kWin, kLose, kUnlock, kBtn1, kBtn2, kBtn3, kBtn4, kBtn5, kPlayerCount };

// A manager wired the way a scene wires it: fields set while its object is inactive, then
// activated, so creation sees the two buttons.
class AudioManagerTest : public AudioFixture {
 protected:
  // Refills players and both button pointers on every call, so after a second call they refer to
  // the newer manager only. The sound players are children of the manager's object and go with it;
  // the two switch buttons are separate objects in the scene.
  AudioManager& MakeManager(std::string name = "AudioManager") {
    SceneObject& root = scene->CreateObject(std::move(name));
    root.SetActive(false);
    auto& m = root.AddComponent<AudioManager>();
    for (int i = 0; i < kPlayerCount; ++i) {
      auto& p = scene->CreateObject("Player" + std::to_string(i), &root.GetTransform())
                    .AddComponent<AudioSource>();
      // One second long, so a sound is still playing after the half second that a test lets pass.
      p.clip = Clip(1.0, "clip" + std::to_string(i));
      players[i] = &p;
    }
    m.winAudio = players[kWin];
    m.loseAudio = players[kLose];
    m.itemUnlock = players[kUnlock];
    m.btn1 = players[kBtn1];
    m.btn2 = players[kBtn2];
    m.btn3 = players[kBtn3];
    m.btn4 = players[kBtn4];
    m.btn5 = players[kBtn5];
    onButton = &scene->CreateObject("SoundOn").AddComponent<Button>();
    offButton = &scene->CreateObject("SoundOff").AddComponent<Button>();
    m.soundOnButton = onButton;
    m.soundOffButton = offButton;
    root.SetActive(true);
    return m;
  }

  // The on button shows while sound is on and the off button while it is off, so exactly one is
  // active in either state.
  void ExpectSoundOn(bool on) {
    EXPECT_EQ(AudioSystem::IsPaused(), !on);
    EXPECT_EQ(onButton->Object().ActiveSelf(), on);
    EXPECT_EQ(offButton->Object().ActiveSelf(), !on);
  }
  // -99 stands for an absent key; no test stores it, so it can't be mistaken for a real value such
  // as -1 or 0.
  int StoredSound() { return engine->GetSettings().GetInt("Sound", -99); }

  std::array<AudioSource*, kPlayerCount> players{};
  Button* onButton = nullptr;
  Button* offButton = nullptr;
};

TEST_F(AudioManagerTest, CreationAppliesTheStoredSwitchOnlyOneMeansOn) {
  struct Case {
    std::optional<int> stored;
    bool on;
  };
  // The absent case has to come first: the engine and its settings are shared by all cases and
  // nothing removes the key once a later case has set it.
  for (const Case& c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{2, false},
                        Case{-1, false}}) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    engine->LoadScene("Fresh", [](platform::Scene&) {});
    scene = engine->ActiveScene();
    if (c.stored) engine->GetSettings().SetInt("Sound", *c.stored);
    // With 1 stored, sound starts paused and creation must resume it; with 0 it starts running and
    // must be paused. A manager that left the pause alone would fail every case.
    AudioSystem::SetPaused(c.on);  // the opposite of what the store says
    AudioManager& m = MakeManager();
    EXPECT_EQ(AudioManager::instance.Get(), &m);
    ExpectSoundOn(c.on);
    // Reading never writes: a first start leaves the key absent.
    EXPECT_EQ(engine->GetSettings().HasKey("Sound"), c.stored.has_value());
  }
}

TEST_F(AudioManagerTest, TwoTogglesRestoreTheStateAndStoreTheMatchingValue) {
  AudioManager& m = MakeManager();
  m.ToggleSound();
  ExpectSoundOn(false);
  EXPECT_EQ(StoredSound(), 0);
  m.ToggleSound();
  ExpectSoundOn(true);
  EXPECT_EQ(StoredSound(), 1);
}

// An advertisement sets the pause behind the manager's back while "on" shows.
TEST_F(AudioManagerTest, ToggleDecidesOnThePauseNotTheStoredValue) {
  // Creation finds no key, so sound is on. After the outside pause, a toggle that trusted the
  // stored value or the visible button would switch sound off and store 0; going by the pause, it
  // resumes and stores 1.
  AudioManager& m = MakeManager();
  AudioSystem::SetPaused(true);
  m.ToggleSound();
  ExpectSoundOn(true);
  EXPECT_EQ(StoredSound(), 1);
}

TEST_F(AudioManagerTest, ToggleIsCallableByNameForTheButtonsBinding) {
  AudioManager& m = MakeManager();
  EXPECT_TRUE(m.SendCall("ToggleSound"));
  ExpectSoundOn(false);
}

// The switch reaches the file at once: a game killed right after a toggle keeps it.
TEST_F(AudioManagerTest, ToggleFlushesTheSwitch) {
  // The process id keeps test processes running at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("gumbrawl-audio-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // The old engine goes before the new one is built; assigning directly would have both alive for
  // a moment. The scene pointer dies with it and is set again below.
  engine.reset();
  engine = std::make_unique<platform::Engine>(platform::Engine::Def{.settings = platform::Settings::Open(dir)});
  scene = &engine->LoadScene("Test", [](platform::Scene&) {});
  AudioManager& m = MakeManager();
  m.ToggleSound();
  EXPECT_EQ(StoredSound(), 0);
  // A second Settings opened on the directory sees only what has reached the disk. A value still
  // held in the running engine's memory would read as -99 here.
  EXPECT_EQ(platform::Settings::Open(dir)->GetInt("Sound", -99), 0);
  m.ToggleSound();
  EXPECT_EQ(platform::Settings::Open(dir)->GetInt("Sound", -99), 1);
  engine.reset();
  std::filesystem::remove_all(dir);
}

TEST_F(AudioManagerTest, EachOperationPlaysItsOwnPlayerAndUnknownButtonIndicesNothing) {
  AudioManager& m = MakeManager();
  struct Case {
    const char* name;
    std::function<void()> play;
    // Empty means that no player may sound.
    std::optional<Player> expected;
  };
  const Case cases[] = {
      {"win", [&] { m.PlayWinSound(); }, kWin},
      {"lose", [&] { m.PlayLoseSound(); }, kLose},
      {"unlock", [&] { m.PlayItemUnlockSound(); }, kUnlock},
      {"button 0", [&] { m.PlayButtonSound(0); }, kBtn1},
      {"button 1", [&] { m.PlayButtonSound(1); }, kBtn2},
      {"button 2", [&] { m.PlayButtonSound(2); }, kBtn3},
      {"button 3", [&] { m.PlayButtonSound(3); }, kBtn4},
      {"button 4", [&] { m.PlayButtonSound(4); }, kBtn5},
      {"button 5", [&] { m.PlayButtonSound(5); }, std::nullopt},
      {"button -1", [&] { m.PlayButtonSound(-1); }, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No frames pass between cases, so the previous case's sound would otherwise still be playing.
    for (AudioSource* p : players) p->Stop();
    c.play();
    // An empty optional equals no player, so for indices 5 and -1 all eight must be silent.
    for (int i = 0; i < kPlayerCount; ++i) EXPECT_EQ(players[i]->IsPlaying(), c.expected == Player(i)) << i;
  }
}

TEST_F(AudioManagerTest, PlaysStartFromTheBeginningEvenWhenPlayingOrPaused) {
  AudioManager& m = MakeManager();
  m.PlayWinSound();
  // 30 frames at 60 per second make 0.5 s, so the restart below has a position to go back from.
  Frames(30);
  EXPECT_NEAR(players[kWin]->Time(), 0.5f, 1e-3);
  m.PlayWinSound();
  EXPECT_FLOAT_EQ(players[kWin]->Time(), 0.f);
  // Sound switched off: the player still counts as playing and holds its place.
  m.ToggleSound();
  Frames(30);
  EXPECT_TRUE(players[kWin]->IsPlaying());
  EXPECT_FLOAT_EQ(players[kWin]->Time(), 0.f);
}

TEST_F(AudioManagerTest, AudioPlayerClicksReachTheManagerOfTheMomentOfTheClick) {
  SceneObject& buttonObject = scene->CreateObject("Play");
  auto& button = buttonObject.AddComponent<Button>();
  buttonObject.AddComponent<AudioPlayer>().index = 3;
  Frames(1);  // the player binds on its first frame
  EXPECT_TRUE(button.Click());  // no manager yet: no sound, no harm

  AudioManager& first = MakeManager("First");
  // A copy, because making the second manager overwrites players.
  const auto firstPlayers = players;
  button.Click();
  EXPECT_TRUE(firstPlayers[kBtn4]->IsPlaying());

  // The frame lets the destruction finish before the second manager is made.
  scene->Destroy(first.Object());
  Frames(1);
  MakeManager("Second");
  button.Click();
  EXPECT_TRUE(players[kBtn4]->IsPlaying());
  // Indices count from zero but the fields from one: index 3 is btn4, and btn3 would mean an
  // off-by-one.
  EXPECT_FALSE(players[kBtn3]->IsPlaying());
}

TEST_F(AudioManagerTest, CopyOfAStartedButtonKeepsOneClickSoundThatReadsTheCopysIndex) {
  MakeManager();
  SceneObject& original = scene->CreateObject("Play");
  original.AddComponent<Button>();
  original.AddComponent<AudioPlayer>().index = 0;
  // The original binds its click handler here, before it is copied. A handler carried over to the
  // copy would make two listeners, or play the original's index 0.
  Frames(1);
  SceneObject& copy = scene->Instantiate(original, nullptr);
  copy.GetComponent<AudioPlayer>()->index = 4;
  Frames(1);
  auto* copiedButton = copy.GetComponent<Button>();
  EXPECT_EQ(copiedButton->onClick.ListenerCount(), 1u);
  copiedButton->Click();
  EXPECT_TRUE(players[kBtn5]->IsPlaying());
  EXPECT_FALSE(players[kBtn1]->IsPlaying());
}

TEST_F(AudioManagerTest, AudioPlayerWithoutAButtonSaysSo) {
  // Has to exist before the frame below, in which the missing button is reported.
  platform::LogCapture log;
  scene->CreateObject("Bare").AddComponent<AudioPlayer>();
  Frames(1);
  EXPECT_TRUE(log.Contains("has no button"));
}

}  // namespace
