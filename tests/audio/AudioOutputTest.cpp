/*
 * Checks that a sound device follows the model of playing sounds. AudioSource objects advance in
 * the engine's frames, and each running frame hands the device a list of voices, which it matches
 * by identity to start, update or stop its own. The headless device counts what it was asked to
 * do, so starts, uploads and positions can be checked exactly; the OpenAL device gets the same
 * treatment, first with hand-made voice lists and then through the engine. Tests that need a real
 * OpenAL device skip themselves when none opens.
 */
#include <cstdlib>

#include "AudioFixture.h"
#include "platform/audio/OpenALAudioOutput.h"
#include "platform/core/Log.h"

using namespace platform;

namespace {

class NullAudioOutputTest : public AudioFixture {
 protected:
  void SetUp() override {
    // Must be set before the base SetUp, which passes the capacity to the device's constructor.
    capacity = 2;
    AudioFixture::SetUp();
  }
};

TEST_F(NullAudioOutputTest, DeviceMirrorsTheModelByPriorityWithinItsCapacity) {
  const auto clip = Clip(1.0);
  AudioSource& music = Speaker(clip, "Music");
  AudioSource& blows = Speaker(clip, "Blows");
  music.priority = 200;
  music.volume = 0.8f;
  music.loop = true;
  blows.priority = 0;
  blows.volume = 0.5f;
  music.Play();
  Frames(1);
  ASSERT_EQ(device->Voices().size(), 1u) << "what a frame starts reaches the device in that frame";
  EXPECT_FLOAT_EQ(device->Voices()[0].gain, 0.8f);
  EXPECT_TRUE(device->Voices()[0].loop);

  blows.PlayOneShot(clip, 0.5f);
  blows.PlayOneShot(clip);
  Frames(1);
  // Three voices, room for two: the two priority-0 one-shots win, the music plays on unheard.
  ASSERT_EQ(device->Voices().size(), 2u);
  // The lower number ranks higher, so 0 beats the music's 200.
  EXPECT_EQ(device->Voices()[0].priority, 0);
  EXPECT_FLOAT_EQ(device->Voices()[0].gain, 0.25f) << "volume 0.5 x scale 0.5";
  EXPECT_FLOAT_EQ(device->Voices()[1].gain, 0.5f);
  EXPECT_TRUE(music.IsPlaying()) << "an unheard voice still plays in the model";
  EXPECT_EQ(device->UploadedClips(), 1u) << "one clip, uploaded once for all its voices";
  EXPECT_EQ(device->StartedVoices(), 3u);

  blows.Stop();
  music.mute = true;
  music.pitch = 1.5f;
  Frames(1);
  ASSERT_EQ(device->Voices().size(), 1u);
  EXPECT_EQ(device->StartedVoices(), 4u) << "the outranked music begins again on the device";
  // The music ran two frames at pitch 1, one heard and one outranked, then one at 1.5: 3.5/60 s in
  // all. Starting from zero or from where it was cut off would put it out of step with the model.
  EXPECT_NEAR(device->Voices()[0].position, 2 / 60.0 + 1.5 / 60.0, 1e-6) << "where the model has it";
  EXPECT_FLOAT_EQ(device->Voices()[0].gain, 0.f) << "muted, yet still playing";
  EXPECT_FLOAT_EQ(device->Voices()[0].pitch, 1.5f);
  EXPECT_TRUE(music.IsPlaying());

  Frames(1);
  EXPECT_EQ(device->StartedVoices(), 4u) << "an unchanged voice is not begun again";
  music.Play();
  Frames(1);
  EXPECT_EQ(device->StartedVoices(), 5u) << "a restart is a new voice on the device";
  // Starting a voice and uploading its clip are separate: five starts have needed one upload.
  EXPECT_EQ(device->UploadCount(), 1u);
}

TEST_F(NullAudioOutputTest, SceneChangeSilencesTheOldSceneAndClipsAreReleased) {
  // The clip is passed as a temporary, so the source becomes its lasting owner. A local copy here
  // would keep the clip alive and the device would not release it after the scene change.
  AudioSource& s = Speaker(Clip(1.0));
  s.loop = true;
  s.Play();
  Frames(1);
  EXPECT_EQ(device->Voices().size(), 1u);
  EXPECT_EQ(device->UploadedClips(), 1u);

  // A scene that never ran (one being loaded, a store of templates) leaves the device alone.
  {
    // Built directly and not loaded into the engine, then destroyed at the end of the block; its
    // teardown must not clear voices that belong to the running scene.
    Scene idle("Idle", clock());
    idle.CreateObject("Idle speaker").AddComponent<AudioSource>().clip = Clip(0.2);
  }
  EXPECT_EQ(device->Voices().size(), 1u);
  Frames(1);
  EXPECT_EQ(device->StartedVoices(), 1u) << "the running scene's voice was never cut";

  // The pause outlives the scene; the voices do not.
  AudioSystem::SetPaused(true);
  engine->LoadScene("Next", [](Scene&) {});
  // Checked before another frame runs: loading the scene itself has to empty the device.
  EXPECT_TRUE(device->Voices().empty());
  EXPECT_EQ(device->UploadedClips(), 0u) << "nobody holds the clip any more, so the device lets it go";
  Frames(1);
  EXPECT_TRUE(AudioSystem::IsPaused());

  // A device installed later is handed the pause state.
  auto fresh = std::make_unique<NullAudioOutput>();
  NullAudioOutput* second = fresh.get();
  AudioSystem::SetOutput(std::move(fresh));
  EXPECT_TRUE(second->IsOn());
  EXPECT_TRUE(second->IsPaused());
}

// Held frames (a full-screen advertisement) quiet the device and leave every sound where it
// was; the frame after gives the device back the player's pause state.
TEST_F(NullAudioOutputTest, HeldFramesQuietTheDeviceAndKeepEachSoundsPlace) {
  AudioSource& s = Speaker(Clip(2.0));
  s.Play();
  Frames(30);
  const float start = s.Time();
  bool holding = true;
  // The hold is asked through a reference to the local flag, so setting the flag is enough to
  // begin or end it.
  engine->AddFrameHold([&] { return holding; });
  for (const bool muted : {false, true}) {
    SCOPED_TRACE(muted ? "sound switched off" : "sound on");
    AudioSystem::SetPaused(muted);
    holding = true;
    const float at = s.Time();
    Frames(60);
    EXPECT_TRUE(device->IsPaused());
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_FLOAT_EQ(s.Time(), at) << "nothing moves under the hold";
    holding = false;
    Frames(1);
    EXPECT_EQ(device->IsPaused(), muted);
  }
  // Two resumes took place, yet just the unmuted one moved the sound by 1/60 s; the 120 held
  // frames and the muted resume added nothing.
  EXPECT_FLOAT_EQ(s.Time(), start + 1.f / 60.f) << "one frame of sound: the unmuted resume";

  // A front end that runs no frames (a minimised window) holds the device the same way.
  AudioSystem::SetPaused(false);
  // The hold lasts until the next frame that runs. The player's pause was lifted first, since the
  // loop ended with it on and the last check would otherwise fail.
  AudioSystem::HoldDevice();
  EXPECT_TRUE(device->IsPaused());
  Frames(1);
  EXPECT_FALSE(device->IsPaused());
}

// The OpenAL device through OpenAL Soft's silent driver. The driver choice is read once per
// process, at the first use of OpenAL, which in this test binary is here.
class OpenALAudioOutputTest : public AudioFixture {
 protected:
  void SetUp() override {
    // The final 0 leaves a driver already chosen in the environment in place. It has to run before
    // the first OpenAL call, after which a change has no effect.
    setenv("ALSOFT_DRIVERS", "null", 0);
    AudioFixture::SetUp();
  }
};

TEST_F(OpenALAudioOutputTest, MirrorsVoicesIntoSourcesAndPausesTheDevice) {
  OpenALAudioOutput out;
  if (!out.Start())
    GTEST_SKIP() << "no OpenAL device opened (ALSOFT_DRIVERS=null needs OpenAL Soft's null driver)";
  ASSERT_GT(out.Capacity(), 2u);

  // Each submit hands over copies that die with the call, as the model's list is rebuilt each frame.
  const auto submit = [&](std::vector<AudioVoice> voices) { out.Submit(voices); };
  auto clip = Clip(1.0);
  // The id is what ties a voice in one submitted list to the same voice in the next, and what
  // Inspect looks up.
  AudioVoice music{.id = 1001, .clip = clip, .position = 0.0, .gain = 0.5f, .pitch = 1.5f, .loop = true};
  AudioVoice blow{.id = 1002, .clip = clip, .position = 0.25, .gain = 1.f, .pitch = 1.f};
  submit({music, blow});
  EXPECT_EQ(out.VoiceCount(), 2u);
  EXPECT_EQ(out.BufferCount(), 1u) << "one buffer per clip";
  auto m = out.Inspect(1001);
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->playing);
  EXPECT_FLOAT_EQ(m->gain, 0.5f);
  EXPECT_FLOAT_EQ(m->pitch, 1.5f);
  EXPECT_TRUE(m->loop);
  auto b = out.Inspect(1002);
  ASSERT_TRUE(b);
  // A lower bound just under 0.25 and not an exact match, because playback may already have moved
  // on when the offset is read.
  EXPECT_GE(b->offset, 0.2f) << "a voice begins where the model is";

  out.SetPaused(true);
  EXPECT_TRUE(out.IsDevicePaused());
  // There are two ways to pause: stop the whole device and leave its sources playing, or pause the
  // sources one by one. Either is accepted, so the check depends on which one is in use.
  if (out.PausesWholeDevice()) {
    EXPECT_TRUE(out.Inspect(1001)->playing) << "the device pauses; its sources stay playing";
  } else {
    EXPECT_TRUE(out.Inspect(1001)->paused);
  }
  out.SetPaused(false);

  music.gain = 0.25f;
  music.paused = true;
  submit({music});
  EXPECT_EQ(out.VoiceCount(), 1u) << "a voice missing from the list stops";
  EXPECT_FALSE(out.Inspect(1002));
  EXPECT_TRUE(out.Inspect(1001)->paused) << "a player's own pause pauses its source";
  EXPECT_FLOAT_EQ(out.Inspect(1001)->gain, 0.25f);
  music.paused = false;
  submit({music});
  EXPECT_TRUE(out.Inspect(1001)->playing);

  submit({});
  EXPECT_EQ(out.BufferCount(), 1u) << "the clip is still alive here, so its buffer stays";
  // The clip has three owners here, both voices and the local pointer. While one of them remains,
  // the buffer stays, and the release shows at the next submit.
  music.clip.reset();
  blow.clip.reset();
  clip.reset();
  submit({});
  EXPECT_EQ(out.BufferCount(), 0u) << "released once the clip is gone";
  out.Stop();
  EXPECT_FALSE(out.IsOn());
  submit({AudioVoice{.id = 1003, .clip = Clip(0.1)}});  // off: a no-op
  EXPECT_EQ(out.VoiceCount(), 0u);
}

TEST_F(OpenALAudioOutputTest, EndToEndFromASoundPlayerAndNoDeviceMeansAudioOff) {
  {
    LogCapture log;
    OpenALAudioOutput missing("no such sound device");
    EXPECT_FALSE(missing.Start());
    EXPECT_FALSE(missing.IsOn());
    EXPECT_TRUE(log.Contains("audio off"));
    AudioVoice v{.id = 1, .clip = Clip(0.1)};
    const AudioVoice one[] = {v};
    missing.Submit(one);
    missing.SetPaused(true);
    EXPECT_EQ(missing.VoiceCount(), 0u) << "every call is a no-op";
  }

  auto output = std::make_unique<OpenALAudioOutput>();
  OpenALAudioOutput* out = output.get();
  // Installing the output also starts it, which is why IsOn can be asked at once. It replaces the
  // fixture's headless device, so the device pointer must not be used in this test.
  AudioSystem::SetOutput(std::move(output));
  if (!out->IsOn()) GTEST_SKIP() << "no OpenAL device opened (ALSOFT_DRIVERS=null)";
  AudioSource& s = Speaker(Clip(0.5));
  s.Play();
  Frames(1);
  EXPECT_EQ(out->VoiceCount(), 1u);
  AudioSystem::SetPaused(true);
  EXPECT_TRUE(out->IsDevicePaused());
  // Longer than the whole clip, which is 30 frames, so a pause that let the model run on would end
  // the sound here.
  Frames(40);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_EQ(out->VoiceCount(), 1u);
  AudioSystem::SetPaused(false);
  // One frame played before the pause and 29 after it make the clip's 30 frames, or 0.5 s, so the
  // voice ends on the last of these.
  Frames(29);
  EXPECT_EQ(out->VoiceCount(), 0u) << "the model ended the clip, so the device let its source go";
}

}  // namespace
