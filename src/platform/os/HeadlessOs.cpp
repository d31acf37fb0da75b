/*
 * Records shares and opened addresses in memory, in call order, and answers with a preset outcome.
 */
#include "platform/os/HeadlessOs.h"

namespace platform {

void HeadlessOs::Share(const ShareContent& content) {
  lastShared = content;
  sharedTexts.push_back(content.text);
  ++shareCount;
}

bool HeadlessOs::OpenUrl(const std::string& address) {
  openedUrls.push_back(address);
  return openSucceeds;
}

}  // namespace platform
