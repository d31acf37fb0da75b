#pragma once
#include <map>
#include <optional>
#include <vector>

#include "platform/ads/AdService.h"

namespace platform {

/// The ad network of a replay: it answers exactly what the recorded run's network answered,
/// frame by frame (Play), whatever that network was. Loaded-ness follows the answers as any
/// network's does: a load, a show or a release ends it, a Loaded answer starts it. It covers
/// nothing itself: the replay holds the frames the recording says were held.
class ReplayAdService : public AdService {
 public:
  /// What the coming frame's platform-events step delivers, and what is on screen at its end.
  void Play(std::vector<AdNotification> notifications, std::optional<SimulatedAdScreen> screen);
  /// Another service was installed in the recorded run: nothing is loaded any more.
  void Forget() { loaded.clear(); }

  bool Initialize(std::string_view) override { return true; }
  void Load(AdId ad, AdFormat, std::string_view) override { loaded[ad] = false; }
  bool IsLoaded(AdId ad) const override;
  void Show(AdId ad) override { loaded[ad] = false; }
  void Release(AdId ad) override { loaded.erase(ad); }
  /// Posts what Play gave, once.
  void Update(double realSeconds) override;
  SimulatedAdScreen Screen() override { return screen.value_or(SimulatedAdScreen{}); }

 private:
  std::map<AdId, bool> loaded;
  std::vector<AdNotification> due;
  std::optional<SimulatedAdScreen> screen;
};

}  // namespace platform
