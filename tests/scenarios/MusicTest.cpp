// The game scene's music: which loop plays when, how it changes, how loud it is beside the
// blows, and that it rests with every other sound (the sound switch, held frames).
#include <algorithm>
#include <memory>
#include <vector>

#include "SampleSceneFixture.h"
#include "menus/GameOptions.h"
#include "menus/MusicPlayer.h"
#include "platform/audio/AudioVoice.h"
#include "platform/backends/headless/NullAudioOutput.h"
#include "sounds/GameSounds.h"

namespace {

using NALVEX::Gumbrawl::GameOptions;
using NALVEX::Gumbrawl::GameSounds;
using NALVEX::Gumbrawl::MusicPlayer;
using Track = MusicPlayer::Track;

class MusicTest : public SampleSceneFixture {
 protected:
  void SetUp() override {
    SampleSceneFixture::SetUp();
    auto output = std::make_unique<platform::NullAudioOutput>();
    device = output.get();
    platform::AudioSystem::SetOutput(std::move(output));
  }
  void TearDown() override {
    SampleSceneFixture::TearDown();
    platform::AudioSystem::SetOutput(nullptr);
  }

  MusicPlayer& Music() { return *Object("Music").GetComponent<MusicPlayer>(); }
  // The music voices the device holds now.
  std::vector<platform::AudioVoice> MusicVoices(std::string_view prefix = "music_") const {
    std::vector<platform::AudioVoice> out;
    for (const platform::AudioVoice& v : device->Voices())
      if (v.clip && v.clip->Name().starts_with(prefix)) out.push_back(v);
    return out;
  }
  static float Peak(std::string_view clip) {
    float peak = 0.f;
    for (float s : GameSounds::Get(clip)->Samples()) peak = std::max(peak, std::abs(s));
    return peak;
  }
  // After a change has had time to fade out and in: one looping music voice at full level.
  void ExpectSettledOn(std::string_view clip) {
    const auto voices = MusicVoices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip->Name(), clip);
    EXPECT_TRUE(voices[0].loop);
    EXPECT_FLOAT_EQ(voices[0].gain, Music().volume);
  }

  platform::NullAudioOutput* device = nullptr;
};

TEST_F(MusicTest, TheMenuLoopGivesWayToTheFightAndComesBackWithTheScoreBoard) {
  Load();
  Seconds(1);
  EXPECT_EQ(Music().Playing(), Track::Menu);
  ExpectSettledOn(GameSounds::kMusicMenu);
  ASSERT_EQ(MusicVoices("ambience_").size(), 1u);
  EXPECT_EQ(MusicVoices("ambience_")[0].clip->Name(), GameSounds::kAmbience[0]) << "the harbour's bed";

  Click("PlayButton");
  EXPECT_EQ(Music().Wanted(), Track::Fight);
  Seconds(0.3);
  // Half way out: still the menu loop, quieter; no cut.
  auto voices = MusicVoices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].clip->Name(), GameSounds::kMusicMenu);
  EXPECT_GT(voices[0].gain, 0.f);
  EXPECT_LT(voices[0].gain, Music().volume);
  Seconds(1);
  ExpectSettledOn(GameSounds::kMusicFight);
  EXPECT_LT(MusicVoices()[0].position, 1.0) << "the fight loop starts from its top";

  for (auto* enemy : Living()) Fell(*enemy);
  ASSERT_TRUE(Gc().isGameOver);
  Seconds(1.3);
  EXPECT_EQ(Music().Playing(), Track::Menu);
  ExpectSettledOn(GameSounds::kMusicMenu);
}

TEST_F(MusicTest, TheBossWaveHasItsOwnLoopUnderSlowMotionToo) {
  Store(0, 4, 4);  // the first level's fifth wave: its boss
  Load();
  Click("PlayButton");
  EXPECT_EQ(Music().Wanted(), Track::Boss);
  // Fades run on real time: with the game slowed to a tenth the change still takes 1.2 s.
  engine->GetClock().SetTimeScale(0.1f);
  Seconds(1.3);
  EXPECT_FLOAT_EQ(engine->GetClock().TimeScale(), 0.1f) << "nothing put the game back to speed";
  engine->GetClock().SetTimeScale(1.f);
  ExpectSettledOn(GameSounds::kMusicBoss);
}

// Each arena has its own bed under the music, from its level: between waves and in them.
TEST_F(MusicTest, EachLevelHasItsOwnAmbience) {
  constexpr int kLevel = 2;  // the neon alley
  Store(kLevel, 0, 0);
  Load();
  Seconds(1);
  auto beds = MusicVoices("ambience_");
  ASSERT_EQ(beds.size(), 1u);
  EXPECT_EQ(beds[0].clip->Name(), GameSounds::kAmbience[kLevel]);
  EXPECT_TRUE(beds[0].loop);
  EXPECT_FLOAT_EQ(beds[0].gain, Music().ambienceVolume);
  Click("PlayButton");
  Seconds(1.3);
  beds = MusicVoices("ambience_");
  ASSERT_EQ(beds.size(), 1u);
  EXPECT_EQ(beds[0].clip->Name(), GameSounds::kAmbience[kLevel]) << "the bed plays on";
  EXPECT_GT(beds[0].position, 1.5) << "not restarted by the wave";
}

TEST_F(MusicTest, MusicSitsUnderTheBlowsAndRestsWithTheSoundSwitchAndHeldFrames) {
  Load();
  Seconds(1);
  EXPECT_LT(Music().volume * Peak(GameSounds::kMusicMenu), 0.5f * Peak(GameSounds::kPunches[0]))
      << "music peaks at most half as high as a blow";

  Click("SoundOnButton");  // shown while sound is on: switches it off
  EXPECT_TRUE(device->IsPaused());
  Seconds(0.5);
  EXPECT_TRUE(device->IsPaused()) << "the music does not lift the sound switch";
  Click("SoundOffButton");
  Frames(1);
  EXPECT_FALSE(device->IsPaused());

  // A held frame (an advertisement on screen, a minimised window) holds the music where it is.
  bool held = true;
  engine->AddFrameHold([&held] { return held; });
  Frames(1);
  const double at = MusicVoices().at(0).position;
  Seconds(1);
  EXPECT_TRUE(device->IsPaused());
  EXPECT_EQ(MusicVoices().at(0).position, at);
  held = false;
  Seconds(0.5);
  EXPECT_FALSE(device->IsPaused());
  EXPECT_GT(MusicVoices().at(0).position, at);
}

// The player's two volumes scale their own sounds only, from the scene's start and at once when
// changed; the sound switch above them still silences everything.
TEST_F(MusicTest, TheEffectsAndMusicVolumesScaleTheirOwnSoundsUnderTheSoundSwitch) {
  struct Case {
    int effects, music;
  };
  for (const Case& c : {Case{100, 100}, Case{40, 25}, Case{0, 100}, Case{100, 0}}) {
    SCOPED_TRACE(std::to_string(c.effects) + "/" + std::to_string(c.music));
    engine.reset();
    engine = std::make_unique<platform::Engine>(platform::Engine::Def{.seed = 7, .settings = nullptr});
    ASSERT_TRUE(GameOptions::SetInt(engine->GetSettings(), GameOptions::EffectsVolume, c.effects));
    ASSERT_TRUE(GameOptions::SetInt(engine->GetSettings(), GameOptions::MusicVolume, c.music));
    Load();
    Seconds(1);
    const float effects = c.effects / 100.f, music = c.music / 100.f;
    ASSERT_EQ(MusicVoices().size(), 1u);
    EXPECT_FLOAT_EQ(MusicVoices()[0].gain, Music().volume * music);
    ASSERT_EQ(MusicVoices("ambience_").size(), 1u);
    EXPECT_FLOAT_EQ(MusicVoices("ambience_")[0].gain, Music().ambienceVolume * music);
    Click("WardrobeButton");  // a click sound: an effect
    Frames(1);
    const auto clicks = MusicVoices("button_");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_FLOAT_EQ(clicks[0].gain, effects);

    // A change reaches the players in the next frame, the music's fade included.
    ASSERT_TRUE(GameOptions::SetInt(engine->GetSettings(), GameOptions::MusicVolume, 50));
    GameOptions::ApplyHearing(engine->GetSettings(), *scene);
    Frames(1);
    EXPECT_FLOAT_EQ(MusicVoices()[0].gain, Music().volume * 0.5f);

    HandOver();
    Click("BackButton");
    HandOver();
    Click("SoundOnButton");
    EXPECT_TRUE(device->IsPaused()) << "the switch silences at any volume";
    Click("SoundOffButton");
    EXPECT_FALSE(device->IsPaused());
  }
}

// The cue is heard with every warning of a real enemy's attack when the player asked for it,
// and never otherwise.
TEST_F(MusicTest, TheWarningCuePlaysWithTheSignOnlyWhenAsked) {
  for (const int cue : {0, 1}) {
    SCOPED_TRACE(cue);
    engine.reset();
    engine = std::make_unique<platform::Engine>(platform::Engine::Def{.seed = 7, .settings = nullptr});
    ASSERT_TRUE(GameOptions::SetInt(engine->GetSettings(), GameOptions::WarningCue, cue));
    Load();
    Click("PlayButton");
    platform::SceneObject& sign = Object("WarningImage");
    int warnings = 0;
    for (int i = 0; i < 60 * 30 && warnings < 2; ++i) {
      const bool before = sign.ActiveInHierarchy();
      Frames(1);
      if (sign.ActiveInHierarchy() && !before) {
        ++warnings;
        const auto cues = MusicVoices(GameSounds::kWarningCue);
        EXPECT_EQ(cues.size(), cue == 1 ? 1u : 0u) << "warning " << warnings;
        if (!cues.empty()) {
          EXPECT_LT(cues[0].position, 2.0 / 60.0) << "from its start";
        }
      }
      ASSERT_FALSE(Gc().isGameOver) << "standing still, the fighter cannot be caught attacking";
    }
    EXPECT_EQ(warnings, 2) << "the enemies attacked";
    // A warning while the sign is already up is heard again, from the top.
    Frames(20);
    Gc().Warning();
    Frames(1);
    const auto cues = MusicVoices(GameSounds::kWarningCue);
    ASSERT_EQ(cues.size(), cue == 1 ? 1u : 0u);
    if (!cues.empty()) {
      EXPECT_LT(cues[0].position, 2.0 / 60.0);
    }
  }
}

}  // namespace
