/*
 * Checks clip data by itself, without a scene or a player: how tracks give a value between their
 * keys, how a play time maps into a clip, and which definitions Clip::Create refuses. Create
 * returns a clip or an error text, so tests look at that result before they use the clip.
 */
#include <gtest/gtest.h>

#include "platform/anim/Clip.h"
#include "platform/core/Log.h"
#include "platform/scene/Transform.h"

using namespace platform;

namespace {

TEST(ClipTest, TracksHoldTheirEndsAndInterpolateBetweenKeys) {
  const ClipTrack linear = ClipTrack::LocalPosition("", {{0.2f, {0, 0, 0}}, {0.6f, {4, 0, -8}}});
  EXPECT_EQ(linear.Sample(0.f), glm::vec4(0, 0, 0, 0)) << "before the first key: the first key";
  EXPECT_EQ(linear.Sample(1.f), glm::vec4(4, 0, -8, 0)) << "after the last key: the last key";
  // 0.3 is a quarter of the way from 0.2 to 0.6, so x is a quarter of 4 and z a quarter of -8.
  const glm::vec4 mid = linear.Sample(0.3f);
  EXPECT_NEAR(mid.x, 1.f, 1e-5f);
  EXPECT_NEAR(mid.z, -2.f, 1e-5f);

  // A step track keeps a key's value until the next key is reached: 0.49 still gives 0, and 0.5
  // already gives 1.
  const ClipTrack step = ClipTrack::Float("", "alpha", {{0.f, 0.f}, {0.5f, 1.f}}, ClipTrack::Interpolation::Step);
  EXPECT_EQ(step.Sample(0.49f).x, 0.f);
  EXPECT_EQ(step.Sample(0.5f).x, 1.f);

  const ClipTrack jump = ClipTrack::LocalScale("", {{0.f, {1, 1, 1}}, {0.5f, {1, 1, 1}}, {0.5f, {2, 2, 2}}, {1.f, {2, 2, 2}}});
  EXPECT_EQ(jump.Sample(0.4999f).x, 1.f);
  EXPECT_EQ(jump.Sample(0.5f).x, 2.f) << "two keys at one time make a jump";
}

TEST(ClipTest, RotationsTurnAlongTheShorterArc) {
  // 350 degrees of yaw is 10 degrees the other way: half-way is -5, not 175.
  auto clip = Clip::Create({.name = "Turn",
                            .length = 1.f,
                            .tracks = {ClipTrack::LocalEulerAngles("", {{0.f, {0, 0, 0}}, {1.f, {0, 350, 0}}})}});
  ASSERT_TRUE(clip.Ok()) << clip.error;
  const glm::quat half = ClipTrack::ToQuat(clip.value->Tracks()[0].Sample(0.5f));
  // The angle is read back as a positive one, so -5 degrees appears as 355.
  EXPECT_NEAR(EulerFromQuat(half).y, 355.f, 0.01f);
  EXPECT_NEAR(glm::length(half), 1.f, 1e-5f);

  // This key has length 2. With a single key there is nothing to interpolate, so a sample of
  // length 1 shows that the key itself was normalised.
  auto scaled = Clip::Create({.name = "Unnormalised",
                              .tracks = {ClipTrack::LocalRotation("", {{0.f, glm::quat(2, 0, 0, 0)}})}});
  ASSERT_TRUE(scaled.Ok());
  EXPECT_NEAR(glm::length(scaled.value->Tracks()[0].Sample(0.f)), 1.f, 1e-6f) << "keys are normalised when made";
}

TEST(ClipTest, SampleTimeWrapsLoopsAndClampsOneShots) {
  // Looping is passed with each call and is not taken from the clip. For a length of 0.5, 1.25 is
  // two whole loops and 0.25 more, and -0.125 counts back from the end to 0.375. Without looping,
  // times outside the clip give its nearer end.
  auto clip = Clip::Create({.name = "C", .length = 0.5f}).value;
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ(clip->SampleTime(1.25, true), 0.25f);
  EXPECT_FLOAT_EQ(clip->SampleTime(-0.125, true), 0.375f);
  EXPECT_FLOAT_EQ(clip->SampleTime(1.25, false), 0.5f);
  EXPECT_FLOAT_EQ(clip->SampleTime(-1.0, false), 0.f);
}

struct BadClip {
  const char* label;
  Clip::Def def;
  const char* says;
};

TEST(ClipTest, BadClipsAreRefusedWithAMessage) {
  // Each track made here moves the same part, Arm, so using it twice gives two tracks for one
  // property.
  const auto keys = [](std::vector<ClipTrack::Vec3Key> k) { return ClipTrack::LocalPosition("Arm", k); };
  const BadClip cases[] = {
      {"no name", {.name = ""}, "name is empty"},
      {"zero length", {.name = "X", .length = 0.f}, "length must be a positive"},
      {"no keys", {.name = "X", .tracks = {keys({})}}, "has no keys"},
      {"keys out of order", {.name = "X", .tracks = {keys({{0.5f, {}}, {0.2f, {}}})}}, "key 1 comes before"},
      {"key past the end", {.name = "X", .length = 1.f, .tracks = {keys({{1.5f, {}}})}}, "key 0 at 1.5"},
      {"two tracks, one property", {.name = "X", .tracks = {keys({{0.f, {}}}), keys({{0.f, {}}})}}, "same property as track 0"},
      {"float without a name", {.name = "X", .tracks = {ClipTrack::Float("", "", {{0.f, 1.f}})}}, "needs a property name"},
      {"absolute path", {.name = "X", .tracks = {ClipTrack::LocalScale("/Arm", {{0.f, {}}})}}, "a path is relative"},
      {"zero quaternion",
       {.name = "X", .tracks = {ClipTrack::LocalRotation("", {{0.f, glm::quat(0, 0, 0, 0)}})}},
       "zero quaternion"},
      {"event without a name", {.name = "X", .events = {{.time = 0.f}}}, "event 0 has no name"},
      {"event past the end", {.name = "X", .length = 1.f, .events = {{.time = 2.f, .name = "Attack"}}}, "'Attack' at 2"},
  };
  for (const BadClip& c : cases) {
    SCOPED_TRACE(c.label);
    // Created anew for each case, so the refusal must log its own message to pass.
    LogCapture log;
    auto r = Clip::Create(c.def);
    EXPECT_FALSE(r.Ok());
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    EXPECT_TRUE(log.Contains(r.error));
  }
}

}  // namespace
