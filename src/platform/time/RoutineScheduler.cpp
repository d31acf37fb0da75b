#include "platform/time/RoutineScheduler.h"

#include <algorithm>

#include "platform/time/Clock.h"

namespace platform {

namespace {
// Sums of frame deltas drift by a few ulps; a wait must not slip a whole frame for that.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() = default;

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  if (routine.Done()) return {};
  Entry e{++lastId, &owner, std::move(routine), WaitKind::None, 0.0, 0};
  Arm(e);
  entries.push_back(std::move(e));
  return {lastId};
}

void RoutineScheduler::Arm(Entry& e) {
  const Routine::promise_type* p = e.routine.Innermost();
  e.kind = p ? p->wait.kind : WaitKind::None;
  e.frame = clock.FrameCount();
  switch (e.kind) {
    case WaitKind::Scaled: e.deadline = clock.Time() + p->wait.amount; break;
    case WaitKind::Real: e.deadline = clock.UnscaledTime() + p->wait.amount; break;
    default: e.deadline = 0.0; break;
  }
}

bool RoutineScheduler::Due(const Entry& e) const {
  // Every wait lasts at least until the next frame, whatever its length.
  if (clock.FrameCount() <= e.frame) return false;
  switch (e.kind) {
    case WaitKind::Scaled: return clock.Time() + kTimeEpsilon >= e.deadline;
    case WaitKind::Real: return clock.UnscaledTime() + kTimeEpsilon >= e.deadline;
    default: return true;
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& e : entries) {
    if (e.id != handle.id || e.stopped) continue;
    e.stopped = true;
    // A routine cannot free its own frame while it runs; the step frees it after.
    if (e.id != resumingId) e.routine = Routine();
  }
  if (stepDepth == 0) Compact();
}

void RoutineScheduler::StopAll(const Component& owner) {
  bool any = false;
  for (auto& e : entries) {
    if (e.owner != &owner || e.stopped) continue;
    e.stopped = true;
    any = true;
    if (e.id != resumingId) e.routine = Routine();
  }
  if (any && stepDepth == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return handle.id != 0 && std::any_of(entries.begin(), entries.end(), [&](const Entry& e) {
           return e.id == handle.id && !e.stopped;
         });
}

std::size_t RoutineScheduler::Count() const {
  return static_cast<std::size_t>(
      std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.stopped; }));
}

void RoutineScheduler::Step() {
  ++stepDepth;
  // Index loop: routines may start others (appended) while we walk.
  const std::size_t count = entries.size();
  for (std::size_t i = 0; i < count && i < entries.size(); ++i) {
    if (entries[i].stopped || !Due(entries[i])) continue;
    const std::uint64_t id = entries[i].id;
    resumingId = id;
    // Resume through a local: starting routines inside may reallocate the vector.
    Routine running = std::move(entries[i].routine);
    running.Resume();
    resumingId = 0;
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.id == id; });
    if (it->stopped || running.Done()) {
      it->stopped = true;
      continue;  // `running` frees the frame here, after it has left the stack
    }
    it->routine = std::move(running);
    Arm(*it);
  }
  --stepDepth;
  if (stepDepth == 0) Compact();
}

void RoutineScheduler::Compact() {
  std::erase_if(entries, [](const Entry& e) { return e.stopped; });
}

}  // namespace platform
