#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/OsBackend.h"
#include "platform/os/Reachability.h"
#include "platform/os/ShareContent.h"

namespace platform {

/// The operating system's outside services as the game reaches them: the share sheet,
/// opening an address in the browser, network reachability, the running platform and the
/// product name. Outside input never reaches a shell: only addresses that WebAddress accepts
/// are handed on, and the backend opens them without one. Process-wide; main thread only.
class Os {
 public:
  /// The product's name, as the platform reports it (share picture file names, titles).
  static constexpr std::string_view kProductName = "Gumbrawl";

  /// Installs the backend (nullptr: a fresh HeadlessOs); owned until replaced.
  static void SetBackend(std::unique_ptr<OsBackend> backend);
  /// The installed backend; a HeadlessOs until one is set.
  static OsBackend& Backend();

  /// Offers `content` to the share sheet; the game learns no outcome.
  static void Share(const ShareContent& content);
  /// Offers `text` alone to the share sheet.
  static void Share(std::string text);
  /// Opens `address` in the system's browser if it is an http or https address (see
  /// WebAddress); anything else is refused with a log line. True if the opening started.
  static bool OpenUrl(std::string_view address);
  /// How the device reaches the internet now: the override if one is set, else the backend's.
  static Reachability NetworkReachability();
  /// The network as the game sees it, over what the backend says (scripts' `network on|off`,
  /// on any backend); nullopt gives the backend's word back. A new backend clears it.
  static void OverrideNetworkReachability(std::optional<Reachability> value);
  /// The platform this build runs on: "Linux", "Windows", "macOS", "Android", "iOS",
  /// "FreeBSD", "Web", or "Unknown". Fixed for the build.
  static std::string_view PlatformName();
  /// The text of every share the game offered, and every address it handed to the backend
  /// (also those the system could not open), oldest first, whichever backend runs; a new
  /// backend starts them afresh. What the game asked, for dumps and replays.
  static const std::vector<std::string>& SharedTexts();
  static const std::vector<std::string>& OpenedUrls();
  /// kProductName.
  static std::string_view ProductName() { return kProductName; }
};

}  // namespace platform
