#pragma once
#include "platform/os/OsBackend.h"

namespace platform {

/// The desktop's outside services through SDL: a share puts its message (subject first, when
/// there is one) on the clipboard, since a desktop has no share sheet; addresses open in the
/// system's browser with SDL_OpenURL, never through a shell; reachability comes from the
/// machine's network interfaces (NetworkProbe). Needs SDL's video to be up (a DesktopWindow).
class SdlOs : public OsBackend {
 public:
  void Share(const ShareContent& content) override;
  bool OpenUrl(const std::string& address) override;
  Reachability NetworkReachability() const override;
};

}  // namespace platform
