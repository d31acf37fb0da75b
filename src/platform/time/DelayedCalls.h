#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Clock;
class Component;

/// The delayed calls of one scene: a component's operation called by its registered name
/// after a delay in scaled seconds, once or at a fixed rate. Several pending calls of one
/// name are independent; cancelling a name removes them all. Calls end with their component.
class DelayedCalls {
 public:
  explicit DelayedCalls(const Clock& clock) : clock(clock) {}
  DelayedCalls(const DelayedCalls&) = delete;
  DelayedCalls& operator=(const DelayedCalls&) = delete;

  /// `rate` < 0 means once. Delays and rates are scaled seconds; negative delays count as 0.
  void Schedule(Component& owner, std::string_view name, float delay, float rate);
  void Cancel(const Component& owner, std::string_view name);
  void CancelAll(const Component& owner);
  bool IsPending(const Component& owner, std::string_view name) const;
  std::size_t Count() const { return calls.size(); }

  /// The frame's delayed-call step: every call due by now, in order of due time (ties in
  /// order of scheduling). Calls scheduled during the step are due at the earliest next pass.
  /// A repeating call fires at most once per frame.
  void Step();

 private:
  struct Call {
    std::uint64_t id;
    Component* owner;
    std::string_view name;  // interned: lives as long as the program
    double due;   // scaled seconds
    float rate;   // < 0: once
  };
  const Clock& clock;
  std::vector<Call> calls;
  std::vector<std::pair<double, std::uint64_t>> due;  // within Step
  std::string name;                                   // within Step
  std::uint64_t lastId = 0;
};

}  // namespace platform
