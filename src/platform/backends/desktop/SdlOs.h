#pragma once
#include <functional>
#include <string>
#include <utility>

#include "platform/os/OsBackend.h"

namespace platform {

/// The desktop's outside services through SDL: a share puts its message (subject first, when
/// there is one) on the clipboard, since a desktop has no share sheet; addresses open in the
/// system's browser with SDL_OpenURL, never through a shell; reachability comes from the
/// machine's network interfaces (NetworkProbe). Needs SDL's video to be up (a DesktopWindow).
///
/// What happened is told to the player through `notice` (the ad overlay's notices): the
/// share is on the clipboard, or the clipboard or the address could not be used.
class SdlOs : public OsBackend {
 public:
  /// Receives a short line for the player; called on the main thread, in the call that caused it.
  using Notice = std::function<void(std::string)>;

  /// The texts given to `notice`.
  static constexpr const char* kCopied = "Copied to the clipboard";
  static constexpr const char* kNoClipboard = "Could not use the clipboard";
  static constexpr const char* kNotOpened = "Could not open the address";

  SdlOs() = default;
  /// Tells the player through `notice` (may be empty: only the log hears of it).
  explicit SdlOs(Notice notice) : notice(std::move(notice)) {}

  void Share(const ShareContent& content) override;
  bool OpenUrl(const std::string& address) override;
  Reachability NetworkReachability() const override;

 private:
  void Tell(const char* text) const;

  Notice notice;
};

}  // namespace platform
