/*
 * Builds the clips in code from key frames and wires them into two state machines, one for each
 * kind of fighter. A clip starts as a full-body pose from Rest, Put swaps in the tracks that move,
 * and Make closes it with its length, looping and events. BaseLayer gives both controllers the
 * same four states; Player adds the moves, and Enemy the attacks, reactions and block, before
 * Build turns the definition into a shared const controller. In both, the number n ties a state's
 * name, its clip and its StateID value together, so the loops and the clip makers must count
 * alike.
 */
#include "fighters/FighterAnimations.h"

#include <string>
#include <vector>

#include "fighters/FighterRig.h"
#include "platform/anim/Clip.h"
#include "platform/core/Assert.h"

namespace NALVEX::Gumbrawl {

namespace {

using platform::AnimatorController;
using platform::Clip;
using platform::ClipEvent;
using platform::ClipTrack;
using Mode = platform::AnimConditionMode;
using Key = ClipTrack::Vec3Key;

// The ten parameters, by the names AnimatorParams hashes.
const AnimatorController::Parameter kParameters[] = {
    {.name = "Move", .type = platform::AnimParamType::Bool},
    {.name = "IsFighting", .type = platform::AnimParamType::Bool},
    {.name = "IsBlocking", .type = platform::AnimParamType::Bool},
    {.name = "StateID", .type = platform::AnimParamType::Int},
    {.name = "HitA", .type = platform::AnimParamType::Trigger},
    {.name = "HitB", .type = platform::AnimParamType::Trigger},
    {.name = "HitC", .type = platform::AnimParamType::Trigger},
    {.name = "HitD", .type = platform::AnimParamType::Trigger},
    {.name = "Win", .type = platform::AnimParamType::Bool},
    {.name = "Dead", .type = platform::AnimParamType::Bool},
};

// The fists-up guard every fighting clip starts and ends in (degrees: pitch, yaw, roll).
constexpr glm::vec3 kGuardL{-80.f, 10.f, -8.f};
constexpr glm::vec3 kGuardR{-80.f, -10.f, 8.f};
constexpr glm::vec3 kStraight{0.f};

ClipTrack Euler(const char* path, std::vector<Key> keys) { return ClipTrack::LocalEulerAngles(path, keys); }

// Pairs the two lists by index without checking them, so heights needs at least as many entries as
// times. The hips' x and z stay 0: the clips lift and lower the body but never carry it across the
// ground.
ClipTrack HipsHeight(std::vector<float> times, std::vector<float> heights) {
  std::vector<Key> keys;
  for (std::size_t i = 0; i < times.size(); ++i) keys.push_back({times[i], {0.f, heights[i], 0.f}});
  return ClipTrack::LocalPosition(FighterRig::kHips, keys);
}

// A definition that Create refuses trips the assertion the first time Player() or Enemy() runs,
// since that is when the clips are made.
std::shared_ptr<const Clip> Make(std::string name, float length, bool loop, std::vector<ClipTrack> tracks,
                                 std::vector<ClipEvent> events = {}) {
  auto made = Clip::Create({.name = std::move(name), .length = length, .loop = loop, .tracks = std::move(tracks),
                            .events = std::move(events)});
  PLATFORM_ASSERT(made.Ok(), "FighterAnimations: a built-in clip is broken");
  return made.value;
}

// Every part a clip may leave bent comes back to its rest in the clips that do not move it,
// so a cut from one state to another never keeps a limb where the last clip put it.
std::vector<ClipTrack> Rest(float length, glm::vec3 armL, glm::vec3 armR) {
  // Two equal keys, at 0 and at the end, hold a part still for the whole clip. The hips get two
  // tracks, one for rotation and one for height.
  return {Euler(FighterRig::kArmL, {{0.f, armL}, {length, armL}}), Euler(FighterRig::kArmR, {{0.f, armR}, {length, armR}}),
          Euler(FighterRig::kLegL, {{0.f, kStraight}, {length, kStraight}}),
          Euler(FighterRig::kLegR, {{0.f, kStraight}, {length, kStraight}}),
          Euler(FighterRig::kSpine, {{0.f, kStraight}, {length, kStraight}}),
          Euler(FighterRig::kHips, {{0.f, kStraight}, {length, kStraight}}),
          HipsHeight({0.f, length}, {FighterRig::kHipHeight, FighterRig::kHipHeight})};
}

// Replaces the track of `path` (and kind) in `tracks`.
void Put(std::vector<ClipTrack>& tracks, ClipTrack track) {
  // Path alone would not do: a new height for the hips would overwrite their rotation track, which
  // has the same path. Replacing rather than appending leaves one track per part and property.
  for (ClipTrack& t : tracks)
    if (t.Path() == track.Path() && t.Property() == track.Property()) {
      t = std::move(track);
      return;
    }
  tracks.push_back(std::move(track));
}

// The first and last keys are equal, so the loop closes without a jump; halfway, at 0.6, the spine
// leans 8 degrees instead of 4 and the hips sink by 0.03.
std::shared_ptr<const Clip> IdleClip() {
  const float L = 1.2f, h = FighterRig::kHipHeight;
  auto tracks = Rest(L, kGuardL, kGuardR);
  Put(tracks, Euler(FighterRig::kSpine, {{0.f, {4.f, 0.f, 0.f}}, {L / 2, {8.f, 0.f, 0.f}}, {L, {4.f, 0.f, 0.f}}}));
  Put(tracks, HipsHeight({0.f, L / 2, L}, {h, h - 0.03f, h}));
  return Make("Idle", L, true, std::move(tracks));
}

// Negative pitch swings a hanging limb forward, so each arm goes forward while the leg on its side
// goes back. The hips rise twice in a cycle, at 0.15 and 0.45, as the legs pass each other.
std::shared_ptr<const Clip> RunClip() {
  const float L = 0.6f, h = FighterRig::kHipHeight;
  auto tracks = Rest(L, kGuardL, kGuardR);
  Put(tracks, Euler(FighterRig::kLegL, {{0.f, {35.f, 0, 0}}, {L / 2, {-35.f, 0, 0}}, {L, {35.f, 0, 0}}}));
  Put(tracks, Euler(FighterRig::kLegR, {{0.f, {-35.f, 0, 0}}, {L / 2, {35.f, 0, 0}}, {L, {-35.f, 0, 0}}}));
  Put(tracks, Euler(FighterRig::kArmL, {{0.f, {-95.f, 10, -8}}, {L / 2, {-55.f, 10, -8}}, {L, {-95.f, 10, -8}}}));
  Put(tracks, Euler(FighterRig::kArmR, {{0.f, {-55.f, -10, 8}}, {L / 2, {-95.f, -10, 8}}, {L, {-55.f, -10, 8}}}));
  Put(tracks, Euler(FighterRig::kSpine, {{0.f, {12.f, 0, 0}}, {L, {12.f, 0, 0}}}));
  Put(tracks, HipsHeight({0.f, L / 4, L / 2, 3 * L / 4, L}, {h, h + 0.05f, h, h + 0.05f, h}));
  return Make("Run", L, true, std::move(tracks));
}

// One blow: the striking limb goes from the guard through `windUp` to `strike` at `blowTime`
// and back by the end; the spine turns into the blow.
struct Blow {
  // A rig path, one of kArmL, kArmR or kLegR: BlowTracks takes anything else for the right arm
  // when it picks the rest pose.
  const char* limb;
  glm::vec3 windUp;
  glm::vec3 strike;
  // Degrees at the moment of the blow. In the table below, right-arm blows turn the spine negative
  // and left-arm blows positive.
  float spineYaw;
};

std::vector<ClipTrack> BlowTracks(const Blow& b, float length, float blowTime) {
  auto tracks = Rest(length, kGuardL, kGuardR);
  // Made into a string so that the characters are compared and not two pointers.
  const bool kick = std::string(b.limb) == FighterRig::kLegR;
  const glm::vec3 rest = kick ? kStraight : (std::string(b.limb) == FighterRig::kArmL ? kGuardL : kGuardR);
  Put(tracks, Euler(b.limb, {{0.f, rest}, {blowTime * 0.5f, b.windUp}, {blowTime, b.strike},
                             {blowTime + (length - blowTime) * 0.5f, b.strike}, {length, rest}}));
  // The sign works the other way round on the upright spine: -10 leans it back to balance a kick,
  // 8 leans it forward into a punch.
  Put(tracks, Euler(FighterRig::kSpine, {{0.f, kStraight}, {blowTime, {kick ? -10.f : 8.f, b.spineYaw, 0.f}}, {length, kStraight}}));
  return tracks;
}

// The player's ten moves, by move number.
const Blow kMoves[10] = {
    {FighterRig::kArmR, {-70.f, -10, 8}, {-92.f, 0, 0}, -20.f},     // 0 right jab
    {FighterRig::kArmR, {-80.f, -40, 40}, {-90.f, 30, -10}, -35.f},  // 1 right hook
    {FighterRig::kArmL, {-70.f, 10, -8}, {-92.f, 0, 0}, 20.f},       // 2 left jab
    {FighterRig::kArmL, {-80.f, 40, -40}, {-90.f, -30, 10}, 35.f},   // 3 left hook
    {FighterRig::kArmL, {-30.f, 0, 0}, {-150.f, 0, 0}, 15.f},        // 4 left uppercut
    {FighterRig::kArmR, {-30.f, 0, 0}, {-150.f, 0, 0}, -15.f},       // 5 right uppercut
    {FighterRig::kArmR, {-60.f, -20, 20}, {-100.f, 0, 0}, -30.f},    // 6 right cross
    {FighterRig::kLegR, {-40.f, 0, 0}, {-90.f, 0, 0}, 0.f},          // 7 front kick
    // The right leg swings out to its own side (+x) and round: a negative roll would cross it
    // behind the standing leg, which reads as a leg bent backwards.
    {FighterRig::kLegR, {-30.f, 0, 30}, {-70.f, 0, 55}, 25.f},      // 8 roundhouse
    {FighterRig::kLegR, {-60.f, 0, 0}, {-110.f, 0, 0}, 0.f},         // 9 knee
};

// Indexes kMoves unchecked, so n must be 0..9.
std::shared_ptr<const Clip> MoveClip(int n) {
  const Blow& b = kMoves[n];
  // Relies on the kicks being the last three rows of kMoves, while BlowTracks tells a kick by its
  // limb. Reordering the table means changing this test too, or the events would no longer match
  // the motion.
  const bool kick = n >= 7;
  const int fx = kick ? 2 : (std::string(b.limb) == FighterRig::kArmL ? 0 : 1);
  using L = FighterAnimations;
  // The chaining event comes at 0.4, before the clip ends at 0.5, so the next move can be asked
  // for before the fighter drops back to Idle.
  return Make("Move" + std::to_string(n), L::kMoveLength, false, BlowTracks(b, L::kMoveLength, L::kMoveBlowTime),
              {{L::kMoveBlowTime, "Attack", std::string(kick ? "Kick" : "Punch")},
               {L::kMoveBlowTime, "PunchFx", fx},
               {L::kMoveChainTime, "PlayRandomAnimation", {}}});
}

// Asked both for the motion and for the event's text, so a chop always reports "Melee". For n in
// 0..9 these are the numbers with n % 3 == 2.
bool IsMelee(int n) { return n == 2 || n == 5 || n == 8; }

// Reuses the player's blows. Attacks 0 and 6 are the right jab, 3 and 9 the left jab, 4 the right
// cross, 1 and 7 the left hook, and 2, 5 and 8 the chop.
std::shared_ptr<const Clip> AttackClip(int n) {
  using L = FighterAnimations;
  const bool right = n % 2 == 0;
  Blow b = kMoves[right ? 0 : 2];
  if (IsMelee(n)) b = {FighterRig::kArmR, {-170.f, 0, 0}, {-60.f, 0, 0}, -10.f};  // an overhead chop
  else if (n % 3 == 1) b = kMoves[right ? 6 : 3];
  // The effect index comes from the limb and not from `right`: attack 5 is odd, yet its chop uses
  // the right arm and so gives 1.
  return Make("Attack" + std::to_string(n), L::kAttackLength, false, BlowTracks(b, L::kAttackLength, L::kAttackBlowTime),
              {{L::kAttackBlowTime, "Attack", std::string(IsMelee(n) ? "Melee" : "Punch")},
               {L::kAttackBlowTime, "PunchFx", std::string(b.limb) == FighterRig::kArmL ? 0 : 1}});
}

// The jolt peaks at 0.1 and eases off over the rest of the clip; `dip` is how far the hips sink at
// the peak, 0 for none.
std::shared_ptr<const Clip> HitClip(const char* name, glm::vec3 spine, float dip) {
  using L = FighterAnimations;
  const float h = FighterRig::kHipHeight;
  auto tracks = Rest(L::kHitLength, kGuardL, kGuardR);
  Put(tracks, Euler(FighterRig::kSpine, {{0.f, kStraight}, {0.1f, spine}, {L::kHitLength, kStraight}}));
  Put(tracks, HipsHeight({0.f, 0.1f, L::kHitLength}, {h, h - dip, h}));
  return Make(name, L::kHitLength, false, std::move(tracks));
}

// The pose does not move, so the raising of the arms comes from the blend into the state, and
// looping holds the guard for as long as the block lasts.
std::shared_ptr<const Clip> BlockClip() {
  const float L = 0.6f;
  auto tracks = Rest(L, {-115.f, 30.f, -30.f}, {-115.f, -30.f, 30.f});
  Put(tracks, Euler(FighterRig::kSpine, {{0.f, {10.f, 0, 0}}, {L, {10.f, 0, 0}}}));
  return Make("Block", L, true, std::move(tracks));
}

std::shared_ptr<const Clip> WinClip() {
  const float L = 1.f, h = FighterRig::kHipHeight;
  auto tracks = Rest(L, {-170.f, 0, -15}, {-170.f, 0, 15});
  Put(tracks, HipsHeight({0.f, 0.25f, 0.5f, 0.75f, L}, {h, h + 0.18f, h, h + 0.18f, h}));
  return Make("Win", L, true, std::move(tracks));
}

// The hips tip back 85 degrees and drop to 0.26 over the same 0.6, since tipping alone would leave
// the body lying in the air at hip height. The last keys repeat the fallen pose, and without a
// loop the fall is not played again.
std::shared_ptr<const Clip> DeadClip() {
  const float L = 1.f, h = FighterRig::kHipHeight;
  auto tracks = Rest(L, {-150.f, 0, -30}, {-150.f, 0, 30});
  Put(tracks, Euler(FighterRig::kHips, {{0.f, kStraight}, {0.6f, {-85.f, 0, 0}}, {L, {-85.f, 0, 0}}}));
  Put(tracks, HipsHeight({0.f, 0.6f, L}, {h, 0.26f, 0.26f}));
  return Make("Dead", L, false, std::move(tracks));
}

// With a name alone it asks for true, which serves the bools and the HitA..HitD triggers alike;
// the threshold matters to the StateID comparison.
AnimatorController::Condition When(const char* parameter, Mode mode = Mode::True, float threshold = 0.f) {
  return {.parameter = parameter, .mode = mode, .threshold = threshold};
}

// Sets no exit time, so the conditions alone decide when it is taken. A duration of 0 is a cut,
// anything more a blend.
AnimatorController::Transition Go(std::string from, std::string to, std::vector<AnimatorController::Condition> when,
                                  float duration = 0.1f) {
  return {.from = std::move(from), .to = std::move(to), .conditions = std::move(when), .duration = duration};
}

// Has no conditions: exitTime is a fraction of the clip, so 1 means its end whatever its length.
AnimatorController::Transition AtEnd(std::string from, std::string to) {
  return {.from = std::move(from), .to = std::move(to), .exitTime = 1.f, .duration = 0.1f};
}

// What both fighters share: rest, run, win and fall.
AnimatorController::Layer BaseLayer() {
  AnimatorController::Layer layer{.name = "Base", .defaultState = "Idle"};
  layer.states = {{.name = "Idle", .clip = IdleClip()},
                  {.name = "Run", .clip = RunClip()},
                  {.name = "Win", .clip = WinClip()},
                  {.name = "Dead", .clip = DeadClip()}};
  const std::string any(AnimatorController::kAnyState);
  // Win asks for Dead to be false so that a fighter with both set stays down. Any further
  // transition from any state needs that same condition, or it could pull a fallen fighter back
  // up.
  layer.transitions = {Go(any, "Dead", {When("Dead")}, 0.15f),
                       Go(any, "Win", {When("Win"), When("Dead", Mode::False)}, 0.2f),
                       Go("Dead", "Idle", {When("Dead", Mode::False)}, 0.2f),
                       Go("Win", "Idle", {When("Win", Mode::False)}, 0.2f),
                       Go("Idle", "Run", {When("Move")}),
                       Go("Run", "Idle", {When("Move", Mode::False)})};
  return layer;
}

std::shared_ptr<const AnimatorController> Build(AnimatorController::Def def) {
  auto made = AnimatorController::Create(std::move(def));
  PLATFORM_ASSERT(made.Ok(), "FighterAnimations: a built-in controller is broken");
  return made.value;
}

}  // namespace

std::shared_ptr<const AnimatorController> FighterAnimations::Player() {
  // The lambda runs on the first call alone; later calls return the same controller, so clips and
  // transitions are not built again per fighter.
  static const auto controller = [] {
    AnimatorController::Layer layer = BaseLayer();
    const std::string any(AnimatorController::kAnyState);
    for (int n = 0; n < 10; ++n) {
      const std::string state = "Move" + std::to_string(n);
      layer.states.push_back({.name = state, .clip = MoveClip(n)});
      // A cut, so the blow and the chaining events come exactly at their times.
      layer.transitions.push_back(Go(any, state,
                                     {When("IsFighting"), When("StateID", Mode::Equals, static_cast<float>(n)),
                                      When("Dead", Mode::False), When("Win", Mode::False)},
                                     0.f));
      // Letting go of the attack blends back to Idle before the clip is over; the transition after
      // it covers a move that plays to its end with IsFighting still true.
      layer.transitions.push_back(Go(state, "Idle", {When("IsFighting", Mode::False)}));
      layer.transitions.push_back(AtEnd(state, "Idle"));
    }
    return Build({.name = "Player Fighter",
                  .parameters = {std::begin(kParameters), std::end(kParameters)},
                  .layers = {std::move(layer)}});
  }();
  return controller;
}

std::shared_ptr<const AnimatorController> FighterAnimations::Enemy() {
  static const auto controller = [] {
    AnimatorController::Layer layer = BaseLayer();
    const std::string any(AnimatorController::kAnyState);
    for (int n = 0; n < 10; ++n) {
      const std::string state = "Attack" + std::to_string(n);
      layer.states.push_back({.name = state, .clip = AttackClip(n)});
      layer.transitions.push_back(Go(any, state,
                                     {When("IsFighting"), When("StateID", Mode::Equals, static_cast<float>(n)),
                                      When("Dead", Mode::False), When("IsBlocking", Mode::False)},
                                     0.f));
      // Unlike a player's move, an attack has no way out on IsFighting going false; besides this
      // one, just the transitions from any state can leave it.
      layer.transitions.push_back(AtEnd(state, "Idle"));
    }
    // Each name serves as state, clip and trigger at once. HitA bends forward, HitB and HitC twist
    // to opposite sides, and HitD folds sideways with the deepest dip.
    const struct {
      const char* name;
      glm::vec3 spine;
      float dip;
    } hits[] = {{"HitA", {22.f, 0, 0}, 0.05f}, {"HitB", {5.f, 28.f, 0}, 0.f}, {"HitC", {5.f, -28.f, 0}, 0.f},
                {"HitD", {15.f, 0, 20.f}, 0.12f}};
    for (const auto& hit : hits) layer.states.push_back({.name = hit.name, .clip = HitClip(hit.name, hit.spine, hit.dip)});
    // Blows shake an enemy that stands, runs or reels (every blow shows, even on a reeling
    // one), but never cut its own strike short: the warning before it is the player's cue, and
    // a strike the player's blows could always stop would make the cue pointless. A blow that
    // lands during a strike shows once the strike is over.
    for (const char* from : {"Idle", "Run", "HitA", "HitB", "HitC", "HitD"})
      for (const auto& hit : hits) layer.transitions.push_back(Go(from, hit.name, {When(hit.name)}, 0.05f));
    // Each reaction also leads to itself above, which lets a repeated blow restart it; without a
    // new trigger it returns to Idle when its clip ends.
    for (const auto& hit : hits) layer.transitions.push_back(AtEnd(hit.name, "Idle"));
    layer.states.push_back({.name = "Block", .clip = BlockClip()});
    // The attacks ask for IsBlocking to be false, so with IsFighting and IsBlocking both true the
    // block wins and the two do not compete. It starts from any state, so it can cut a strike
    // short where a blow cannot.
    layer.transitions.push_back(Go(any, "Block", {When("IsBlocking"), When("Dead", Mode::False)}));
    layer.transitions.push_back(Go("Block", "Idle", {When("IsBlocking", Mode::False)}));
    return Build({.name = "Enemy Fighter",
                  .parameters = {std::begin(kParameters), std::end(kParameters)},
                  .layers = {std::move(layer)}});
  }();
  return controller;
}

}  // namespace NALVEX::Gumbrawl
