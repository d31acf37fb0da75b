#pragma once
#include <string>

#include "platform/os/Reachability.h"
#include "platform/os/ShareContent.h"

namespace platform {

/// The seam to the operating system's outside services. The desktop front end implements it
/// with SDL (clipboard, the system browser); HeadlessOs is the headless twin. Os checks
/// everything before it gets here. Main thread only.
class OsBackend {
 public:
  virtual ~OsBackend() = default;
  OsBackend() = default;
  OsBackend(const OsBackend&) = delete;
  OsBackend& operator=(const OsBackend&) = delete;

  /// Offers `content` to the player's share sheet; the game learns no outcome.
  virtual void Share(const ShareContent& content) = 0;
  /// Opens `address` in the system's browser without any shell; it is an http or https
  /// address that WebAddress accepted. False if the system could not start the opening.
  virtual bool OpenUrl(const std::string& address) = 0;
  /// The current network reachability.
  virtual Reachability NetworkReachability() const = 0;
};

}  // namespace platform
