/*
 * Plays the player's and the enemy's animator controllers on a built fighter and checks which
 * states they enter and which events their clips send, and when. The tests act as the game code
 * would, setting parameters on the animator and stepping frames. The clips' events reach a
 * recording component on the same object, whose list is cleared before each move or strike so that
 * positions in it count from that action. Durations come from the animation constants, turned into
 * frames at 60 a second.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "combat/AnimatorParams.h"
#include "fighters/FighterAnimations.h"
#include "fighters/FighterRig.h"
#include "platform/anim/Animator.h"

namespace {

using NALVEX::Gumbrawl::AnimatorParams;
using NALVEX::Gumbrawl::FighterAnimations;
using NALVEX::Gumbrawl::FighterRig;

// Records the animation events a fighter's object receives, with the scaled time of each.
class EventProbe : public platform::Component {
 public:
  struct Heard {
    std::string name;
    std::string text;
    // Stays -1 for events that carry no effect index, just as the text stays empty for those that
    // carry none.
    int index = -1;
    double time = 0.0;
  };
  std::vector<Heard> heard;

  // Events are delivered by name, so these strings must match the names used in the clips; an
  // event under another name would not be recorded.
  EventProbe() {
    RegisterCall("Attack", &EventProbe::Attack);
    RegisterCall("PunchFx", &EventProbe::PunchFx);
    RegisterCall("PlayRandomAnimation", &EventProbe::PlayRandomAnimation);
  }

 private:
  double Now() const { return GetScene().GetClock().Time(); }
  void Attack(std::string text) { heard.push_back({"Attack", text, -1, Now()}); }
  void PunchFx(int index) { heard.push_back({"PunchFx", "", index, Now()}); }
  void PlayRandomAnimation() { heard.push_back({"PlayRandomAnimation", "", -1, Now()}); }
};

class FighterAnimationsTest : public EngineFixture {
 protected:
  // Each call builds a new fighter and points the probe at it, so a test that made two would hear
  // only the later one.
  platform::Animator& Fighter(std::shared_ptr<const platform::AnimatorController> controller) {
    platform::SceneObject& o = scene->CreateObject("Fighter");
    FighterRig::Build(*scene, o, {});
    probe = &o.AddComponent<EventProbe>();
    return o.AddComponent<platform::Animator>(std::move(controller));
  }
  EventProbe* probe = nullptr;
};

TEST_F(FighterAnimationsTest, BothControllersCarryTheTenParametersAndRestInIdle) {
  using Kind = platform::AnimParamType;
  const std::pair<int, Kind> params[] = {
      {AnimatorParams::Move, Kind::Bool},    {AnimatorParams::IsFighting, Kind::Bool},
      {AnimatorParams::IsBlocking, Kind::Bool}, {AnimatorParams::StateID, Kind::Int},
      {AnimatorParams::HitA, Kind::Trigger}, {AnimatorParams::HitB, Kind::Trigger},
      {AnimatorParams::HitC, Kind::Trigger}, {AnimatorParams::HitD, Kind::Trigger},
      {AnimatorParams::Win, Kind::Bool},     {AnimatorParams::Dead, Kind::Bool}};
  for (const auto& controller : {FighterAnimations::Player(), FighterAnimations::Enemy()}) {
    for (const auto& [id, kind] : params) {
      const int index = controller->ParameterIndex(id);
      // A negative index means the parameter is missing; the test must stop here because the next
      // line uses the index to read the list.
      ASSERT_GE(index, 0) << controller->Name();
      EXPECT_EQ(controller->Parameters()[static_cast<std::size_t>(index)].type, kind) << controller->Name();
    }
    const auto& layer = controller->Layers().front();
    EXPECT_EQ(layer.states[static_cast<std::size_t>(layer.defaultState)].name, AnimatorParams::kIdleState);
  }
}

// Each move clip lands its blow with the text and effect index of its kind, then chains the
// next move; a new StateID while attacking starts that move at once, from any move.
TEST_F(FighterAnimationsTest, MovesStrikeThenChainTheNextMove) {
  struct Move {
    int number;
    const char* text;
    int fx;
  };
  // Neighbouring numbers differ, so each step is a real change of StateID. The effect does not
  // follow from the text alone: moves 0 and 2 are both punches but use effects 1 and 0.
  const Move moves[] = {{0, "Punch", 1}, {2, "Punch", 0}, {7, "Kick", 2}, {4, "Punch", 0}, {9, "Kick", 2}};
  platform::Animator& anim = Fighter(FighterAnimations::Player());
  Frames(2);
  anim.SetBool(AnimatorParams::IsFighting, true);
  for (const Move& m : moves) {
    probe->heard.clear();
    anim.SetInteger(AnimatorParams::StateID, m.number);
    // A single frame must be enough to enter the new move, even though the previous one is still
    // playing.
    Frames(1);
    EXPECT_TRUE(anim.CurrentStateIsNamed(0, "Move" + std::to_string(m.number)));
    const double start = clock().Time();
    // The cast drops a fraction of a frame, so two more are added to be sure of passing the chain
    // time.
    Frames(static_cast<int>(FighterAnimations::kMoveChainTime * 60) + 2);
    // Exactly three, so an event sent twice fails as well as a missing one. The probe only records
    // the chaining call and picks no new move, so StateID stays put until the next round.
    ASSERT_EQ(probe->heard.size(), 3u) << "move " << m.number;
    EXPECT_EQ(probe->heard[0].name, "Attack");
    EXPECT_EQ(probe->heard[0].text, m.text);
    EXPECT_EQ(probe->heard[1].name, "PunchFx");
    EXPECT_EQ(probe->heard[1].index, m.fx) << "move " << m.number;
    EXPECT_EQ(probe->heard[2].name, "PlayRandomAnimation");
    // The allowance of one and a half frames (0.025 s) covers events that can only be noticed on a
    // frame boundary.
    EXPECT_NEAR(probe->heard[0].time - start, FighterAnimations::kMoveBlowTime, 1.5 / 60);
    EXPECT_NEAR(probe->heard[2].time - start, FighterAnimations::kMoveChainTime, 1.5 / 60);
  }
  // Letting go of the attack returns to the resting stance.
  anim.SetBool(AnimatorParams::IsFighting, false);
  // 12 frames, or 0.2 s, leave time for the change back to the resting stance.
  Frames(12);
  EXPECT_TRUE(anim.CurrentStateIsNamed(0, "Idle"));
}

TEST_F(FighterAnimationsTest, AnEnemysStrikeCallsMeleeOrPunchAndNoBlowCutsItShort) {
  platform::Animator& anim = Fighter(FighterAnimations::Enemy());
  Frames(2);
  for (const int attack : {2, 3}) {
    probe->heard.clear();
    // The strike window of the attack routine: 0.1 s of IsFighting.
    anim.SetInteger(AnimatorParams::StateID, attack);
    anim.SetBool(AnimatorParams::IsFighting, true);
    Frames(6);
    anim.SetBool(AnimatorParams::IsFighting, false);
    anim.SetTrigger(AnimatorParams::HitA);  // the player's blow during the strike
    Frames(static_cast<int>(FighterAnimations::kAttackBlowTime * 60));
    // The trigger has been pending since the strike window closed, yet the attack state must hold
    // past the moment of its blow.
    EXPECT_TRUE(anim.CurrentStateIsNamed(0, "Attack" + std::to_string(attack)));
    ASSERT_FALSE(probe->heard.empty());
    EXPECT_EQ(probe->heard[0].name, "Attack");
    EXPECT_EQ(probe->heard[0].text, attack == 2 ? "Melee" : "Punch");
    // After the strike the blow shows.
    Frames(static_cast<int>((FighterAnimations::kAttackLength - FighterAnimations::kAttackBlowTime) * 60) + 4);
    // The trigger was kept during the strike, not lost, and takes effect once the attack has run
    // its length.
    EXPECT_TRUE(anim.CurrentStateIsNamed(0, "HitA"));
    // The 10 extra frames let the fighter settle in Idle, so the second attack starts from the
    // same stance as the first.
    Frames(static_cast<int>(FighterAnimations::kHitLength * 60) + 10);
    EXPECT_TRUE(anim.CurrentStateIsNamed(0, "Idle"));
  }
  // A fall is never left while Dead holds.
  anim.SetBool(AnimatorParams::Dead, true);
  // The fall has to be entered first; the two inputs below then try to pull the fighter out of it.
  Frames(3);
  anim.SetTrigger(AnimatorParams::HitB);
  anim.SetBool(AnimatorParams::IsFighting, true);
  // StateID is still 3 from the last round, so for 1.5 s both a hit and an attack are being asked
  // for.
  Frames(90);
  EXPECT_TRUE(anim.CurrentStateIsNamed(0, "Dead"));
}

}  // namespace
