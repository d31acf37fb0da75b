#include "platform/time/DelayedCalls.h"

#include <algorithm>
#include <set>
#include <string>

#include "platform/scene/Component.h"
#include "platform/time/Clock.h"

namespace platform {

namespace {
constexpr double kTimeEpsilon = 1e-6;
constexpr float kMinRate = 1e-4f;

// Call names are a handful of operation names: each is kept once for the program's life, so
// scheduling one again copies nothing (a name past the short-string room would allocate).
std::string_view Interned(std::string_view name) {
  static std::set<std::string, std::less<>> names;
  auto it = names.find(name);
  if (it == names.end()) it = names.emplace(name).first;
  return *it;
}
}  // namespace

void DelayedCalls::Schedule(Component& owner, std::string_view name, float delay, float rate) {
  if (rate >= 0.f) rate = std::max(rate, kMinRate);
  calls.push_back({++lastId, &owner, Interned(name), clock.Time() + std::max(0.f, delay), rate});
}

void DelayedCalls::Cancel(const Component& owner, std::string_view name) {
  std::erase_if(calls, [&](const Call& c) { return c.owner == &owner && c.name == name; });
}

void DelayedCalls::CancelAll(const Component& owner) {
  std::erase_if(calls, [&](const Call& c) { return c.owner == &owner; });
}

bool DelayedCalls::IsPending(const Component& owner, std::string_view name) const {
  return std::any_of(calls.begin(), calls.end(),
                     [&](const Call& c) { return c.owner == &owner && c.name == name; });
}

void DelayedCalls::Step() {
  const double now = clock.Time() + kTimeEpsilon;
  due.clear();  // kept between frames with its room, as is `name` below
  for (const auto& c : calls)
    if (c.due <= now) due.emplace_back(c.due, c.id);
  std::sort(due.begin(), due.end());

  for (const auto& [when, id] : due) {
    // An earlier call of this step may have cancelled this one.
    auto it = std::find_if(calls.begin(), calls.end(), [id = id](const Call& c) { return c.id == id; });
    if (it == calls.end()) continue;
    Component* owner = it->owner;
    name.assign(it->name);
    if (it->rate < 0.f) {
      calls.erase(it);
    } else {
      it->due += it->rate;
      // After a long frame, skip ahead instead of firing a burst of stale calls.
      if (it->due <= now) it->due = clock.Time() + it->rate;
    }
    owner->CallByName(name);
  }
  due.clear();
}

}  // namespace platform
