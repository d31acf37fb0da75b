#include "platform/backends/desktop/SdlOs.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/os/NetworkProbe.h"

namespace platform {

void SdlOs::Tell(const char* text) const {
  if (notice) notice(text);
}

void SdlOs::Share(const ShareContent& content) {
  const std::string text = content.subject.empty() ? content.text : content.subject + "\n" + content.text;
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Log::Write(std::string("SdlOs: share: cannot use the clipboard: ") + SDL_GetError());
    Tell(kNoClipboard);
    return;
  }
  Log::Info("SdlOs: share: the message is on the clipboard");
  // A desktop share has no sheet of its own to show: without a word the button seems dead.
  Tell(kCopied);
}

bool SdlOs::OpenUrl(const std::string& address) {
  if (SDL_OpenURL(address.c_str()) == 0) return true;
  Log::Write(std::string("SdlOs: cannot open the address: ") + SDL_GetError());
  Tell(kNotOpened);
  return false;
}

Reachability SdlOs::NetworkReachability() const { return NetworkProbe::Current(); }

}  // namespace platform
