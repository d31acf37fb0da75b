/*
 * Tests how sound clips are made, stored by name and synthesised. Clips come from float samples,
 * 16-bit samples or a recipe that runs on first read; bad input gives a null clip and a log line,
 * which LogCapture lets the tests inspect. The synthesiser tests measure the samples themselves,
 * counting zero crossings for pitch and peaks for loudness, and mostly use low sample rates so
 * that times fall on whole sample indexes. The registry and the game's random generator are shared
 * state, so the tests that touch them set them to a known state first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipRegistry.h"
#include "platform/audio/AudioSynth.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

using namespace platform;

namespace {

TEST(AudioClipTest, BadSampleDataMakesNoClipAndSaysWhy) {
  struct Case {
    const char* name;
    int rate;
    std::vector<float> samples;
    const char* why;
  };
  // The NaN sits at index 1 and the infinity at index 0, so the message has to name the actual
  // position of the bad sample.
  const Case cases[] = {
      {"empty", 22050, {}, "no samples"},
      {"slow", 999, {0.f}, "sample rate 999"},
      {"fast", 192001, {0.f}, "sample rate 192001"},
      {"nan", 22050, {0.f, std::numeric_limits<float>::quiet_NaN()}, "sample 1 is not a finite number"},
      {"inf", 22050, {std::numeric_limits<float>::infinity()}, "sample 0"},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so a message from an earlier case cannot satisfy this one.
    LogCapture log;
    EXPECT_EQ(AudioClip::FromSamples(c.name, c.rate, c.samples), nullptr) << c.name;
    EXPECT_TRUE(log.Contains(std::string("AudioClip '") + c.name + "'")) << c.name;
    EXPECT_TRUE(log.Contains(c.why)) << c.name;
  }
  EXPECT_NE(AudioClip::FromSamples("edge", AudioClip::kMinSampleRate, {2.f}), nullptr)
      << "loud samples are kept (the device clips them)";
}

TEST(AudioClipTest, Int16SamplesAndLengths) {
  // Samples are divided by 32768: 16384 becomes 0.5 and -32768 exactly -1, while 32767 stays just
  // below 1.
  const std::vector<std::int16_t> pcm = {0, 16384, -32768, 32767};
  auto clip = AudioClip::FromInt16("pcm", 8000, pcm);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->SampleCount(), 4u);
  EXPECT_DOUBLE_EQ(clip->Length(), 4.0 / 8000.0);
  EXPECT_FLOAT_EQ(clip->Samples()[1], 0.5f);
  EXPECT_FLOAT_EQ(clip->Samples()[2], -1.f);
  EXPECT_LT(clip->Samples()[3], 1.f);
  EXPECT_EQ(AudioClip::FromInt16("none", 8000, {}), nullptr);
  EXPECT_NE(clip->Serial(), AudioClip::FromInt16("pcm", 8000, pcm)->Serial())
      << "two clips never share a serial, even with one name";
}

TEST(AudioClipTest, DeferredClipIsTimedAtOnceAndMadeOnFirstRead) {
  // Counts runs of the recipe, to show that length and count come from the declared 3 samples and
  // not from rendering.
  int renders = 0;
  auto clip = AudioClip::Deferred("later", 8000, 3, [&] {
    ++renders;
    return std::vector<float>{0.f, 0.25f, 0.f};
  });
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->SampleCount(), 3u);
  EXPECT_DOUBLE_EQ(clip->Length(), 3.0 / 8000.0);
  EXPECT_FALSE(clip->HasSamples());
  EXPECT_EQ(renders, 0) << "knowing the length makes no samples";
  EXPECT_FLOAT_EQ(clip->Samples()[1], 0.25f);
  // A second read returns the samples already made; the count of 1 below proves the recipe did not
  // run again.
  EXPECT_EQ(clip->Samples().size(), 3u);
  EXPECT_TRUE(clip->HasSamples());
  EXPECT_EQ(renders, 1) << "made once";

  {
    LogCapture log;
    EXPECT_EQ(AudioClip::Deferred("none", 8000, 0, [] { return std::vector<float>{}; }), nullptr);
    EXPECT_EQ(AudioClip::Deferred("slow", 999, 4, [] { return std::vector<float>(4); }), nullptr);
    EXPECT_TRUE(log.Contains("AudioClip 'none': no samples") && log.Contains("sample rate 999"));
  }

  // A recipe that breaks its own length, or makes a NaN, is a programmer error; the clip still
  // holds exactly its length, every sample finite.
  std::vector<std::string> failures;
  // The hook collects assertion messages in a local vector. It must be in place before the Samples
  // calls below, since the recipes run there and not in Deferred.
  auto previous = Assert::SetHook([&](std::string_view m, const char*, int) { failures.emplace_back(m); });
  auto shortClip = AudioClip::Deferred("short", 8000, 4, [] { return std::vector<float>{0.5f}; });
  auto nanClip = AudioClip::Deferred("nan", 8000, 2, [] {
    return std::vector<float>{std::numeric_limits<float>::quiet_NaN(), 0.f};
  });
  // One sample rendered where 4 were declared: the rest is filled with silence.
  EXPECT_EQ(shortClip->Samples(), (std::vector<float>{0.5f, 0.f, 0.f, 0.f}));
  EXPECT_EQ(nanClip->Samples(), (std::vector<float>{0.f, 0.f}));
  // Restored before the vector goes out of scope, because the hook holds a reference to it. The
  // checks made while it is installed are EXPECTs, so a failure cannot return early and skip this
  // line.
  Assert::SetHook(std::move(previous));
  // One message for each clip, in the order they were read.
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_NE(failures[0].find("'short' rendered 1 samples, not 4"), std::string::npos) << failures[0];
  EXPECT_NE(failures[1].find("'nan'"), std::string::npos) << failures[1];
}

TEST(AudioClipTest, RegistryFindsReplacesAndForgets) {
  // The registry is static and outlives a test, so it is emptied here and again at the end.
  AudioClipRegistry::Clear();
  auto a = AudioSynth::Make("coin", {});
  auto b = AudioSynth::Make("coin", {.frequency = 880.f});
  AudioClipRegistry::Add(a);
  // A null clip is ignored; the list of names below shows no entry for it.
  AudioClipRegistry::Add(nullptr);
  EXPECT_EQ(AudioClipRegistry::Find("coin"), a);
  EXPECT_EQ(AudioClipRegistry::Find("Coin"), nullptr) << "names are exact";
  AudioClipRegistry::Add(b);
  EXPECT_EQ(AudioClipRegistry::Find("coin"), b);
  AudioClipRegistry::Add(AudioSynth::Make("win", {}));
  EXPECT_EQ(AudioClipRegistry::Names(), (std::vector<std::string>{"coin", "win"}));
  EXPECT_TRUE(AudioClipRegistry::Remove("coin"));
  EXPECT_FALSE(AudioClipRegistry::Remove("coin"));
  EXPECT_EQ(AudioClipRegistry::Find("coin"), nullptr);
  EXPECT_EQ(b->Name(), "coin") << "a clip someone holds outlives its entry";
  AudioClipRegistry::Clear();
}

// Counts steps from a negative sample to one at or above zero within [from, to), about one for
// each cycle, so over one second the count is the pitch in Hz. The first sample has no predecessor
// in the range and is never counted itself; `to` must not exceed the size.
int ZeroCrossingsUp(const std::vector<float>& s, std::size_t from, std::size_t to) {
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i)
    if (s[i - 1] < 0.f && s[i] >= 0.f) ++n;
  return n;
}

TEST(AudioSynthTest, TonesHaveTheirPitchLengthAndEnvelope) {
  const auto tone = AudioSynth::Samples(
      {.frequency = 100.f, .seconds = 1.f, .amplitude = 0.5f, .attack = 0.1f, .release = 0.1f, .sampleRate = 8000});
  ASSERT_EQ(tone.size(), 8000u);
  // The tone's start at zero is not counted as a crossing, so the total may be one short of 100.
  EXPECT_NEAR(ZeroCrossingsUp(tone, 0, tone.size()), 100, 1);
  float peak = 0.f;
  for (float v : tone) peak = std::max(peak, std::abs(v));
  EXPECT_NEAR(peak, 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(tone.front(), 0.f) << "the attack starts from silence";
  EXPECT_LT(std::abs(tone.back()), 0.01f) << "the release ends in silence";
  float early = 0.f;
  // 200 samples at 8000 Hz are 25 ms. A quarter of the way up a linear attack to 0.5 the level is
  // 0.125, which leaves room under the limit of 0.2.
  for (std::size_t i = 0; i < 200; ++i) early = std::max(early, std::abs(tone[i]));
  EXPECT_LT(early, 0.2f) << "25 ms into a 100 ms attack";

  // A sweep from 100 Hz to 300 Hz is faster at its end than at its start.
  const auto sweep = AudioSynth::Samples(
      {.frequency = 100.f, .endFrequency = 300.f, .seconds = 1.f, .sampleRate = 8000});
  // Each window is 0.1 s long, so expect roughly 10 crossings at the start against 30 at the end.
  EXPECT_LT(ZeroCrossingsUp(sweep, 0, 800), ZeroCrossingsUp(sweep, 7200, 8000));

  // A square wave has a constant magnitude, so the absolute value of a sample is the envelope
  // itself. Sample 800 lies 0.1 s in, one decay constant, where e^-1 is about 0.37.
  const auto decaying = AudioSynth::Samples({.wave = AudioSynth::Wave::Square, .seconds = 1.f,
                                             .amplitude = 1.f, .decay = 0.1f, .release = 0.f,
                                             .sampleRate = 8000});
  EXPECT_NEAR(std::abs(decaying[800]), std::exp(-1.f), 0.01f) << "one time constant in";
  EXPECT_TRUE(AudioSynth::Samples({.seconds = 0.f}).empty());
  LogCapture log;
  EXPECT_EQ(AudioSynth::Make("nothing", {.seconds = -1.f}), nullptr);
  EXPECT_TRUE(log.Contains("'nothing'"));
}

TEST(AudioSynthTest, NoiseRepeatsBySeedAndLeavesTheGameRandomAlone) {
  Random::Seed(42);
  const std::uint64_t expected = Random::Next();
  // Seeding again rewinds the generator, so the next draw equals `expected` only if the synthesis
  // in between drew nothing.
  Random::Seed(42);
  const AudioSynth::Tone noise{.wave = AudioSynth::Wave::Noise, .seconds = 0.1f, .seed = 7};
  const auto a = AudioSynth::Samples(noise);
  EXPECT_EQ(Random::Next(), expected) << "making a sound draws nothing from the game's generator";
  EXPECT_EQ(a, AudioSynth::Samples(noise));
  auto other = noise;
  other.seed = 8;
  EXPECT_NE(a, AudioSynth::Samples(other));
}

TEST(AudioSynthTest, SequencesAndMixes) {
  // At 1000 Hz the parts are 100 and 300 samples long.
  const auto low = AudioSynth::Make("low", {.seconds = 0.1f, .sampleRate = 1000});
  const auto high = AudioSynth::Make("high", {.frequency = 880.f, .seconds = 0.3f, .sampleRate = 1000});
  const std::shared_ptr<const AudioClip> parts[] = {low, high};
  const auto seq = AudioSynth::Sequence("jingle", parts);
  ASSERT_TRUE(seq);
  EXPECT_EQ(seq->SampleCount(), 400u);
  // The first part fills indexes 0 to 99, so index 150 is sample 50 of the second.
  EXPECT_EQ(seq->Samples()[150], high->Samples()[50]);
  const auto mix = AudioSynth::Mix("chord", parts);
  ASSERT_TRUE(mix);
  EXPECT_EQ(mix->SampleCount(), 300u) << "as long as the longest part";
  // Parts are added sample by sample and the sum is limited to the range -1 to 1.
  EXPECT_FLOAT_EQ(mix->Samples()[50], std::clamp(low->Samples()[50] + high->Samples()[50], -1.f, 1.f));

  LogCapture log;
  const auto other = AudioSynth::Make("other", {.sampleRate = 2000});
  // Joining does not resample: parts at 1000 and 2000 Hz are refused, and the log names the one
  // that differs from the first.
  const std::shared_ptr<const AudioClip> mismatched[] = {low, other};
  EXPECT_EQ(AudioSynth::Sequence("bad", mismatched), nullptr);
  EXPECT_TRUE(log.Contains("'other' runs at 2000 Hz"));
  // One null part makes the whole mix null; it is not skipped.
  const std::shared_ptr<const AudioClip> withHole[] = {low, nullptr};
  EXPECT_EQ(AudioSynth::Mix("holey", withHole), nullptr);
  EXPECT_EQ(AudioSynth::Sequence("empty", {}), nullptr);
}

}  // namespace
