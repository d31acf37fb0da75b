/*
 * Walks the system's interface list, stops at the first entry that passes the address and flag
 * tests, and frees the list before answering. Platforms without that list get a fixed
 * NotReachable.
 */
#include "platform/os/NetworkProbe.h"

#if defined(__unix__) || defined(__APPLE__)
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

namespace platform {

Reachability NetworkProbe::Current() {
#if defined(__unix__) || defined(__APPLE__)
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return Reachability::NotReachable;
  bool reachable = false;
  for (const ifaddrs* i = list; i && !reachable; i = i->ifa_next) {
    // An interface may be listed without an address, and its family cannot be read then.
    if (!i->ifa_addr) continue;
    const int family = i->ifa_addr->sa_family;
    const unsigned flags = i->ifa_flags;
    reachable = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
                !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return reachable ? Reachability::ViaLocalArea : Reachability::NotReachable;
#else
  // No interface list on this platform: its backend must ask the system its own way.
  return Reachability::NotReachable;
#endif
}

}  // namespace platform
