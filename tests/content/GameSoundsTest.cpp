#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClipRegistry.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "sounds/GameSounds.h"
#include "sounds/MusicRecipes.h"
#include "sounds/SoundBank.h"

namespace {

using NALVEX::Gumbrawl::GameSounds;
using NALVEX::Gumbrawl::RegisterGameSounds;
using NALVEX::Gumbrawl::SoundBank;
using platform::AudioClip;
using platform::AudioClipRegistry;
using Clip = std::shared_ptr<const AudioClip>;
using Samples = std::vector<float>;

bool IsLoop(std::string_view name) {
  return std::find(GameSounds::kLoops.begin(), GameSounds::kLoops.end(), name) != GameSounds::kLoops.end();
}

float Peak(const Samples& s) {
  float peak = 0.f;
  for (float x : s) peak = std::max(peak, std::abs(x));
  return peak;
}

double Rms(const Samples& s) {
  double sum = 0.0;
  for (float x : s) sum += double(x) * x;
  return std::sqrt(sum / double(s.size()));
}

// Share of the energy left after a one-pole low-pass at 500 Hz: near 1 for thumps and growls,
// near 0 for swishes and pings.
double LowShare(const Samples& s, int rate) {
  const double a = 1.0 - std::exp(-2.0 * std::numbers::pi * 500.0 / rate);
  double low = 0.0, all = 0.0, y = 0.0;
  for (float x : s) {
    y += a * (x - y);
    low += y * y;
    all += double(x) * x;
  }
  return low / all;
}

// Zero crossings a second within [from, from + seconds): follows the pitch of a note.
double CrossingRate(const Samples& s, int rate, double from, double seconds) {
  const auto begin = static_cast<std::size_t>(from * rate);
  const auto end = std::min(s.size(), static_cast<std::size_t>((from + seconds) * rate));
  int crossings = 0;
  for (std::size_t i = begin + 1; i < end; ++i) crossings += (s[i] >= 0.f) != (s[i - 1] >= 0.f);
  return crossings / seconds;
}

// Played round and round, the step from the last sample into the first, and the change of slope
// on either side of that step, must look like any other place in the clip: typical steps are
// measured by their RMS over the whole clip.
struct Seam {
  double step, stepRms, bend, bendRms;
  bool Smooth() const { return std::abs(step) <= 3.0 * stepRms && std::abs(bend) <= 3.0 * bendRms; }
};

Seam MeasureSeam(const Samples& s) {
  const std::size_t n = s.size();
  double steps = 0.0, bends = 0.0;
  for (std::size_t i = 1; i < n; ++i) steps += std::pow(s[i] - s[i - 1], 2.0);
  for (std::size_t i = 2; i < n; ++i) bends += std::pow(s[i] - 2.f * s[i - 1] + s[i - 2], 2.0);
  const double bendIn = s[0] - 2.0 * s[n - 1] + s[n - 2];
  const double bendOut = s[1] - 2.0 * s[0] + s[n - 1];
  return {s[0] - s[n - 1], std::sqrt(steps / double(n - 1)),
          std::abs(bendIn) > std::abs(bendOut) ? bendIn : bendOut, std::sqrt(bends / double(n - 2))};
}

double Correlation(const Samples& a, const Samples& b) {
  const std::size_t n = std::min(a.size(), b.size());
  double ab = 0.0, aa = 0.0, bb = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    ab += double(a[i]) * b[i];
    aa += double(a[i]) * a[i];
    bb += double(b[i]) * b[i];
  }
  return ab / std::sqrt(aa * bb);
}

// The registry is process-wide: each test starts with exactly the game's sounds in it, made
// once for the suite (a Debug build takes a while to make them), and leaves it empty.
class GameSoundsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    AudioClipRegistry::Clear();
    RegisterGameSounds();
    for (std::string_view name : GameSounds::kAll) {
      made.push_back(AudioClipRegistry::Find(name));
      if (made.back() && made.back()->HasSamples()) madeAtStart.emplace_back(name);
    }
    AudioClipRegistry::Clear();
  }
  static void TearDownTestSuite() { made.clear(); }
  void SetUp() override {
    AudioClipRegistry::Clear();
    for (const Clip& clip : made) AudioClipRegistry::Add(clip);
  }
  void TearDown() override { AudioClipRegistry::Clear(); }

  static inline std::vector<Clip> made;
  static inline std::vector<std::string> madeAtStart;  // clips whose samples registering made

  static const Samples& Of(std::string_view name) {
    const Clip clip = AudioClipRegistry::Find(name);
    if (!clip) {
      ADD_FAILURE() << name << " is not registered";
      static const Samples kNone(2, 0.f);
      return kNone;
    }
    return clip->Samples();
  }
};

TEST_F(GameSoundsTest, EveryNameIsRegisteredOnceAsAMonoClipAtTheGameRate) {
  const std::set<std::string_view> unique(GameSounds::kAll.begin(), GameSounds::kAll.end());
  EXPECT_EQ(unique.size(), GameSounds::kAll.size()) << "a name is listed twice";
  for (auto group : {std::span<const std::string_view>(GameSounds::kPunches),
                     std::span<const std::string_view>(GameSounds::kBlades),
                     std::span<const std::string_view>(GameSounds::kButtons),
                     std::span<const std::string_view>(GameSounds::kLoops)})
    for (std::string_view name : group) EXPECT_TRUE(unique.count(name)) << name << " is missing from kAll";
  for (std::string_view name : {GameSounds::kWin, GameSounds::kLose, GameSounds::kUnlock})
    EXPECT_TRUE(unique.count(name)) << name;

  EXPECT_EQ(AudioClipRegistry::Names().size(), GameSounds::kAll.size());
  for (std::string_view name : GameSounds::kAll) {
    const Clip clip = AudioClipRegistry::Find(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->Name(), name);
    EXPECT_EQ(clip->SampleRate(), GameSounds::kSampleRate) << name;
  }

  // A second call synthesizes nothing: the clips already held stay, and so does one that a
  // scene put in their place.
  const Clip win = AudioClipRegistry::Find(GameSounds::kWin);
  AudioClipRegistry::Add(AudioClip::FromSamples(std::string(GameSounds::kLose), 8000, Samples(80, 0.1f)));
  RegisterGameSounds();
  EXPECT_EQ(AudioClipRegistry::Find(GameSounds::kWin), win);
  EXPECT_EQ(AudioClipRegistry::Find(GameSounds::kLose)->SampleRate(), 8000);
}

TEST_F(GameSoundsTest, RegisteringMakesNoSamplesAndEachLengthIsWhatItsRecipeMakes) {
  EXPECT_TRUE(madeAtStart.empty()) << madeAtStart.front() << " was synthesised at registration";
  // The lengths players time sounds by were known before any sample existed: each must be the
  // recipe's own (a deferred clip asserts on a mismatch, so read them under a hook).
  std::vector<std::string> failures;
  auto previous = platform::Assert::SetHook([&](std::string_view m, const char*, int) { failures.emplace_back(m); });
  for (std::string_view name : GameSounds::kAll) {
    const Clip clip = AudioClipRegistry::Find(name);
    ASSERT_NE(clip, nullptr) << name;
    const std::size_t length = clip->SampleCount();
    EXPECT_EQ(Of(name).size(), length) << name;
    EXPECT_TRUE(clip->HasSamples()) << name;
  }
  platform::Assert::SetHook(std::move(previous));
  EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_F(GameSoundsTest, LengthsSuitEachKindOfSound) {
  struct Case {
    std::string_view name;
    double atLeast, below;  // real seconds
  };
  std::vector<Case> cases;
  for (std::string_view name : GameSounds::kPunches) cases.push_back({name, 0.12, 0.4});
  for (std::string_view name : GameSounds::kBlades) cases.push_back({name, 0.2, 0.4});
  for (std::string_view name : GameSounds::kButtons) cases.push_back({name, 0.02, 0.12});
  cases.insert(cases.end(), {{GameSounds::kCoins, 0.3, 1.0},
                             {GameSounds::kWin, 0.8, 2.5},
                             {GameSounds::kLose, 0.8, 2.5},
                             {GameSounds::kUnlock, 0.4, 1.5},
                             {GameSounds::kRageLoop, 1.0, 4.0},
                             {GameSounds::kWarningCue, 0.2, 0.6}});
  for (std::string_view name : GameSounds::kMusic) cases.push_back({name, 6.0, 12.0});
  for (std::string_view name : GameSounds::kAmbience) cases.push_back({name, 4.0, 8.0});
  ASSERT_EQ(cases.size(), GameSounds::kAll.size());
  for (const Case& c : cases) {
    const double length = AudioClipRegistry::Find(c.name)->Length();
    EXPECT_GE(length, c.atLeast) << c.name;
    EXPECT_LT(length, c.below) << c.name;
  }
}

TEST_F(GameSoundsTest, LevelsClearASilenceFloorAndNeverClip) {
  for (std::string_view name : GameSounds::kAll) {
    const Samples& s = Of(name);
    EXPECT_LT(Peak(s), 0.95f) << name << " would clip";
    EXPECT_GT(Peak(s), 0.3f) << name << " is too quiet";
    EXPECT_GT(Rms(s), 0.04) << name << " is mostly silence";
  }
  // Interface sounds sit under the fight: no button is as loud as a blow.
  for (std::string_view button : GameSounds::kButtons)
    for (std::string_view punch : GameSounds::kPunches) EXPECT_LT(Peak(Of(button)), Peak(Of(punch)));
}

TEST_F(GameSoundsTest, OneShotsStartAndEndOnSilence) {
  for (std::string_view name : GameSounds::kAll) {
    if (IsLoop(name)) continue;
    const Samples& s = Of(name);
    EXPECT_LT(std::abs(s.front()), 1e-3f) << name << " clicks as it starts";
    EXPECT_LT(std::abs(s.back()), 1e-3f) << name << " clicks as it stops";
  }
}

TEST_F(GameSoundsTest, LoopsJoinWithoutAClick) {
  for (std::string_view name : GameSounds::kLoops) {
    const Samples& s = Of(name);
    const Seam seam = MeasureSeam(s);
    EXPECT_LT(std::abs(seam.step), 0.1) << name << ": first and last samples are far apart";
    EXPECT_TRUE(seam.Smooth()) << name << ": step " << seam.step << " (typical " << seam.stepRms << "), bend "
                               << seam.bend << " (typical " << seam.bendRms << ")";
  }

  // The measure itself: whole cycles of a sine join, a quarter cycle more breaks the seam, and
  // so does the rage loop cut 3 ms short (its cycles no longer fit the loop).
  auto sine = [](double cycles) {
    Samples s(2205);
    for (std::size_t i = 0; i < s.size(); ++i)
      s[i] = 0.5f * float(std::sin(2.0 * std::numbers::pi * cycles * double(i) / double(s.size())));
    return s;
  };
  Samples cut = Of(GameSounds::kRageLoop);
  cut.resize(cut.size() - GameSounds::kSampleRate * 3 / 1000);
  struct Case {
    const char* what;
    Samples samples;
    bool smooth;
  };
  const Case cases[] = {{"20 cycles", sine(20.0), true},
                        {"20.25 cycles", sine(20.25), false},
                        {"rage loop cut short", cut, false}};
  for (const Case& c : cases) EXPECT_EQ(MeasureSeam(c.samples).Smooth(), c.smooth) << c.what;
}

// Music: each loop is exactly four bars of its tempo, so it repeats on the beat, and the three
// sit at one loudness, so a change of track neither jumps nor sags.
TEST_F(GameSoundsTest, MusicLoopsAreWholeBarsAtOneLoudness) {
  using NALVEX::Gumbrawl::MusicRecipes;
  const struct {
    std::string_view name;
    int bpm;
  } loops[] = {{GameSounds::kMusicMenu, MusicRecipes::kMenuBpm},
               {GameSounds::kMusicFight, MusicRecipes::kFightBpm},
               {GameSounds::kMusicBoss, MusicRecipes::kBossBpm}};
  double quietest = 1.0, loudest = 0.0;
  for (const auto& loop : loops) {
    const std::size_t beat = std::size_t(GameSounds::kSampleRate) * 60 / std::size_t(loop.bpm);
    EXPECT_EQ(Of(loop.name).size(), beat * MusicRecipes::kBeatsPerLoop) << loop.name;
    quietest = std::min(quietest, Rms(Of(loop.name)));
    loudest = std::max(loudest, Rms(Of(loop.name)));
  }
  EXPECT_LT(20.0 * std::log10(loudest / quietest), 3.0) << "dB between the loudest and the quietest loop";
}

TEST_F(GameSoundsTest, EachSoundHasTheColourOfWhatItIs) {
  // Thumps and the growl sit low; swishes, coins and the sparkle sit high.
  struct Case {
    std::string_view name;
    double minLow, maxLow;
  };
  std::vector<Case> cases;
  for (std::string_view name : GameSounds::kPunches) cases.push_back({name, 0.7, 1.0});
  for (std::string_view name : GameSounds::kBlades) cases.push_back({name, 0.0, 0.2});
  cases.insert(cases.end(), {{GameSounds::kRageLoop, 0.7, 1.0},
                             {GameSounds::kCoins, 0.0, 0.2},
                             {GameSounds::kUnlock, 0.0, 0.2}});
  for (const Case& c : cases) {
    const double low = LowShare(Of(c.name), GameSounds::kSampleRate);
    EXPECT_GE(low, c.minLow) << c.name;
    EXPECT_LE(low, c.maxLow) << c.name;
  }

  // The win figure climbs note by note; the lose figure falls.
  constexpr int kRate = GameSounds::kSampleRate;
  // Each window starts just after a note's onset, when that note is the loudest thing playing.
  const Samples& win = Of(GameSounds::kWin);
  auto winNote = [&](int note) { return CrossingRate(win, kRate, 0.09 * note + 0.01, 0.06); };
  for (int note = 1; note < 4; ++note) EXPECT_GT(winNote(note), winNote(note - 1)) << "win note " << note;
  const Samples& lose = Of(GameSounds::kLose);
  auto loseNote = [&](int note) { return CrossingRate(lose, kRate, 0.22 * note + 0.03, 0.15); };
  for (int note = 1; note < 4; ++note) EXPECT_LT(loseNote(note), loseNote(note - 1)) << "lose note " << note;
}

TEST_F(GameSoundsTest, VariantsOfOneKindAreNotCopies) {
  for (auto group : {std::span<const std::string_view>(GameSounds::kPunches),
                     std::span<const std::string_view>(GameSounds::kBlades),
                     std::span<const std::string_view>(GameSounds::kButtons)})
    for (std::size_t i = 0; i < group.size(); ++i)
      for (std::size_t j = i + 1; j < group.size(); ++j)
        EXPECT_LT(Correlation(Of(group[i]), Of(group[j])), 0.8) << group[i] << " and " << group[j];
}

TEST_F(GameSoundsTest, SameBytesEveryTimeAndTheGameSequenceUntouched) {
  std::vector<Samples> first;
  for (std::string_view name : GameSounds::kAll) first.push_back(Of(name));

  platform::Random::Seed(42);
  const std::uint64_t expected = platform::Random::Next();
  platform::Random::Seed(42);
  AudioClipRegistry::Clear();
  RegisterGameSounds();
  EXPECT_EQ(platform::Random::Next(), expected) << "making sounds moved the game's random sequence";

  for (std::size_t i = 0; i < GameSounds::kAll.size(); ++i) {
    const Samples& again = Of(GameSounds::kAll[i]);
    ASSERT_EQ(again.size(), first[i].size()) << GameSounds::kAll[i];
    EXPECT_EQ(std::memcmp(again.data(), first[i].data(), again.size() * sizeof(float)), 0) << GameSounds::kAll[i];
  }
}

TEST_F(GameSoundsTest, AnUnknownNameGivesNoClipAndALogLine) {
  platform::LogCapture log;
  EXPECT_EQ(GameSounds::Synthesize("punch_9"), nullptr);
  EXPECT_EQ(GameSounds::Get("thunder"), nullptr);
  EXPECT_TRUE(log.Contains("'punch_9'"));
  EXPECT_TRUE(log.Contains("'thunder'"));
  EXPECT_EQ(AudioClipRegistry::Names().size(), GameSounds::kAll.size()) << "nothing else was registered";
}

TEST_F(GameSoundsTest, TheSceneBankReadsTheRegistryAndFillsItWhenEmpty) {
  const Clip punch = AudioClipRegistry::Find(GameSounds::kPunches[2]);
  const auto punches = SoundBank::Punches();
  ASSERT_EQ(punches.size(), GameSounds::kPunches.size());
  EXPECT_EQ(punches[2], punch);
  EXPECT_EQ(SoundBank::Swords().size(), GameSounds::kBlades.size());
  EXPECT_EQ(SoundBank::Button(4), AudioClipRegistry::Find(GameSounds::kButtons[4]));

  // A scene built before start-up registered anything still gets every sound.
  AudioClipRegistry::Clear();
  const Clip rage = SoundBank::RageLoop();
  ASSERT_NE(rage, nullptr);
  EXPECT_EQ(rage->Name(), GameSounds::kRageLoop);
  EXPECT_EQ(AudioClipRegistry::Names().size(), GameSounds::kAll.size());
  for (const Clip& clip : {SoundBank::Win(), SoundBank::Lose(), SoundBank::ItemUnlock(), SoundBank::Coin()})
    EXPECT_NE(clip, nullptr);
}

}  // namespace
