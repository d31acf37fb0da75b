/*
 * Runs one audio player at a time through whole frames of 1/60 s and checks what it reports
 * between them. A test gets a player on a clip of known length, issues calls on it, then steps to
 * one frame before an expected end and one frame past it, so an end that comes a frame early or
 * late fails. The cases share the fixture's clock, scene and device, and a single test may reuse
 * one player, so each block starts from the state the last one left.
 */
#include <cmath>
#include <string>

#include "AudioFixture.h"
#include "platform/core/Log.h"

using namespace platform;

namespace {

// Expected positions are multiples of this, so it must equal the step that Frames takes when given
// no length. A 0.5 s clip is then 30 frames.
constexpr float kFrame = 1.f / 60.f;

class AudioSourceTest : public AudioFixture {};

TEST_F(AudioSourceTest, PlayingStateThroughPlayClipEndStopAndLoop) {
  AudioSource& s = Speaker(Clip(0.5));
  Frames(3);
  EXPECT_FALSE(s.IsPlaying()) << "a new player is silent until asked";

  s.Play();
  EXPECT_TRUE(s.IsPlaying()) << "playing from the call on, before any frame";
  EXPECT_FLOAT_EQ(s.Time(), 0.f);
  Frames(1);
  EXPECT_FLOAT_EQ(s.Time(), kFrame) << "the frame after the call is the first that moves it";
  Frames(28);
  EXPECT_TRUE(s.IsPlaying()) << "29 frames into a 30-frame clip";
  Frames(1);
  EXPECT_FALSE(s.IsPlaying()) << "the clip ended on its 30th frame";
  EXPECT_FLOAT_EQ(s.Time(), 0.f);

  s.Play();
  Frames(10);
  s.Play();
  EXPECT_FLOAT_EQ(s.Time(), 0.f) << "Play restarts a playing clip";
  Frames(3);
  s.Stop();
  EXPECT_FALSE(s.IsPlaying());

  s.loop = true;
  s.Play();
  Frames(300);
  EXPECT_TRUE(s.IsPlaying()) << "a looping clip never ends";
  Frames(15);
  EXPECT_NEAR(s.Time(), 0.25f, 1e-4f) << "315 frames = 10.5 passes of 0.5 s";
  // Turned off halfway through a pass with 15 frames left: 14 still play and the 15th ends it. The
  // flag therefore counts when the pass ends, not when Play is called.
  s.loop = false;
  Frames(14);
  EXPECT_TRUE(s.IsPlaying());
  Frames(1);
  EXPECT_FALSE(s.IsPlaying()) << "with loop off it ends at the end of the pass it is in";
}

TEST_F(AudioSourceTest, PitchSetsTheDurationAndTheTimeScaleDoesNot) {
  struct Case {
    float pitch;
    float timeScale;
    // Clip frames divided by pitch, as 30 / 2 = 15. The time scale has no part in it, so even the
    // rows with scale 0 or 0.2 keep the same count.
    int framesToEnd;
  };
  const Case cases[] = {
      {1.f, 1.f, 30}, {2.f, 1.f, 15}, {0.5f, 1.f, 60}, {1.f, 0.2f, 30}, {1.f, 0.f, 30}, {2.f, 0.2f, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("pitch " + std::to_string(c.pitch) + ", time scale " + std::to_string(c.timeScale));
    clock().SetTimeScale(c.timeScale);
    AudioSource& s = Speaker(Clip(0.5));
    s.pitch = c.pitch;
    s.Play();
    Frames(c.framesToEnd - 1);
    EXPECT_TRUE(s.IsPlaying());
    Frames(1);
    EXPECT_FALSE(s.IsPlaying());
  }

  // Pitch is read every frame, so a pitch tween changes the rest of the clip.
  clock().SetTimeScale(1.f);
  AudioSource& s = Speaker(Clip(0.5));
  s.Play();
  Frames(10);
  s.pitch = 4.f;
  // Four frames at pitch 4 bring the clip to 10 + 16 = 26 of 30, so it must still be playing; the
  // fifth reaches 30.
  Frames(4);
  EXPECT_TRUE(s.IsPlaying());
  Frames(1);
  EXPECT_FALSE(s.IsPlaying()) << "10 frames at pitch 1 and 5 at pitch 4 make the clip's 30";
  s.pitch = -1.f;
  s.Play();
  Frames(100);
  EXPECT_TRUE(s.IsPlaying()) << "a negative pitch counts as 0: the clip stands still";
  EXPECT_FLOAT_EQ(s.Time(), 0.f);
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheClipAndCountAsPlaying) {
  AudioSource& s = Speaker(Clip(0.5));
  const auto blow = Clip(0.25, "blow");
  s.Play();
  Frames(20);
  s.PlayOneShot(blow);
  s.PlayOneShot(blow, 0.5f);
  EXPECT_EQ(s.OneShotCount(), 2u);
  EXPECT_NEAR(s.Time(), 20 * kFrame, 1e-5f) << "one-shots leave the clip where it is";

  // The clip goes back to 0 but the one-shots keep their own count, so they end 15 frames from
  // here while the clip is only half done.
  s.Play();
  EXPECT_EQ(s.OneShotCount(), 2u) << "restarting the clip keeps the one-shots";
  Frames(14);
  EXPECT_EQ(s.OneShotCount(), 2u);
  Frames(1);
  EXPECT_EQ(s.OneShotCount(), 0u) << "a 0.25 s one-shot lasts 15 frames";
  EXPECT_TRUE(s.IsPlaying());

  // Only a one-shot left: it alone keeps the player playing.
  Frames(10);
  // The clip is 25 frames in, so it ends after 5 more, when this 30-frame one-shot still has 25 to
  // go.
  s.PlayOneShot(Clip(0.5, "long"));
  Frames(5);
  EXPECT_TRUE(s.IsPlaying());
  Frames(24);
  EXPECT_TRUE(s.IsPlaying()) << "the clip has ended; the one-shot has one frame to go";
  Frames(1);
  EXPECT_FALSE(s.IsPlaying());

  s.PlayOneShot(blow);
  s.PlayOneShot(blow);
  s.Stop();
  EXPECT_FALSE(s.IsPlaying()) << "Stop ends the one-shots too";
  EXPECT_EQ(s.OneShotCount(), 0u);
}

TEST_F(AudioSourceTest, GlobalPauseKeepsPlayersPlayingAndHoldsTheirPlace) {
  AudioSource& s = Speaker(Clip(0.5));
  s.Play();
  Frames(10);
  AudioSystem::SetPaused(true);
  EXPECT_TRUE(device->IsPaused()) << "the device hears the pause at once";
  // Twenty times the clip's length, so any progress under the pause would have ended it.
  Frames(600);
  EXPECT_TRUE(s.IsPlaying()) << "a sound counts as playing while the pause is on";
  EXPECT_NEAR(s.Time(), 10 * kFrame, 1e-5f) << "and stays where it was";
  EXPECT_EQ(device->Voices().size(), 1u) << "the device keeps the voice while paused";

  // Six frames long, so the 60 paused frames below would outlast it if it were running.
  s.PlayOneShot(Clip(0.1, "click"));
  Frames(60);
  EXPECT_EQ(s.OneShotCount(), 1u) << "a one-shot started under the pause waits with the rest";

  AudioSystem::SetPaused(false);
  EXPECT_FALSE(device->IsPaused());
  Frames(19);
  EXPECT_TRUE(s.IsPlaying());
  Frames(1);
  EXPECT_FALSE(s.IsPlaying()) << "10 + 20 unpaused frames: the clip is done";

  // A player's own pause is different: it stops counting as playing.
  s.Play();
  Frames(5);
  s.Pause();
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_TRUE(s.IsPaused());
  Frames(30);
  s.UnPause();
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_NEAR(s.Time(), 5 * kFrame, 1e-5f);
}

TEST_F(AudioSourceTest, PlayOnAwakeCopiesAndDisabling) {
  SceneObject& templ = scene->CreateObject("Template");
  auto& t = templ.AddComponent<AudioSource>();
  t.clip = Clip(1.0);
  t.Play();
  // Moves the original to 0.2 s, so a copy that inherited its playback would show it.
  Frames(12);

  // A copy takes the settings, never what the original is playing.
  SceneObject& quiet = scene->Instantiate(templ, nullptr);
  EXPECT_FALSE(quiet.GetComponent<AudioSource>()->IsPlaying());
  EXPECT_EQ(quiet.GetComponent<AudioSource>()->clip, t.clip);

  t.playOnAwake = true;
  SceneObject& loud = scene->Instantiate(templ, nullptr);
  AudioSource& copy = *loud.GetComponent<AudioSource>();
  EXPECT_TRUE(copy.IsPlaying()) << "plays on creation";
  EXPECT_FLOAT_EQ(copy.Time(), 0.f);

  loud.SetActive(false);
  EXPECT_FALSE(copy.IsPlaying()) << "deactivating stops it";
  loud.SetActive(true);
  EXPECT_TRUE(copy.IsPlaying()) << "and play-on-awake plays it again on reactivation";

  LogCapture log;
  copy.SetEnabled(false);
  copy.Play();
  copy.PlayOneShot(t.clip);
  EXPECT_FALSE(copy.IsPlaying());
  EXPECT_TRUE(log.Contains("not active and enabled"));
  copy.SetEnabled(true);
  copy.clip = nullptr;
  // Makes sure nothing is playing before the calls without a clip, so the check below depends on
  // them alone.
  copy.Stop();
  copy.Play();
  copy.PlayOneShot(nullptr);
  EXPECT_FALSE(copy.IsPlaying());
  EXPECT_TRUE(log.Contains("'Template' ignored: no clip")) << "the log names the player";
}

TEST_F(AudioSourceTest, ClipChangesAndSeeksOnlyTouchWhatTheyShould) {
  AudioSource& s = Speaker(Clip(0.5));
  s.Play();
  Frames(6);
  s.clip = Clip(2.0, "long");
  Frames(23);
  EXPECT_TRUE(s.IsPlaying());
  Frames(1);
  EXPECT_FALSE(s.IsPlaying()) << "the clip that was playing plays to its own end";

  // Only this new Play takes up the 2 s clip. Seeking to 1.5 s then leaves 0.5 s, or 30 frames.
  s.Play();
  s.SetTime(1.5f);
  EXPECT_FLOAT_EQ(s.Time(), 1.5f);
  Frames(29);
  EXPECT_TRUE(s.IsPlaying());
  Frames(1);
  EXPECT_FALSE(s.IsPlaying());
  s.SetTime(1.f);
  EXPECT_FALSE(s.IsPlaying()) << "a seek does not start a stopped player";
}

}  // namespace
