/*
 * Checks a ClipPlayer, which plays clips directly and without a state machine, by running frames
 * of 1/60 s and reading poses, play times and recorded events. Each clip has a state, found by the
 * clip's name, that carries its time, speed and looping. SetUp builds a panel that stays still
 * until a test starts it; PlayNormal and PlayReverse set up that state before they call Play,
 * because speed and start time decide the direction. The later tests add more clips, child objects
 * and a copied object.
 */
#include "AnimFixture.h"

using namespace platform;
using Lines = std::vector<std::string>;

namespace {

class ClipPlayerTest : public AnimFixture {
 protected:
  // A panel whose opening clip scales it from 0 to 1 in 0.5 s and fades its alpha in,
  // with events at its first and last frames.
  void SetUp() override {
    // The base fixture goes first, as the scene and the helpers used below belong to it.
    AnimFixture::SetUp();
    opening = MakeClip({.name = "PanelOpen",
                        .length = 0.5f,
                        .tracks = {ClipTrack::LocalScale("", {{0.f, {0, 0, 0}}, {0.5f, {1, 1, 1}}}),
                                   ClipTrack::Float("", "alpha", {{0.f, 0.f}, {0.5f, 1.f}})},
                        .events = {{.time = 0.f, .name = "PunchFx", .arg = 0}, {.time = 0.5f, .name = "PunchFx", .arg = 1}}});
    SceneObject& o = scene->CreateObject("Panel");
    probe = &o.AddComponent<EventProbe>();
    alpha = &o.AddComponent<AlphaTarget>();
    player = &o.AddComponent<ClipPlayer>();
    // Switched off before a clip is assigned, so that no test begins with a clip already playing.
    player->playAutomatically = false;
    player->clip = opening;
  }
  float Scale() const { return player->Object().GetTransform().LocalScale().x; }
  // What the panel transitions do: the default clip's state, looked up by the clip's name.
  ClipState& DefaultState() { return *player->State(player->clip->Name()); }
  // Speed and time are both set because the state keeps its speed between plays: after PlayReverse
  // it is still -1, and Play alone would run backwards.
  void PlayNormal() {
    DefaultState().speed = 1.f;
    DefaultState().time = 0.f;
    player->Play();
  }
  // Starts from the last frame, since a one-shot running backwards has nothing left to play at
  // time 0. Calling it again during a run starts over from the end.
  void PlayReverse() {
    DefaultState().speed = -1.f;
    DefaultState().time = DefaultState().Length();
    player->Play();
  }
  // Returns the number of frames run, counting the one in which the clip ends, or 0 if nothing is
  // playing. The limit of 1000 keeps a clip that never ends from hanging the test.
  int FramesUntilStopped() {
    int n = 0;
    while (player->IsPlaying() && n < 1000) {
      Frames(1);
      ++n;
    }
    return n;
  }

  std::shared_ptr<const Clip> opening;
  ClipPlayer* player = nullptr;
  EventProbe* probe = nullptr;
  AlphaTarget* alpha = nullptr;
};

TEST_F(ClipPlayerTest, PlaysForwardsThenBackwardsEachTakingTheClipLength) {
  EXPECT_FLOAT_EQ(DefaultState().Length(), 0.5f);
  PlayNormal();
  // 15 frames are 0.25 s, half of the clip, so scale and alpha both read 0.5 and another 15 frames
  // remain.
  Frames(15);
  EXPECT_NEAR(Scale(), 0.5f, 1e-4f);
  EXPECT_NEAR(alpha->alpha, 0.5f, 1e-4f) << "float tracks reach AnimatedFloatTarget components";
  EXPECT_NEAR(DefaultState().NormalizedTime(), 0.5f, 1e-4f);
  EXPECT_EQ(FramesUntilStopped(), 15);
  EXPECT_FLOAT_EQ(Scale(), 1.f) << "posed at its last frame";
  EXPECT_FLOAT_EQ(DefaultState().time, 0.f) << "a finished clip rewinds";

  // Drops the events of the forward run so that the list below holds only those of the reverse
  // one.
  probe->got.clear();
  PlayReverse();
  EXPECT_EQ(FramesUntilStopped(), 30) << "0.5 s at 1/60 s a frame";
  EXPECT_FLOAT_EQ(Scale(), 0.f) << "back at its first frame";
  EXPECT_FLOAT_EQ(alpha->alpha, 0.f);
  // The number after @ is the frame counted from the start of the test. The forward run took 30,
  // so the end event fires in the first reverse frame, 31, and the start event in the last, 60.
  EXPECT_EQ(probe->got, (Lines{"PunchFx(1)@31", "PunchFx(0)@60"})) << "backwards, the events come in reverse";
}

TEST_F(ClipPlayerTest, ReverseRestartedMidWayRunsBackFromTheEndAgain) {
  PlayNormal();
  FramesUntilStopped();
  PlayReverse();
  Frames(10);
  EXPECT_NEAR(Scale(), 1.f - 10.f / 30, 1e-4f);
  PlayReverse();  // a second hand-over before the first has finished
  // Ten frames had already run back. A resumed clip would need only 20 more, while one restarted
  // from its end needs all 30.
  EXPECT_EQ(FramesUntilStopped(), 30);
}

TEST_F(ClipPlayerTest, StopHoldsThePoseAndRewinds) {
  PlayNormal();
  Frames(12);
  player->Stop();
  EXPECT_FALSE(player->IsPlaying());
  // After 12 of 30 frames the scale is 0.4. Stop sets the time to 0 without posing the object
  // again, so this value has to survive although the clip would give 0 there.
  const float held = Scale();
  probe->got.clear();
  Frames(60);
  EXPECT_FLOAT_EQ(Scale(), held);
  EXPECT_TRUE(probe->got.empty());
  EXPECT_FLOAT_EQ(DefaultState().time, 0.f);
}

TEST_F(ClipPlayerTest, EnablingPlaysTheDefaultClipOnlyWhenAskedAndDisablingHolds) {
  player->playAutomatically = true;
  // The flag is read when the player becomes enabled, and this one already is, so it is switched
  // off and on to start the clip.
  player->SetEnabled(false);
  player->SetEnabled(true);
  EXPECT_TRUE(player->IsPlaying());
  Frames(6);
  player->SetEnabled(false);
  Frames(30);
  EXPECT_NEAR(DefaultState().time, 0.1f, 1e-5f) << "a disabled player does not advance";
  // The flag is still set, yet a clip in mid-play goes on from 0.1 s and does not start over; six
  // more frames bring it to 0.2 s.
  player->SetEnabled(true);
  Frames(6);
  EXPECT_NEAR(DefaultState().time, 0.2f, 1e-5f) << "and plays on from where it was";

  // Stopped before the last round, because a clip still playing would simply go on when the player
  // is enabled again.
  player->Stop();
  player->playAutomatically = false;
  player->SetEnabled(false);
  player->SetEnabled(true);
  EXPECT_FALSE(player->IsPlaying());
}

TEST_F(ClipPlayerTest, ClipsAreReachedByNameAndPlayOneAtATime) {
  // The key at 90 degrees fixes the direction of the turn. Between 0 and 180 alone both ways round
  // are equally short.
  auto spin = MakeClip({.name = "Spin",
                        .length = 1.f,
                        .loop = true,
                        .tracks = {ClipTrack::LocalEulerAngles("", {{0.f, {0, 0, 0}}, {0.5f, {0, 90, 0}}, {1.f, {0, 180, 0}}})}});
  player->clips = {spin};
  ASSERT_NE(player->State("Spin"), nullptr);
  EXPECT_TRUE(player->State("Spin")->loop);
  EXPECT_EQ(player->FindClip("PanelOpen"), opening) << "the default clip counts without being listed";
  PlayNormal();
  Frames(5);
  EXPECT_TRUE(player->Play("Spin"));
  EXPECT_FALSE(player->IsPlaying("PanelOpen")) << "playing one clip stops the other";
  EXPECT_FLOAT_EQ(DefaultState().time, 0.f);
  // Set after Play, so the running state takes its new speed from the next frame on. 15 frames
  // back from 0 give -0.25 s, which wraps to 0.75 s, half-way between 90 and 180 degrees.
  player->State("Spin")->speed = -1.f;
  Frames(15);  // backwards from 0 wraps to the end of the loop: 0.75 s
  EXPECT_NEAR(player->Object().GetTransform().LocalEulerAngles().y, 135.f, 0.05f);
  EXPECT_NEAR(player->State("Spin")->time, 0.75f, 1e-4f);
  EXPECT_TRUE(player->IsPlaying("Spin"));

  LogCapture log;
  EXPECT_EQ(player->State("Nope"), nullptr);
  EXPECT_FALSE(player->Play("Nope"));
  EXPECT_TRUE(log.Contains("no clip named 'Nope'"));
  player->clip = nullptr;
  EXPECT_FALSE(player->Play());
  EXPECT_TRUE(log.Contains("Play without a default clip"));
}

TEST_F(ClipPlayerTest, TracksPoseChildrenByPathAndMissingPartsAreLoggedOnce) {
  SceneObject& body = scene->CreateObject("Body", &player->Object().GetTransform());
  SceneObject& arm = scene->CreateObject("Arm", &body.GetTransform());
  SceneObject& decoy = scene->CreateObject("Arm");  // same name, elsewhere: never touched
  // Paths start at the object that holds the player. Body/Leg is left out of the scene on purpose:
  // its track must be skipped without stopping the other two. Half-way through, the keys give 85
  // degrees for the arm and a height of 2 for the body.
  auto wave = MakeClip(
      {.name = "Wave",
       .length = 1.f,
       .tracks = {ClipTrack::LocalRotation("Body/Arm", {{0.f, glm::quat(1, 0, 0, 0)}, {1.f, QuatFromEuler({0, 0, 170})}}),
                  ClipTrack::LocalPosition("Body", {{0.f, {0, 1, 0}}, {1.f, {0, 3, 0}}}),
                  ClipTrack::LocalScale("Body/Leg", {{0.f, {2, 2, 2}}})}});
  player->clips = {wave};
  LogCapture log;
  ASSERT_TRUE(player->Play("Wave"));
  Frames(30);
  EXPECT_NEAR(arm.GetTransform().LocalEulerAngles().z, 85.f, 0.05f);
  EXPECT_NEAR(body.GetTransform().LocalPosition().y, 2.f, 1e-4f);
  EXPECT_NEAR(arm.GetTransform().Position().y, 2.f, 1e-4f) << "the child moves with its animated parent";
  EXPECT_EQ(decoy.GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0));
  // Thirty frames ran with the missing part, so one line means it is not reported again at each
  // step.
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("animation path 'Body/Leg' not found under 'Panel'"));
}

TEST_F(ClipPlayerTest, CopyOfAnAnimatedTemplateAnimatesOnItsOwn) {
  SceneObject& tmpl = scene->CreateObject("Cell");
  SceneObject& face = scene->CreateObject("Face", &tmpl.GetTransform());
  auto pulse = MakeClip({.name = "Pulse",
                         .length = 1.f,
                         .loop = true,
                         .tracks = {ClipTrack::LocalPosition("Face", {{0.f, {0, 0, 0}}, {1.f, {1, 0, 0}}})}});
  auto& templatePlayer = tmpl.AddComponent<ClipPlayer>();
  templatePlayer.clip = pulse;  // plays automatically once enabled with a clip
  // The player was already enabled when it was added, without a clip. Switching it off and on lets
  // the automatic start find the one assigned since.
  templatePlayer.SetEnabled(false);
  templatePlayer.SetEnabled(true);
  Frames(30);
  ASSERT_NEAR(face.GetTransform().LocalPosition().x, 0.5f, 1e-4f);

  SceneObject& copy = scene->Instantiate(tmpl, nullptr);
  auto& copyPlayer = *copy.GetComponent<ClipPlayer>();
  // Reaches the copy's own Face through its hierarchy; Face is the template's first child.
  SceneObject& copyFace = copy.GetTransform().Child(0).Object();
  EXPECT_EQ(copyPlayer.clip, pulse) << "the clip is shared, not copied";
  EXPECT_TRUE(copyPlayer.IsPlaying()) << "enabled on creation, it plays automatically";
  EXPECT_FLOAT_EQ(copyPlayer.State("Pulse")->time, 0.f) << "from its own start";
  // The template goes on from 0.5 to 0.7 while the copy gets from 0 to 0.2. The 12 frames after
  // the copy stops take the template to 0.9, still short of its loop point.
  Frames(12);
  EXPECT_NEAR(copyFace.GetTransform().LocalPosition().x, 0.2f, 1e-4f);
  EXPECT_NEAR(face.GetTransform().LocalPosition().x, 0.7f, 1e-4f);
  copyPlayer.Stop();
  Frames(12);
  EXPECT_NEAR(copyFace.GetTransform().LocalPosition().x, 0.2f, 1e-4f);
  EXPECT_NEAR(face.GetTransform().LocalPosition().x, 0.9f, 1e-4f);
}

}  // namespace
