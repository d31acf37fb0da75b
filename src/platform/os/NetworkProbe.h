#pragma once
#include "platform/os/Reachability.h"

namespace platform {

/// Reachability as a desktop can tell it from its own network interfaces, for a desktop
/// OsBackend. It cannot see past the machine: an interface that is up with an address
/// counts as reachable, whether or not the internet answers behind it.
class NetworkProbe {
 public:
  /// ViaLocalArea if some interface other than loopback is up and running with an IPv4 or
  /// IPv6 address; NotReachable otherwise (also when the interfaces cannot be read). Never
  /// ViaCarrier: a desktop does not know whether its link is a mobile one. Takes well under
  /// a millisecond; call it when asked, not every frame.
  static Reachability Current();
};

}  // namespace platform
