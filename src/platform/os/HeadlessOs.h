#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/os/OsBackend.h"

namespace platform {

/// The headless twin of the operating system's outside services: nothing leaves the
/// process. Shares and opened addresses are recorded for tests and state dumps; the
/// network reachability is whatever was set (reachable over a local network unless told).
class HeadlessOs : public OsBackend {
 public:
  void Share(const ShareContent& content) override;
  /// Records `address`; answers what SetOpenSucceeds chose (true unless told).
  bool OpenUrl(const std::string& address) override;
  Reachability NetworkReachability() const override { return reachability; }

  void SetReachability(Reachability value) { reachability = value; }
  /// Makes later OpenUrl calls report that the system could (true) or could not open them.
  void SetOpenSucceeds(bool value) { openSucceeds = value; }

  /// The last content shared, or nothing before the first share.
  const std::optional<ShareContent>& LastShared() const { return lastShared; }
  /// Shares so far.
  int ShareCount() const { return shareCount; }
  /// The text of every share, oldest first.
  const std::vector<std::string>& SharedTexts() const { return sharedTexts; }
  /// Every address handed over, oldest first (also those that "could not" open).
  const std::vector<std::string>& OpenedUrls() const { return openedUrls; }

 private:
  Reachability reachability = Reachability::ViaLocalArea;
  std::vector<std::string> sharedTexts;
  bool openSucceeds = true;
  std::optional<ShareContent> lastShared;
  int shareCount = 0;
  std::vector<std::string> openedUrls;
};

}  // namespace platform
