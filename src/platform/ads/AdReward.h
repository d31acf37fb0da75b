#pragma once
#include <string>

namespace platform {

/// The reward a rewarded advertisement reports as earned: the network's own label and
/// amount, configured per unit on the network's side. Games may ignore both.
struct AdReward {
  std::string type;
  double amount = 0.0;
};

}  // namespace platform
