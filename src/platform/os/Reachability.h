#pragma once

namespace platform {

/// How the device can reach the internet now.
enum class Reachability {
  NotReachable,
  ViaCarrier,    // a mobile data network
  ViaLocalArea,  // Wi-Fi or a wired network
};

/// "NotReachable", "ViaCarrier" or "ViaLocalArea", for logs and dumps.
constexpr const char* ReachabilityName(Reachability r) {
  switch (r) {
    case Reachability::NotReachable: return "NotReachable";
    case Reachability::ViaCarrier: return "ViaCarrier";
    case Reachability::ViaLocalArea: return "ViaLocalArea";
  }
  return "?";
}

}  // namespace platform
