#include "platform/backends/headless/ScriptedAdService.h"

#include <algorithm>
#include <utility>

#include "platform/os/Os.h"

namespace platform {

namespace {

// Frame deltas arrive as floats: 30 steps of 1/60 s must count as the 0.5 s they are.
constexpr double kTimeEpsilon = 1e-6;

constexpr ScriptedAdService::Mode kModes[] = {
    ScriptedAdService::Mode::Fill,
    ScriptedAdService::Mode::NoFill,
    ScriptedAdService::Mode::FailShow,
    ScriptedAdService::Mode::RewardAfterClose,
    ScriptedAdService::Mode::CloseNoReward,
};

}  // namespace

std::optional<ScriptedAdService::Mode> ScriptedAdService::ParseMode(std::string_view name) {
  for (Mode m : kModes)
    if (ModeName(m) == name) return m;
  return std::nullopt;
}

std::string_view ScriptedAdService::ModeName(Mode mode) {
  switch (mode) {
    case Mode::Fill: return "fill";
    case Mode::NoFill: return "nofill";
    case Mode::FailShow: return "failshow";
    case Mode::RewardAfterClose: return "reward-after-close";
    case Mode::CloseNoReward: return "close-no-reward";
  }
  return "?";
}

// The network answers at once and never closes by itself: latency and closing are ours, so
// a latency can change between loads and the viewer decides when an ad goes.
ScriptedAdService::ScriptedAdService(Mode mode, double interstitialSeconds, double rewardedSeconds)
    : network(SimulatedAdService::Def{.mode = SimulatedAdService::Mode::Fill,
                                      .delivery = SimulatedAdService::Delivery::FrameStep,
                                      .loadSeconds = 0.0,
                                      .interstitialSeconds = interstitialSeconds,
                                      .rewardedSeconds = rewardedSeconds,
                                      .autoClose = false}),
      mode(mode) {
  network.SetMode(NetworkMode());
}

void ScriptedAdService::SetMode(Mode value) {
  mode = value;
  network.SetMode(NetworkMode());
}

void ScriptedAdService::SetLatency(double realSeconds) { latency = std::max(0.0, realSeconds); }

bool ScriptedAdService::Initialize(std::string_view appId) { return network.Initialize(appId); }

void ScriptedAdService::Load(AdId ad, AdFormat format, std::string_view unitId) {
  std::erase_if(pendingLoads, [ad](const PendingLoad& p) { return p.ad == ad; });
  // Requests the network refuses outright are refused at once, as they would be without latency.
  if (network.AppId().empty() || unitId.empty()) {
    network.Load(ad, format, unitId);
    return;
  }
  pendingLoads.push_back({ad, format, std::string(unitId), latency});
}

bool ScriptedAdService::IsLoaded(AdId ad) const { return network.IsLoaded(ad); }

void ScriptedAdService::Show(AdId ad) { network.Show(ad); }

void ScriptedAdService::Release(AdId ad) {
  std::erase_if(pendingLoads, [ad](const PendingLoad& p) { return p.ad == ad; });
  std::erase_if(heldRewards, [ad](const AdNotification& n) { return n.ad == ad; });
  network.Release(ad);
}

void ScriptedAdService::Update(double realSeconds) {
  const double dt = std::max(0.0, realSeconds);

  // Held until the game has heard the close: the hub takes the outbox only in frames that
  // run, not in those held under the advertisement.
  if (Outbox().Size() == 0) {
    for (AdNotification& n : heldRewards) Post(std::move(n));
    heldRewards.clear();
  }

  // Loads reaching the network now are answered in this update, under today's reachability.
  const bool reachable = Os::NetworkReachability() != Reachability::NotReachable;
  network.SetMode(reachable ? NetworkMode() : SimulatedAdService::Mode::Offline);
  std::vector<PendingLoad> due;
  for (PendingLoad& p : pendingLoads) {
    p.left -= dt;
    if (p.left <= kTimeEpsilon) due.push_back(p);
  }
  std::erase_if(pendingLoads, [](const PendingLoad& p) { return p.left <= kTimeEpsilon; });
  for (const PendingLoad& p : due) network.Load(p.ad, p.format, p.unitId);
  network.Update(dt);
  network.SetMode(NetworkMode());

  CloseAsTheViewerWould();

  for (AdNotification& n : network.Outbox().TakeAll()) {
    if (mode == Mode::RewardAfterClose && n.kind == AdNotification::Kind::RewardEarned)
      heldRewards.push_back(std::move(n));
    else
      Post(std::move(n));
  }
}

SimulatedAdService::Mode ScriptedAdService::NetworkMode() const {
  switch (mode) {
    case Mode::NoFill: return SimulatedAdService::Mode::NoFill;
    case Mode::FailShow: return SimulatedAdService::Mode::ShowFails;
    case Mode::Fill:
    case Mode::RewardAfterClose:
    case Mode::CloseNoReward: return SimulatedAdService::Mode::Fill;
  }
  return SimulatedAdService::Mode::Fill;
}

void ScriptedAdService::CloseAsTheViewerWould() {
  const SimulatedAdScreen screen = network.Screen();
  if (!screen.showing) return;
  const bool rewarded = screen.format == AdFormat::Rewarded;
  const bool leaveNow = rewarded ? (mode == Mode::CloseNoReward || screen.rewardEarned) : screen.closeAvailable;
  if (leaveNow) network.CloseAd();
}

}  // namespace platform
