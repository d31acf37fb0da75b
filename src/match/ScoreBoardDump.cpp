/*
 * Reports the score board's state to the headless dump as one JSON object, built afresh at each
 * call from GameController::instance. The controller that registered last is remembered by
 * address, and only that one can take the section away. The owner's values are not captured, so
 * what is reported comes from the current instance.
 */
#include "match/ScoreBoardDump.h"

#include <type_traits>

#include "match/GameController.h"
#include "platform/anim/Animator.h"
#include "platform/dump/StateDump.h"
#include "platform/ui/Text.h"

namespace NALVEX::Gumbrawl {

namespace {

using Json = platform::StateDump::Json;

constexpr const char* kScoreBoardSection = "scoreBoard";

// Identity only, never dereferenced: a second controller removed by the singleton rule, or a
// copy, must not take away the sections of the one that runs.
const GameController* registeredBy = nullptr;

Json Label(const platform::Ref<platform::Text>& label) {
  return label ? Json(label->GetText()) : Json(nullptr);
}

template <class T>
bool Shown(const platform::Ref<T>& part) {
  // A SceneObject is asked directly, a component through its object; the branch not taken is never
  // instantiated, so T needs only one of the two calls.
  if constexpr (std::is_same_v<T, platform::SceneObject>)
    return part && part->ActiveInHierarchy();
  else
    return part && part->Object().ActiveInHierarchy();
}

Json ScoreBoardSection(platform::Engine&) {
  const GameController* gc = GameController::instance.Get();
  if (!gc) return nullptr;
  return {{"shown", Shown(gc->scoreBoard)},
          {"earned", Label(gc->earnedCoinsText)},
          {"final", Label(gc->finalCoinsText)},
          {"claimShown", Shown(gc->claimButton)},
          {"nextWaveShown", Shown(gc->nextWaveButton)}};
}

}  // namespace

void ScoreBoardDump::Register(const GameController& owner) {
  registeredBy = &owner;
  platform::StateDump::AddSection(kScoreBoardSection, ScoreBoardSection);
}

void ScoreBoardDump::Unregister(const GameController& owner) {
  // If A registers and then B, A's later call returns here and B's section stays.
  if (registeredBy != &owner) return;
  registeredBy = nullptr;
  platform::StateDump::RemoveSection(kScoreBoardSection);
}

}  // namespace NALVEX::Gumbrawl
