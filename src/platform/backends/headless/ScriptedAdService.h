#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/AdService.h"
#include "platform/ads/SimulatedAdService.h"

namespace platform {

/// The ad network of headless runs: the simulated network plus a scripted viewer who
/// watches every advertisement and closes it, so scripts and bots get whole sequences
/// without anyone tapping. Installed by the script command `ads MODE`.
///
/// Modes (script names):
///   fill               loads succeed; the viewer closes an interstitial when its countdown
///                      ends, a rewarded ad when its reward is earned (reward, then close)
///   nofill             loads fail with NoFill
///   failshow           loads succeed; every show fails with ShowFailed
///   reward-after-close as fill, but a rewarded ad's reward is reported one frame after its close
///   close-no-reward    as fill, but the viewer closes a rewarded ad as soon as it opens: no reward
/// Latency: real seconds from a load to its answer (0.5 unless set). While the headless
/// network is unreachable (Os::NetworkReachability) loads fail with NetworkError.
/// Everything runs in the frame step on the main thread, so a run repeats itself exactly.
class ScriptedAdService : public AdService {
 public:
  enum class Mode { Fill, NoFill, FailShow, RewardAfterClose, CloseNoReward };

  /// Real seconds from a load to its answer unless SetLatency says otherwise.
  static constexpr double kDefaultLatency = 0.5;
  /// The app id a script's service is initialised with.
  static constexpr std::string_view kAppId = "gumbrawl-headless";

  /// The mode for "fill", "nofill", "failshow", "reward-after-close" or "close-no-reward".
  static std::optional<Mode> ParseMode(std::string_view name);
  /// The script name of a mode.
  static std::string_view ModeName(Mode mode);

  /// A service in `mode`, not yet initialised, whose advertisements count down for these
  /// real seconds (the simulated network's defaults unless told).
  explicit ScriptedAdService(Mode mode = Mode::Fill,
                             double interstitialSeconds = SimulatedAdService::Def{}.interstitialSeconds,
                             double rewardedSeconds = SimulatedAdService::Def{}.rewardedSeconds);

  /// Applies to shows from now on and to loads not answered yet.
  void SetMode(Mode mode);
  Mode GetMode() const { return mode; }
  /// Real seconds from a load to its answer, for loads made from now on (negative: 0).
  void SetLatency(double realSeconds);
  double Latency() const { return latency; }

  /// The simulated network underneath (its screen, for a front end that draws it); lives
  /// as long as this service.
  SimulatedAdService& Network() { return network; }

  bool CoversScreen() override { return network.CoversScreen(); }
  SimulatedAdScreen Screen() override { return network.Screen(); }
  bool CloseAd() override { return network.CloseAd(); }
  bool Initialize(std::string_view appId) override;
  void Load(AdId ad, AdFormat format, std::string_view unitId) override;
  bool IsLoaded(AdId ad) const override;
  void Show(AdId ad) override;
  void Release(AdId ad) override;
  /// Answers the loads that are due, moves the countdowns on by `realSeconds`, lets the
  /// viewer close what it would close, and forwards the network's notifications.
  void Update(double realSeconds) override;

 private:
  struct PendingLoad {
    AdId ad = 0;
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    double left = 0.0;  // real seconds until it reaches the network
  };

  SimulatedAdService::Mode NetworkMode() const;
  void CloseAsTheViewerWould();

  SimulatedAdService network;
  Mode mode;
  double latency = kDefaultLatency;
  std::vector<PendingLoad> pendingLoads;  // in the order they were made
  std::vector<AdNotification> heldRewards;  // reward-after-close: posted at the next update
};

}  // namespace platform
