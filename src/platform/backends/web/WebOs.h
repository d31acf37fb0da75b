#pragma once
#include <functional>
#include <string>
#include <utility>

#include "platform/os/OsBackend.h"

namespace platform {

/// The browser's outside services: a share is copied to the clipboard where the page may use
/// it (a secure page: https or this machine), else its text is shown on the page to copy by
/// hand; an address opens in a new tab; reachability is the browser's online flag.
/// What happened is told through `notice`, as on the desktop.
class WebOs : public OsBackend {
 public:
  using Notice = std::function<void(std::string)>;

  static constexpr const char* kCopied = "Copied to the clipboard";
  static constexpr const char* kShown = "The message is shown to copy";
  static constexpr const char* kNotOpened = "Could not open the address";

  explicit WebOs(Notice notice) : notice(std::move(notice)) {}

  void Share(const ShareContent& content) override;
  bool OpenUrl(const std::string& address) override;
  Reachability NetworkReachability() const override;

 private:
  Notice notice;
};

/// Copies the data folder mounted on the browser's lasting storage to it (asynchronously;
/// the next copy waits for one still running). For Settings::SetOnSaved.
void SyncWebSaves();

/// What the page's WebGL context really runs on, where the browser says (Chrome and Safari
/// name every context "WebKit WebGL" in GL_RENDERER; the debug-renderer extension names the
/// device, such as "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader
/// driver)"); empty where it does not. Needs the context current.
std::string WebGlRenderer();

}  // namespace platform
