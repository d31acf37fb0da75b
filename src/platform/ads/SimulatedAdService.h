#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/ads/AdService.h"
#include "platform/ads/SimulatedAdScreen.h"

namespace platform {

/// The ad service the build ships: a stand-in for an advertising network that answers
/// like one (delays, no fill, no network, presentation failures) and keeps one simulated
/// advertisement on screen at a time (see SimulatedAdScreen for the model).
///
/// Its clock is real time. With Delivery::FrameStep it runs on the main thread, advanced
/// by Update at each frame's platform-events step, so a fixed-step headless run repeats
/// itself exactly. With Delivery::WorkerThread a thread of its own runs the clock and posts
/// the answers from there, as a real network's callbacks arrive. Screen, CloseAd, SetMode
/// and the queries are safe from any thread (a bot's, say); the AdService calls come from
/// the main thread. Listeners always run in the frame loop (the hub delivers them).
class SimulatedAdService : public AdService {
 public:
  /// How the network answers loads and shows. Scripts name them "fill", "nofill",
  /// "offline" and "showfail".
  enum class Mode {
    Fill,       // loads succeed after loadSeconds; shows work
    NoFill,     // loads fail with NoFill after loadSeconds
    Offline,    // loads fail with NetworkError after loadSeconds
    ShowFails,  // loads succeed; every show fails with ShowFailed and uses the ad up
  };
  enum class Delivery { FrameStep, WorkerThread };

  struct Def {
    Mode mode = Mode::Fill;
    Delivery delivery = Delivery::FrameStep;
    /// Real seconds from a load to its answer, whatever the mode answers.
    double loadSeconds = 0.5;
    /// Real seconds an interstitial counts down before it can be closed.
    double interstitialSeconds = 5.0;
    /// Real seconds a rewarded advertisement must be watched to earn its reward.
    double rewardedSeconds = 15.0;
    /// An advertisement closes itself when its countdown ends (no one needs to call CloseAd).
    bool autoClose = false;
    /// The reward reported for every rewarded unit.
    std::string rewardType = "coins";
    double rewardAmount = 10.0;
  };

  /// A service with the default settings: fill, answered in the frame step.
  SimulatedAdService();
  /// A service with `def`'s settings (negative times count as 0); with WorkerThread its
  /// thread starts now.
  explicit SimulatedAdService(Def def);
  /// Stops and joins the worker thread; nothing is posted afterwards.
  ~SimulatedAdService() override;

  /// The mode for "fill", "nofill", "offline" or "showfail"; nothing for any other text.
  static std::optional<Mode> ParseMode(std::string_view name);
  /// The script name of a mode ("fill", ...).
  static std::string_view ModeName(Mode mode);

  /// Changes how loads that have not been answered yet, and later ones, are answered.
  void SetMode(Mode mode);
  Mode GetMode() const;
  /// The app id given to a successful Initialize; empty before.
  std::string AppId() const;

  /// True from a successful Show until the close.
  bool CoversScreen() override;
  /// What is on screen now.
  SimulatedAdScreen Screen() override;
  /// Closes the advertisement on screen if its close is available (the player's tap, a
  /// script's or a bot's): Closed is posted. False, and nothing changes, otherwise.
  bool CloseAd() override;

  bool Initialize(std::string_view appId) override;
  void Load(AdId ad, AdFormat format, std::string_view unitId) override;
  bool IsLoaded(AdId ad) const override;
  void Show(AdId ad) override;
  void Release(AdId ad) override;
  /// Advances the clock with Delivery::FrameStep; does nothing with WorkerThread.
  void Update(double realSeconds) override;

 private:
  enum class State { Idle, Loading, Loaded, Showing };
  struct Slot {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    State state = State::Idle;
    double loadLeft = 0.0;         // real seconds until the answer, while Loading
    std::uint64_t loadSerial = 0;  // orders loads due in the same step
  };
  struct OnScreen {
    AdId ad = 0;
    double left = 0.0;
    bool ended = false;
  };

  void AdvanceLocked(double realSeconds);
  // WorkerThread: brings the clock up to now, so a call never counts time from before it.
  void CatchUpLocked();
  void AnswerLoadLocked(AdId ad, Slot& slot);
  void CloseLocked();
  bool CloseAvailableLocked() const;
  void WorkerLoop();

  Def def;
  mutable std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  std::string appId;
  std::map<AdId, Slot> slots;
  std::optional<OnScreen> screen;
  std::uint64_t loadSerial = 0;
  std::chrono::steady_clock::time_point workerNow;
  std::thread worker;
};

}  // namespace platform
