/*
 * Routes the game's requests to the operating system through one replaceable backend, keeping a
 * record of them on the way. Shares and accepted addresses are noted before the backend is called,
 * so the record does not depend on which backend runs or whether it succeeds. Addresses are parsed
 * first, and a refused one is only logged. The backend, the reachability override and the record
 * are process-wide statics without locks, and installing a backend resets the other two.
 */
#include "platform/os/Os.h"

#include <cstdio>
#include <utility>

#include "platform/core/Log.h"
#include "platform/os/HeadlessOs.h"
#include "platform/os/WebAddress.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace platform {

namespace {

std::unique_ptr<OsBackend>& Installed() {
  // Created on first use, so calls made during static initialisation elsewhere also find it ready.
  static std::unique_ptr<OsBackend> backend;
  return backend;
}

std::optional<Reachability>& ReachabilityOverride() {
  static std::optional<Reachability> value;
  return value;
}

struct Asked {
  std::vector<std::string> shares, opened;
};

Asked& AskedOfBackend() {
  static Asked asked;
  return asked;
}

// A refused address may hold anything: the log shows it escaped and cut short.
std::string ForLog(std::string_view text) {
  constexpr std::size_t kShown = 200;
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
    const auto u = static_cast<unsigned char>(text[i]);
    // The backslash is escaped too, so a literal one cannot be mistaken for the start of an
    // escape. A newline comes out as \x0a and cannot break the log line.
    if (u >= 0x20 && u < 0x7f && u != '\\') {
      out += static_cast<char>(u);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      out += buf;
    }
  }
  // The limit counts input bytes; with escapes the output can reach four times that.
  if (text.size() > kShown) out += "...";
  return out;
}

}  // namespace

void Os::SetBackend(std::unique_ptr<OsBackend> backend) {
  Installed() = std::move(backend);
  ReachabilityOverride().reset();
  AskedOfBackend() = {};
}

void Os::OverrideNetworkReachability(std::optional<Reachability> value) { ReachabilityOverride() = value; }

OsBackend& Os::Backend() {
  auto& backend = Installed();
  // Created on demand, so a null backend passed to SetBackend is replaced at the next use.
  if (!backend) backend = std::make_unique<HeadlessOs>();
  return *backend;
}

void Os::Share(const ShareContent& content) {
  AskedOfBackend().shares.push_back(content.text);
  Backend().Share(content);
}

void Os::Share(std::string text) {
  ShareContent content;
  content.text = std::move(text);
  Share(content);
}

const std::vector<std::string>& Os::SharedTexts() { return AskedOfBackend().shares; }
const std::vector<std::string>& Os::OpenedUrls() { return AskedOfBackend().opened; }

bool Os::OpenUrl(std::string_view address) {
  std::string whyNot;
  const std::optional<WebAddress> checked = WebAddress::Parse(address, &whyNot);
  if (!checked) {
    Log::Write("OpenUrl refused \"" + ForLog(address) + "\": " + whyNot);
    return false;
  }
  // The parsed address's own text is recorded and handed on, not the caller's input.
  AskedOfBackend().opened.push_back(checked->Text());
  if (!Backend().OpenUrl(checked->Text())) {
    Log::Write("OpenUrl: the system could not open \"" + ForLog(address) + "\"");
    return false;
  }
  return true;
}

Reachability Os::NetworkReachability() {
  if (const std::optional<Reachability>& forced = ReachabilityOverride()) return *forced;
  return Backend().NetworkReachability();
}

// Android is tested before Linux because its compilers define __linux__ as well.
std::string_view Os::PlatformName() {
#if defined(__ANDROID__)
  return "Android";
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
  return "iOS";
#else
  return "macOS";
#endif
#elif defined(_WIN32)
  return "Windows";
#elif defined(__EMSCRIPTEN__)
  return "Web";
#elif defined(__linux__)
  return "Linux";
#elif defined(__FreeBSD__)
  return "FreeBSD";
#else
  return "Unknown";
#endif
}

}  // namespace platform
