/*
 * Passes shares, addresses and save copies to the browser through small JavaScript functions, and
 * asks it for the online flag and the graphics device. Strings cross as UTF-8 pointers that
 * JavaScript reads before the call returns, so a temporary buffer is enough. Sharing and saving
 * finish later, after their calls have returned.
 */
#include "platform/backends/web/WebOs.h"

#include <emscripten.h>

#include "platform/core/Log.h"

namespace platform {

namespace {

// 1: on the clipboard (the browser may still refuse later; the text is shown then), 0: shown.
EM_JS(int, web_share_text, (const char* text), {
  const message = UTF8ToString(text);
  const show = () => { if (window.gumbrawlShowText) window.gumbrawlShowText(message); };
  if (window.isSecureContext && navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(message).catch(show);
    return 1;
  }
  show();
  return 0;
});

// A blocked pop-up gives null, hence 0. The opener is cleared afterwards because asking for
// "noopener" in the call would make window.open return null even on success.
EM_JS(int, web_open_url, (const char* address), {
  const opened = window.open(UTF8ToString(address), "_blank");
  if (!opened) return 0;
  opened.opener = null;
  return 1;
});

EM_JS(int, web_online, (), { return navigator.onLine ? 1 : 0; });

// Passing false copies from memory to the lasting storage. Saves made during a copy share one
// flag: three of them lead to a single further copy, which holds them all. A failed copy is logged
// and still clears the way for the next.
EM_JS(void, web_sync_saves, (), {
  // One copy at a time; a save during a copy asks for another after it.
  const state = Module.gumbrawlSync || (Module.gumbrawlSync = {running: false, again: false});
  if (state.running) { state.again = true; return; }
  state.running = true;
  const run = () => FS.syncfs(false, (error) => {
    if (error) console.error("gumbrawl: saving to the browser's storage failed: " + error);
    if (state.again) { state.again = false; run(); } else { state.running = false; }
  });
  run();
});

// 1 with the device's name in `out`; 0 where the browser does not give it.
EM_JS(int, web_gl_renderer, (char* out, int size), {
  const gl = (typeof GLctx !== "undefined" && GLctx) || Module.ctx;
  const info = gl && gl.getExtension("WEBGL_debug_renderer_info");
  const name = info && gl.getParameter(info.UNMASKED_RENDERER_WEBGL);
  if (!name) return 0;
  stringToUTF8(String(name), out, size);
  return 1;
});

}  // namespace

void WebOs::Share(const ShareContent& content) {
  const std::string text = content.subject.empty() ? content.text : content.subject + "\n" + content.text;
  const bool copied = web_share_text(text.c_str()) == 1;
  Log::Info(copied ? "WebOs: share: the message is on the clipboard" : "WebOs: share: the message is shown");
  if (notice) notice(copied ? kCopied : kShown);
}

bool WebOs::OpenUrl(const std::string& address) {
  if (web_open_url(address.c_str()) == 1) return true;
  Log::Write("WebOs: the browser did not open a tab for the address");
  if (notice) notice(kNotOpened);
  return false;
}

Reachability WebOs::NetworkReachability() const {
  return web_online() == 1 ? Reachability::ViaLocalArea : Reachability::NotReachable;
}

void SyncWebSaves() { web_sync_saves(); }

// The name is cut to fit 256 bytes, including the closing zero.
std::string WebGlRenderer() {
  char name[256] = {};
  return web_gl_renderer(name, sizeof name) == 1 ? std::string(name) : std::string();
}

}  // namespace platform
