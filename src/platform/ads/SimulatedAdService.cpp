/*
 * Plays an ad network out of countdowns: one per loading slot and one for the ad on screen, with
 * answers posted to the inherited outbox. Time enters only through AdvanceLocked, fed by Update
 * with frame deltas or by CatchUpLocked with measured steady-clock time. The methods ending in
 * Locked expect the mutex to be held already, and since it is not recursive they must not call the
 * public ones that lock it. Posting under it cannot deadlock, because the outbox has its own lock
 * and calls nothing back.
 */
#include "platform/ads/SimulatedAdService.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace platform {

namespace {

// Frame deltas arrive as floats: 30 steps of 1/60 s must count as the 0.5 s they are.
constexpr double kTimeEpsilon = 1e-6;
// The worker never sleeps longer than this, so a clock jump cannot strand an answer.
constexpr double kLongestSleep = 0.25;

AdNotification Failure(AdId ad, AdNotification::Kind kind, AdError::Code code, std::string message) {
  return {.ad = ad, .kind = kind, .error = {code, std::move(message)}, .reward = {}};
}

}  // namespace

SimulatedAdService::SimulatedAdService() : SimulatedAdService(Def{}) {}

SimulatedAdService::SimulatedAdService(Def settings) : def(std::move(settings)) {
  // max(0, x) also turns NaN into 0.
  def.loadSeconds = std::max(0.0, def.loadSeconds);
  def.interstitialSeconds = std::max(0.0, def.interstitialSeconds);
  def.rewardedSeconds = std::max(0.0, def.rewardedSeconds);
  if (def.delivery == Delivery::WorkerThread) {
    // Set before the thread starts, because the worker measures elapsed time from it.
    workerNow = std::chrono::steady_clock::now();
    worker = std::thread([this] { WorkerLoop(); });
  }
}

SimulatedAdService::~SimulatedAdService() {
  {
    // Setting the flag under the mutex keeps the worker from missing the wake between its check
    // and its wait. The lock must be released before the join, since the worker needs it to leave
    // its loop.
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  if (worker.joinable()) worker.join();
}

std::optional<SimulatedAdService::Mode> SimulatedAdService::ParseMode(std::string_view name) {
  for (Mode m : {Mode::Fill, Mode::NoFill, Mode::Offline, Mode::ShowFails})
    if (ModeName(m) == name) return m;
  return std::nullopt;
}

std::string_view SimulatedAdService::ModeName(Mode mode) {
  switch (mode) {
    case Mode::Fill: return "fill";
    case Mode::NoFill: return "nofill";
    case Mode::Offline: return "offline";
    case Mode::ShowFails: return "showfail";
  }
  return "?";
}

void SimulatedAdService::SetMode(Mode mode) {
  std::lock_guard lock(mutex);
  CatchUpLocked();  // answers already due keep the old mode
  def.mode = mode;
}

SimulatedAdService::Mode SimulatedAdService::GetMode() const {
  std::lock_guard lock(mutex);
  return def.mode;
}

std::string SimulatedAdService::AppId() const {
  std::lock_guard lock(mutex);
  return appId;
}

bool SimulatedAdService::CoversScreen() {
  std::lock_guard lock(mutex);
  // With the worker clock this can itself end an autoClose countdown, so Closed may be posted
  // before the result is read.
  CatchUpLocked();
  return screen.has_value();
}

SimulatedAdScreen SimulatedAdService::Screen() {
  std::lock_guard lock(mutex);
  CatchUpLocked();
  SimulatedAdScreen view;
  if (!screen) return view;
  // The lookup cannot fail: a shown ad keeps its slot until Release, which clears the screen
  // before erasing.
  const Slot& slot = slots.at(screen->ad);
  view.showing = true;
  view.ad = screen->ad;
  view.format = slot.format;
  view.unitId = slot.unitId;
  view.secondsLeft = screen->left;
  view.closeAvailable = CloseAvailableLocked();
  view.rewardEarned = slot.format == AdFormat::Rewarded && screen->ended;
  return view;
}

bool SimulatedAdService::CloseAd() {
  std::lock_guard lock(mutex);
  CatchUpLocked();
  if (!screen || !CloseAvailableLocked()) return false;
  CloseLocked();
  return true;
}

bool SimulatedAdService::Initialize(std::string_view id) {
  if (id.empty()) {
    Log::Write("SimulatedAdService: Initialize needs an app id; loads will fail until it has one");
    return false;
  }
  std::lock_guard lock(mutex);
  appId = std::string(id);
  return true;
}

void SimulatedAdService::Load(AdId ad, AdFormat format, std::string_view unitId) {
  std::lock_guard lock(mutex);
  CatchUpLocked();
  if (appId.empty()) {
    Post(Failure(ad, AdNotification::Kind::FailedToLoad, AdError::Code::NotInitialized,
                 "the ad service has not been initialised with an app id"));
    return;
  }
  if (unitId.empty()) {
    Post(Failure(ad, AdNotification::Kind::FailedToLoad, AdError::Code::InvalidRequest,
                 "the unit id is empty"));
    return;
  }
  // A first load creates an Idle slot. Loading again restarts the countdown in the same slot, so
  // the earlier request gets no answer of its own, and a loaded ad not yet shown is given up.
  Slot& slot = slots[ad];
  if (slot.state == State::Showing) {
    Post(Failure(ad, AdNotification::Kind::FailedToLoad, AdError::Code::InvalidRequest,
                 "the ad is on screen; it loads again once closed"));
    return;
  }
  slot.format = format;
  slot.unitId = std::string(unitId);
  slot.state = State::Loading;
  slot.loadLeft = def.loadSeconds;
  slot.loadSerial = ++loadSerial;
  // The worker may be asleep for up to 0.25 s, longer than a short load takes; waking it makes it
  // work out its sleep again.
  wake.notify_all();
}

bool SimulatedAdService::IsLoaded(AdId ad) const {
  std::lock_guard lock(mutex);
  auto it = slots.find(ad);
  return it != slots.end() && it->second.state == State::Loaded;
}

void SimulatedAdService::Show(AdId ad) {
  std::lock_guard lock(mutex);
  CatchUpLocked();
  auto it = slots.find(ad);
  if (it == slots.end() || it->second.state != State::Loaded) {
    Post(Failure(ad, AdNotification::Kind::FailedToShow, AdError::Code::NotLoaded,
                 "the ad has not loaded, or has been shown already"));
    return;
  }
  // The slot stays Loaded here, so this ad can still be shown once the other one closes.
  if (screen) {
    Post(Failure(ad, AdNotification::Kind::FailedToShow, AdError::Code::AlreadyShowing,
                 "another ad is on screen"));
    return;
  }
  Slot& slot = it->second;
  if (def.mode == Mode::ShowFails) {
    slot.state = State::Idle;
    Post(Failure(ad, AdNotification::Kind::FailedToShow, AdError::Code::ShowFailed,
                 "the network could not present the ad"));
    return;
  }
  slot.state = State::Showing;
  screen = OnScreen{ad, slot.format == AdFormat::Interstitial ? def.interstitialSeconds : def.rewardedSeconds,
                    false};
  Post({.ad = ad, .kind = AdNotification::Kind::Opened, .error = {}, .reward = {}});
  wake.notify_all();
}

void SimulatedAdService::Release(AdId ad) {
  std::lock_guard lock(mutex);
  // Released while on screen: the owner is gone, so the panel just goes away.
  if (screen && screen->ad == ad) screen.reset();
  // Erasing the slot also cancels a load still counting down.
  slots.erase(ad);
}

void SimulatedAdService::Update(double realSeconds) {
  // The delivery setting is fixed at construction, so it can be read without the lock.
  if (def.delivery == Delivery::WorkerThread) return;  // the worker owns the clock
  std::lock_guard lock(mutex);
  AdvanceLocked(realSeconds);
}

void SimulatedAdService::AdvanceLocked(double realSeconds) {
  const double dt = std::max(0.0, realSeconds);

  struct Due {
    AdId ad;
    double left;
    std::uint64_t serial;
  };
  std::vector<Due> due;
  for (auto& [ad, slot] : slots) {
    if (slot.state != State::Loading) continue;
    slot.loadLeft -= dt;
    // A negative remainder tells how long ago the load fell due: after a 0.5 s step, loads that
    // had 0.1 and 0.3 left stand at -0.4 and -0.2, and the first is answered first.
    if (slot.loadLeft <= kTimeEpsilon) due.push_back({ad, slot.loadLeft, slot.loadSerial});
  }
  // Answers go out in the order they fell due, as a network's would.
  std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
    return a.left != b.left ? a.left < b.left : a.serial < b.serial;
  });
  for (const Due& d : due) AnswerLoadLocked(d.ad, slots.at(d.ad));

  if (screen && !screen->ended) {
    screen->left -= dt;
    // The ended flag lets this run once per showing, so a reward is not posted twice. RewardEarned
    // goes out before an automatic close, which keeps the order listeners expect.
    if (screen->left <= kTimeEpsilon) {
      screen->left = 0.0;
      screen->ended = true;
      const Slot& slot = slots.at(screen->ad);
      if (slot.format == AdFormat::Rewarded)
        Post({.ad = screen->ad,
              .kind = AdNotification::Kind::RewardEarned,
              .error = {},
              .reward = {def.rewardType, def.rewardAmount}});
      if (def.autoClose) CloseLocked();
    }
  }
}

void SimulatedAdService::CatchUpLocked() {
  if (def.delivery != Delivery::WorkerThread) return;
  const auto now = std::chrono::steady_clock::now();
  // Settling past time first keeps it off new countdowns: if the clock was last advanced 0.2 s
  // ago, a 0.5 s load started without this would be answered after 0.3 s.
  AdvanceLocked(std::chrono::duration<double>(now - workerNow).count());
  workerNow = now;
}

// The mode is read when the answer falls due, not when the load was made, so a SetMode in between
// decides the outcome.
void SimulatedAdService::AnswerLoadLocked(AdId ad, Slot& slot) {
  switch (def.mode) {
    case Mode::Fill:
    case Mode::ShowFails:
      slot.state = State::Loaded;
      Post({.ad = ad, .kind = AdNotification::Kind::Loaded, .error = {}, .reward = {}});
      return;
    case Mode::NoFill:
      slot.state = State::Idle;
      Post(Failure(ad, AdNotification::Kind::FailedToLoad, AdError::Code::NoFill,
                   "no ad to fill unit '" + slot.unitId + "'"));
      return;
    case Mode::Offline:
      slot.state = State::Idle;
      Post(Failure(ad, AdNotification::Kind::FailedToLoad, AdError::Code::NetworkError,
                   "the ad network cannot be reached"));
      return;
  }
}

void SimulatedAdService::CloseLocked() {
  // Copied first, because the reset destroys the record that holds the id.
  const AdId ad = screen->ad;
  screen.reset();
  // A shown ad is used up; the owner loads it again for another showing.
  slots.at(ad).state = State::Idle;
  Post({.ad = ad, .kind = AdNotification::Kind::Closed, .error = {}, .reward = {}});
}

bool SimulatedAdService::CloseAvailableLocked() const {
  if (!screen) return false;
  return slots.at(screen->ad).format == AdFormat::Rewarded || screen->ended;
}

void SimulatedAdService::WorkerLoop() {
  std::unique_lock lock(mutex);
  while (!stopping) {
    // Sleep until the next answer or countdown end is due, or until a call wakes us.
    double next = kLongestSleep;
    for (const auto& [ad, slot] : slots)
      if (slot.state == State::Loading) next = std::min(next, slot.loadLeft);
    if (screen && !screen->ended) next = std::min(next, screen->left);
    // The wait releases the mutex so other calls can get in. An early or spurious wake does no
    // harm: only the time that really passed is counted, and the loop computes a new sleep.
    if (next > 0.0) wake.wait_for(lock, std::chrono::duration<double>(next));
    CatchUpLocked();
  }
}

}  // namespace platform
