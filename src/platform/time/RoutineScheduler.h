#pragma once
#include <cstdint>
#include <vector>

#include "platform/time/Routine.h"

namespace platform {

class Clock;
class Component;

/// Runs the timed routines of one scene. Each routine belongs to a component and ends with
/// it (the scene stops them when the object is deactivated or destroyed).
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock) : clock(clock) {}
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  /// Takes a routine that has run to its first wait; a finished one is dropped at once.
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t Count() const;

  /// The frame's routine step: resumes every routine whose wait is over, in start order.
  /// Routines started during the step wait at least until the next frame.
  void Step();

 private:
  struct Entry {
    std::uint64_t id;
    const Component* owner;
    Routine routine;
    WaitKind kind;
    double deadline;          // scaled or real seconds, by kind
    std::uint64_t frame;      // frame in which the current wait began
    bool stopped = false;
  };
  void Arm(Entry& e);
  bool Due(const Entry& e) const;
  void Compact();

  const Clock& clock;
  std::vector<Entry> entries;
  std::uint64_t lastId = 0;
  std::uint64_t resumingId = 0;  // the routine on the stack right now, if any
  int stepDepth = 0;
};

}  // namespace platform
